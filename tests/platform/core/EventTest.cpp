// Event: subscriptions end with their token, and callbacks may unsubscribe or re-enter during a call.
#include "platform/core/Event.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using platform::Event;
using platform::Subscription;

TEST(Event, SubscriptionsEndWithTheirToken) {
    Event<int> event;
    std::vector<std::string> calls;
    std::optional<Subscription> b;
    Subscription a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    b.reset();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));

    Subscription moved = std::move(a);
    event.Invoke(3);
    EXPECT_EQ(calls.back(), "a3");
    event.Clear(); // tokens outliving the event's callbacks stay harmless
    moved.Reset();
}

TEST(Event, CallbacksMayUnsubscribeAndReenter) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription self, later;
    self = event.Subscribe([&](int depth) {
        calls.push_back("self" + std::to_string(depth));
        if (depth == 0) event.Invoke(1); // nested call of the same event
        self.Reset();                    // unsubscribing itself mid-call
    });
    later = event.Subscribe([&](int depth) {
        calls.push_back("later" + std::to_string(depth));
        if (depth == 0) event.Subscribe([&](int) { calls.push_back("added"); }).Reset();
    });
    event.Invoke(0);
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"self0", "self1", "later1", "later0", "later5"}));
}
