// The frame clock. Game time is the sum of frame durations; real time comes from the
// backend's monotonic clock. Read through these static accessors by components.
#pragma once

#include <cstdint>

namespace numerate::platform {

struct Clock {
    static constexpr float kMaxDelta = 1.0f / 3.0f;  // a stall never jumps a game to its end

    double time = 0;          // game time, seconds
    float deltaTime = 0;      // duration of the current frame, seconds
    double realtime = 0;      // seconds since start-up, monotonic
    uint64_t frameCount = 0;  // frames begun since start-up

    // Starts a new frame that lasts dt seconds (clamped) at real time `now`.
    void Advance(double dt, double now);
};

class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float realtimeSinceStartup();
    static uint64_t frameCount();
    // When frame `frame` (a frameCount) was handed to the display, on the clock of
    // Input::ActionTime; below 0 while it is not drawn yet or no longer known (only the last
    // few frames are kept).
    static double PresentedAt(uint64_t frame);

    // A component that will change the picture after this many seconds of game time with no
    // tween, routine or timed call to say so (a countdown) asks for a frame by then: a loop
    // that sleeps while nothing is due wakes in time for it.
    static void WakeWithin(double seconds);

    // The loop paces itself to this many frames a second (0 or less: unpaced).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace numerate::platform
