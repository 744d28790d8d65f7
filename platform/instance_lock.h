// One program at a time on a data directory: an advisory lock on a file in it, held for as
// long as the lock object lives. A second program that finds it held leaves the files alone,
// and may ask the holder to raise its window instead.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace numerate::platform {

class InstanceLock {
public:
    enum class Outcome {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock could be taken (a read-only directory): run without one
    };

    // Locks "<directory>/numerate.lock" (creating it), without waiting. For Unavailable the
    // reason is in *error.
    static InstanceLock Acquire(const std::string& directory, std::string* error = nullptr);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome outcome() const { return outcome_; }
    // The lock file's path.
    const std::string& path() const { return path_; }

    // While the lock is held, a second program started on the same directory by the same user
    // can ask this one to raise its window: `onRaise` runs, on a thread of the lock's own, for
    // each request. False, with the reason, when no way to be asked could be opened (then a
    // second program only says that this one runs).
    bool ListenForRaise(std::function<void()> onRaise, std::string* error = nullptr);
    // Asks the program that holds the lock of `directory` to raise its window; true when it
    // answered that it will, within `timeoutMs`.
    static bool AskHolderToRaise(const std::string& directory, int timeoutMs = 1000);
    // No more requests: `onRaise` is not called once this returns.
    void StopListening();

private:
    InstanceLock(Outcome outcome, int fd, std::string path);
    void Release();

    struct Listener;
    Outcome outcome_ = Outcome::Unavailable;
    int fd_ = -1;
    std::string path_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace numerate::platform
