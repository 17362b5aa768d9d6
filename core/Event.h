#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vesk {

/// A list of listeners called in subscription order. Listeners may subscribe or unsubscribe
/// while it is being raised: a new one is first called by the next raise, a removed one is not
/// called again.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns an id for Unsubscribe.
    int Subscribe(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Unsubscribe(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
        if (depth_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i)
            if (entries_[i].id != 0) entries_[i].listener(args...);
        if (--depth_ == 0) Compact();
    }
    /// Listeners subscribed now.
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

} // namespace vesk
