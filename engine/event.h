// Events with listeners added in code (button clicks, toggle and slider changes, the
// labels' text-changed event). Listeners run in the order they were added; a listener may
// add or remove listeners while the event runs: the change applies from the next call (a
// removed listener is not called again). Invoking allocates nothing.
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
        (depth_ > 0 ? added_ : listeners_).push_back({++lastToken_, std::move(fn)});
        return lastToken_;
    }
    void RemoveListener(Token token) {
        if (depth_ > 0) {  // the list is being walked: mark, and drop after the walk
            for (Entry& e : listeners_)
                if (e.token == token) e.removed = true;
            std::erase_if(added_, [token](const Entry& e) { return e.token == token; });
            return;
        }
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void RemoveAllListeners() {
        if (depth_ > 0) {
            for (Entry& e : listeners_) e.removed = true;
            added_.clear();
            return;
        }
        listeners_.clear();
    }
    size_t listenerCount() const {
        size_t n = added_.size();
        for (const Entry& e : listeners_)
            if (!e.removed) ++n;
        return n;
    }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        ++depth_;
        const size_t count = listeners_.size();  // the list does not grow during the walk
        for (size_t i = 0; i < count; ++i)
            if (!listeners_[i].removed) listeners_[i].fn(args...);
        if (--depth_ == 0) Settle();
    }

private:
    struct Entry {
        Token token;
        Listener fn;
        bool removed = false;
    };
    void Settle() const {
        std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
        for (Entry& e : added_) listeners_.push_back(std::move(e));
        added_.clear();
    }
    // Mutable so that a const event can be walked while its listeners change it.
    mutable std::vector<Entry> listeners_;
    mutable std::vector<Entry> added_;
    mutable int depth_ = 0;
    Token lastToken_ = 0;
};

}  // namespace numerate::platform
