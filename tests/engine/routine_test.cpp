// Routines and timed calls on the headless clock.
#include "engine/routine.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"

using namespace numerate::platform;

namespace {
// Runs coroutines and timed calls on a component while the headless clock moves 1/60 s per Step,
// so waits can be counted in frames. The fixture loads a scene and takes one Step before each
// test. StartRoutine runs a routine up to its first wait, and later Steps resume it once the wait
// is over.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : engine(backend) {
        // The build function sets the pointer anew on each load, so it stays valid after a reload.
        engine.AddScene("Main",
                        [this](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
        engine.LoadScene(0);
        engine.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    HeadlessBackend backend;
    Engine engine;
    Host* host = nullptr;
};

Routine Pause(int& steps, float seconds) {
    ++steps;
    co_await WaitForSeconds(seconds);
    ++steps;
}
}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndTheNextAfterTheWait) {
    int steps = 0;
    Routine r = Pause(steps, 0.5f);
    EXPECT_EQ(steps, 0);  // made, not started
    host->StartRoutine(std::move(r));
    EXPECT_EQ(steps, 1);
    Frames(29);  // 0.483 s
    EXPECT_EQ(steps, 1);
    Frames(1);  // 0.5 s
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, ZeroSecondsWaitsForTheNextFrame) {
    int steps = 0;
    host->StartRoutine(Pause(steps, 0.0f));
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, WaitsForAnAsynchronousOperation) {
    AsyncOperation<int> op;
    int got = 0;
    // The operation is copied into the coroutine, yet completing the test's own object wakes it:
    // copies share one state.
    auto routine = [](AsyncOperation<int> operation, int& result) -> Routine {
        result = co_await operation;
    };
    host->StartRoutine(routine(op, got));
    Frames(3);
    EXPECT_EQ(got, 0);
    op.Complete(42);
    Frames(1);
    EXPECT_EQ(got, 42);
}

TEST_F(RoutineTest, RoutinesDieWithTheirSceneAndWhenStopped) {
    int steps = 0;
    host->StartRoutine(Pause(steps, 0.1f));
    host->StopAllRoutines();
    Frames(10);
    EXPECT_EQ(steps, 1);
    host->StartRoutine(Pause(steps, 0.1f));
    engine.LoadScene(0);  // destroys the routine's frame with the scene
    Frames(10);
    // One step from each routine's start call; neither second step ran.
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    auto failing = []() -> Routine {
        co_await WaitForSeconds(0);
        // Thrown after a wait, so it surfaces in a later Step and not in the StartRoutine call.
        throw std::runtime_error("disk full");
    };
    host->StartRoutine(failing());
    Frames(2);
    EXPECT_TRUE(log.Contains("A routine ended with an error: disk full"));
}

TEST_F(RoutineTest, TimedCallFiresOnceWhenDue) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 2.0f);
    // 119 frames are 1.983 s; the next one reaches 2 s.
    Frames(119);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, TimedCallsCanScheduleMoreAndBeCancelled) {
    int calls = 0;
    std::function<void()> again = [&] {
        // Captures the function by reference, so it must outlive the pending calls. The third call
        // schedules nothing.
        if (++calls < 3) host->Invoke(again, 0.0f);
    };
    host->Invoke(again, 0.0f);
    Frames(1);
    EXPECT_EQ(calls, 1);  // the call it made waits for the next frame
    Frames(5);
    EXPECT_EQ(calls, 3);
    host->Invoke([&] { calls = 100; }, 0.1f);
    host->CancelInvokes();
    Frames(20);
    EXPECT_EQ(calls, 3);
}
