// Event<A...>: a list of callbacks with RAII subscriptions. Dropping the Subscription unsubscribes, so a
// component that keeps its Subscription as a field is never called after it is freed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

/// Unsubscribes when destroyed (or on Reset). Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel(std::exchange(o.cancel, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel = std::exchange(o.cancel, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancel) std::exchange(cancel, nullptr)();
    }
    explicit operator bool() const { return bool(cancel); }

private:
    std::function<void()> cancel;
};

template <class... A> class Event {
public:
    constexpr Event() = default;

    /// Adds a callback; it is called until the returned Subscription goes away.
    [[nodiscard]] Subscription Subscribe(std::function<void(A...)> callback) {
        if (!slots) slots = std::make_shared<Slots>();
        std::uint64_t id = ++slots->nextId;
        slots->entries.push_back({id, std::move(callback)});
        std::weak_ptr<Slots> weak = slots;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                for (auto& e : s->entries)
                    if (e.id == id) e.callback = nullptr;
        });
    }

    /// Calls every callback in subscription order. Callbacks added during the call wait for the next one;
    /// callbacks removed during the call are skipped.
    void Invoke(A... args) {
        if (!slots) return;
        auto keep = slots; // a callback may Clear the event
        ++keep->depth;
        std::size_t n = keep->entries.size();
        for (std::size_t i = 0; i < n && i < keep->entries.size(); ++i) {
            auto callback = keep->entries[i].callback;
            if (callback) callback(args...);
        }
        // Removed entries are dropped once no call of this event is running (calls may nest).
        if (--keep->depth == 0) std::erase_if(keep->entries, [](const Entry& e) { return !e.callback; });
    }

    /// Drops every callback (their Subscriptions become inert).
    void Clear() { slots.reset(); }

private:
    struct Entry {
        std::uint64_t id;
        std::function<void(A...)> callback;
    };
    struct Slots {
        std::uint64_t nextId = 0;
        int depth = 0;
        std::vector<Entry> entries;
    };
    std::shared_ptr<Slots> slots;
};

} // namespace platform
