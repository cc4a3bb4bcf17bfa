// Multicast events keyed by their subscriber (an object and a handler name), so that the usual
// "remove, then add" binds a handler exactly once however often it runs.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantorra::engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* subscriber, std::string handlerName, Handler handler) {
        entries_.push_back({subscriber, std::move(handlerName), std::move(handler)});
    }
    // Removes the most recently added entry of this subscriber and name, if any.
    void Remove(const void* subscriber, const std::string& handlerName) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->subscriber == subscriber && it->name == handlerName) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveAll(const void* subscriber) {
        std::erase_if(entries_, [&](const Entry& e) { return e.subscriber == subscriber; });
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Handlers may add or remove subscriptions while the event runs; those changes apply from
    // the next Invoke.
    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) entry.handler(args...);
    }

private:
    struct Entry {
        const void* subscriber;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace vantorra::engine
