// Routines: C++20 coroutines run by the scene. A routine is made suspended and does nothing
// until it is handed to Component::StartRoutine, which runs its first step at once. It can
// wait for seconds of game time (`co_await WaitForSeconds(0.5f)`; zero seconds means the next
// frame) or for an asynchronous operation (`co_await op`), and is destroyed with its component.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace numerate::platform {

class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // set while suspended on a wait; null means run now
        std::exception_ptr error;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // True when the wait it is suspended on is over.
    bool ReadyToResume() const {
        return handle_ && !handle_.done() &&
               (!handle_.promise().ready || handle_.promise().ready());
    }
    // Runs the next step. Returns the exception the step ended with, if any.
    std::exception_ptr Resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits for a number of seconds of game time, resuming in a later frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// An asynchronous platform operation that completes in a later frame with a value.
// Routines wait on it with `T value = co_await op;`.
template <class T>
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->value.has_value(); }
    const T& result() const { return *state_->value; }
    void Complete(T value) const {
        if (!state_->value) state_->value = std::move(value);
    }

    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(Routine::Handle h) const {
        auto state = state_;
        h.promise().ready = [state] { return state->value.has_value(); };
    }
    T await_resume() const { return *state_->value; }

private:
    struct State {
        std::optional<T> value;
    };
    std::shared_ptr<State> state_;
};

}  // namespace numerate::platform
