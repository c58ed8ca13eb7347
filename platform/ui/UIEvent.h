// UIEvent<A...>: the callback list of a UI control (a button's onClick, a field's onEndEdit). Listeners are
// added without a subscription object; one added with a guard object is skipped once that object is gone.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... A> class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    /// Adds a listener; returns its id for RemoveListener.
    int AddListener(Listener listener) { return Add(std::move(listener), Ref<Object>(), false); }
    /// Adds a listener that runs only while `guard` lives (a window's action that captures the window).
    int AddListener(Object& guard, Listener listener) {
        return Add(std::move(listener), Ref<Object>(guard), true);
    }
    void RemoveListener(int id) {
        for (auto& e : entries)
            if (e.id == id) e.listener = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& e : entries)
            e.listener = nullptr;
    }
    /// Listeners that are still registered (guards not checked).
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries)
            n += bool(e.listener);
        return n;
    }

    /// Calls the listeners in the order they were added. Listeners added during the call wait for the next
    /// call; listeners removed during the call are skipped.
    void Invoke(A... args) {
        const std::size_t n = entries.size();
        ++depth;
        for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
            if (!entries[i].listener) continue;
            if (entries[i].guarded && !entries[i].guard) continue;
            Listener copy = entries[i].listener; // the listener may remove itself
            copy(args...);
        }
        if (--depth == 0) std::erase_if(entries, [](const Entry& e) { return !e.listener; });
    }

private:
    struct Entry {
        int id;
        Listener listener;
        Ref<Object> guard;
        bool guarded;
    };
    int Add(Listener listener, Ref<Object> guard, bool guarded) {
        entries.push_back({++nextId, std::move(listener), std::move(guard), guarded});
        return nextId;
    }
    std::vector<Entry> entries;
    int nextId = 0;
    int depth = 0;
};

} // namespace platform
