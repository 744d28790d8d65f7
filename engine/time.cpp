// Static clock accessors over the running engine.
#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"

namespace numerate::platform {

// Game time adds up the clamped steps, so after a stall longer than kMaxDelta it falls behind
// realtime. The frame count rises even when dt is zero or negative, and waits that need a later
// frame depend on that.
void Clock::Advance(double dt, double now) {
    deltaTime = static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kMaxDelta)));
    time += deltaTime;
    realtime = now;
    ++frameCount;
}

namespace {
// Without a running engine the accessors read a constant default clock, so they need no null check
// of their own.
const Clock& CurrentClock() {
    static const Clock idle;
    Engine* e = Engine::Current();
    return e ? e->clock() : idle;
}
}  // namespace

float Time::deltaTime() {
    return CurrentClock().deltaTime;
}
float Time::time() {
    return static_cast<float>(CurrentClock().time);
}
// Waits and timed calls compare against this one, since a float grows too coarse: past 131072 s
// its steps are 1/64 s.
double Time::timeAsDouble() {
    return CurrentClock().time;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(CurrentClock().realtime);
}
uint64_t Time::frameCount() {
    return CurrentClock().frameCount;
}

double Time::PresentedAt(uint64_t frame) {
    Engine* e = Engine::Current();
    return e ? e->PresentedAt(frame) : -1;
}

int Time::targetFrameRate() {
    Engine* e = Engine::Current();
    return e ? e->targetFrameRate : -1;
}
void Time::WakeWithin(double seconds) {
    if (Engine* e = Engine::Current()) e->WakeWithin(seconds);
}
void Time::SetTargetFrameRate(int fps) {
    if (Engine* e = Engine::Current()) e->targetFrameRate = fps;
}

}  // namespace numerate::platform
