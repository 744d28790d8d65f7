// The paced loop's schedule on a simulated clock: the frame's work, then a sleep that wakes
// at the deadline or a little after it, as a real sleep does.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using numerate::platform::FramePacer;

namespace {

struct Schedule {
    int frames = 0;
    double longestGap = 0;  // between two frame starts
};

// Frames started within `seconds` of simulated time; `work` and `oversleep` in seconds.
Schedule Simulate(int fps, double seconds, double work, double oversleep, double stallAt = -1,
                  double stall = 0) {
    FramePacer pacer;
    double now = 0, lastStart = 0;
    Schedule run;
    bool stalled = false;
    while (now < seconds) {
        run.longestGap = std::max(run.longestGap, now - lastStart);
        lastStart = now;
        ++run.frames;
        now += work;
        if (!stalled && stallAt >= 0 && now >= stallAt) {
            now += stall;
            stalled = true;
        }
        const double due = pacer.Next(now, fps);
        if (due > now) now = due + oversleep;
    }
    return run;
}

}  // namespace

TEST(FramePacer, KeepsTheRateWhateverTheWorkAndTheSleepsLateness) {
    struct Case {
        int fps;
        double work, oversleep;
    } cases[] = {
        {60, 0.0005, 0},      {60, 0.003, 0.0009},  // a sleep up to a millisecond late
        {60, 0.015, 0.0004},  {10, 0.002, 0.0009},  // the unfocused rate
        {144, 0.001, 0.0002},
    };
    for (const Case& c : cases) {
        const Schedule run = Simulate(c.fps, 10, c.work, c.oversleep);
        EXPECT_NEAR(run.frames, c.fps * 10, 1)
            << c.fps << " fps, work " << c.work << ", late " << c.oversleep;
    }
}

TEST(FramePacer, AfterAStallItGoesOnFromNowWithoutABurst) {
    FramePacer pacer;
    const double period = 1.0 / 60;
    double due = pacer.Next(0, 60);
    EXPECT_DOUBLE_EQ(due, period);
    due = pacer.Next(due + 0.001, 60);
    EXPECT_DOUBLE_EQ(due, 2 * period)
        << "due one period after the last was due, not after it ended";
    // Half a second lost: the next frame at once, the one after a period later.
    const double late = due + 0.5;
    EXPECT_LE(pacer.Next(late, 60), late);
    EXPECT_DOUBLE_EQ(pacer.Next(late, 60), late + period);

    const Schedule run = Simulate(60, 10, 0.002, 0.0005, 4.0, 0.5);
    EXPECT_NEAR(run.frames, 570, 2) << "the stalled half second is not made up by a burst";
}

TEST(FramePacer, ARateChangeTakesEffectAtTheNextFrame) {
    FramePacer pacer;
    double due = pacer.Next(0, 60);
    due = pacer.Next(due, 10);
    EXPECT_NEAR(due, 1.0 / 60 + 0.1, 1e-12);
    due = pacer.Next(due, 60);
    EXPECT_NEAR(due, 1.0 / 60 + 0.1 + 1.0 / 60, 1e-12);
}

// A frame run at once for input, between two frames due, leaves the schedule as it was: the
// frame due comes at its time, and the rate over a second stays.
TEST(FramePacer, AnExtraFrameForInputKeepsTheFramesDue) {
    FramePacer pacer;
    const double period = 1.0 / 60;
    double due = pacer.Next(0, 60);
    EXPECT_DOUBLE_EQ(due, period);
    // A key 4 ms into the wait: a frame at once, then the one due at its own time.
    pacer.Hold();
    EXPECT_DOUBLE_EQ(pacer.Next(0.005, 60), period);
    EXPECT_DOUBLE_EQ(pacer.Next(period + 0.001, 60), 2 * period);
    // An extra frame that ran past the frame due: that one at once, the schedule goes on.
    pacer.Hold();
    EXPECT_DOUBLE_EQ(pacer.Next(2 * period + 0.002, 60), 2 * period);
    EXPECT_DOUBLE_EQ(pacer.Next(2 * period + 0.003, 60), 3 * period);

    // A key in every wait for a second: the frames due stay on their grid.
    FramePacer keyed;
    double now = 0;
    for (int k = 1; k <= 60; ++k) {
        const double next = keyed.Next(now, 60);
        ASSERT_NEAR(next, k * period, 1e-9);
        now = (now + next) / 2 + 0.0005;  // a key halfway through the wait, and its frame
        keyed.Hold();
        ASSERT_NEAR(keyed.Next(now, 60), k * period, 1e-9) << "frame " << k;
        now = next + 0.0005;
    }
}
