// Events with listeners added in code (button clicks, toggle and slider changes, the
// labels' text-changed event). Listeners run in the order they were added; a listener may
// add or remove listeners while the event runs (the change applies from the next call).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace numerate::platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    Token AddListener(Listener fn) {
        listeners_.push_back({++lastToken_, std::move(fn)});
        return lastToken_;
    }
    void RemoveListener(Token token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        Token token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
};

}  // namespace numerate::platform
