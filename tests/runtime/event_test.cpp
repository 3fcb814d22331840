/*
 * Checks what raising an Event promises: handlers run in the order they were connected, share
 * by-reference arguments, and may connect, disconnect or even destroy the event during the raise.
 */
#include "platform/runtime/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using vyx::Event;

TEST(Event, HandlersRunInOrderAndMayChangeByRefArguments) {
    Event<int&> e;
    std::string order;
    e.Connect([&](int& v) { order += "a"; v += 1; });
    e.Connect([&](int& v) { order += "b"; v *= 10; });
    int value = 1;
    e(value);
    EXPECT_EQ(order, "ab");
    // (1 + 1) * 10; the other order would give 11.
    EXPECT_EQ(value, 20);
}

TEST(Event, SelfDisconnectAndLateConnect) {
    Event<> e;
    int a = 0, b = 0, c = 0;
    vyx::EventConnection ida = 0;
    // ida is captured by reference because Connect returns its value only after the lambda is
    // built.
    ida = e.Connect([&] { ++a; e.Disconnect(ida); e.Connect([&] { ++c; }); });
    e.Connect([&] { ++b; });
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);  // connected during the raise: runs from the next raise on
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(Event, HandlerMayDestroyTheRaiser) {
    auto owner = std::make_unique<Event<int>>();
    int seen = 0;
    // The event is destroyed in mid-raise, yet the second handler must still receive 7.
    owner->Connect([&](int) { owner.reset(); });
    owner->Connect([&](int v) { seen = v; });
    (*owner)(7);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(seen, 7);
}
