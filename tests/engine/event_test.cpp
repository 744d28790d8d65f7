// Events: order of listeners and changes made while the event runs.
#include "engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using numerate::platform::Event;

TEST(Event, ListenersRunInOrderAndChangesDuringACallApplyFromTheNext) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token second = 0;
    event.AddListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.RemoveListener(second);  // not called in this run
        event.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    event.Invoke(2);  // the late listener from the first run, and one more from this run
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
    EXPECT_EQ(event.listenerCount(), 3u);
}

TEST(Event, AListenerThatRemovesItselfAndAllOthers) {
    Event<> event;
    int runs = 0;
    Event<>::Token self = 0;
    self = event.AddListener([&] {
        ++runs;
        event.RemoveListener(self);
    });
    event.AddListener([&] {
        ++runs;
        event.RemoveAllListeners();
    });
    event.AddListener([&] { ++runs; });
    event.Invoke();
    EXPECT_EQ(runs, 2);
    event.Invoke();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(event.listenerCount(), 0u);
}
