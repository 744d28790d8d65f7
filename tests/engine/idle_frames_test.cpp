// The loop's waits when nothing changes on the screen, on the headless manual clock: a frame
// that drew nothing may wait until the next thing is due (a timed call, a countdown that asked
// for a frame), at most 0.1 s, and not at all while a tween or a routine runs. With the clock
// jumping by those waits, as the desktop loop's sleep makes it, game time still equals the
// time that passed and a countdown reaches its value within a frame of when it would have
// without the waits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tweens.h"
#include "platform/headless/headless_backend.h"

using namespace numerate::platform;

namespace {

// Counts game time up to a deadline, as the review prompt's timer does, and notes the game
// time of the frame that reached it; it asks for a frame by the deadline.
class Countdown : public Component {
public:
    double deadline = 2.5;
    double counted = 0;
    double reachedAt = -1;
    bool asksForFrames = true;
    void OnUpdate() override {
        if (reachedAt >= 0) return;
        counted += Time::deltaTime();
        if (counted >= deadline)
            reachedAt = Time::timeAsDouble();
        else if (asksForFrames)
            Time::WakeWithin(deadline - counted);
    }
};

class Host : public Component {};

Routine Wait(float seconds) {
    co_await WaitForSeconds(seconds);
}

struct Rig {
    HeadlessBackend backend;
    Engine engine{backend};
    Countdown* countdown = nullptr;
    Host* host = nullptr;
    explicit Rig(bool sleeps) {
        backend.framesUnchanged = true;
        backend.sleepsWhenIdle = sleeps;
        engine.AddScene("Main", [this](Scene& s) {
            GameObject& o = s.CreateObject("o");
            countdown = &o.AddComponent<Countdown>();
            host = &o.AddComponent<Host>();
        });
        engine.LoadScene(0);
        engine.Step();
    }
    void RunUntil(double t) {
        while (engine.clock().time < t) engine.Step();
    }
};

}  // namespace

TEST(IdleFrames, ACountdownReachesItsValueWithinAFrameOfWhenItWouldWithoutWaits) {
    struct Outcome {
        double reachedAt, time, now;
        uint64_t frames;
    };
    auto run = [](bool sleeps) {  // one engine at a time: the clock is the current engine's
        Rig rig(sleeps);
        rig.RunUntil(4);
        return Outcome{rig.countdown->reachedAt, rig.engine.clock().time, rig.backend.Now(),
                       rig.engine.clock().frameCount};
    };
    const Outcome paced = run(false), waiting = run(true);
    ASSERT_GE(paced.reachedAt, 0);
    ASSERT_GE(waiting.reachedAt, 0);
    EXPECT_NEAR(waiting.reachedAt, paced.reachedAt, 1.0 / 60 + 1e-9)
        << waiting.reachedAt << " " << paced.reachedAt;
    // The waits happened: far fewer frames for the same four seconds.
    EXPECT_LT(waiting.frames * 4, paced.frames) << waiting.frames << " " << paced.frames;
    // Game time is the time that passed, with or without waits.
    EXPECT_NEAR(waiting.time, waiting.now, 1e-6);
    EXPECT_NEAR(paced.time, paced.now, 1e-6);
}

TEST(IdleFrames, WaitsOnlyWhenNothingIsDueAndNeverPastWhatIs) {
    struct Case {
        const char* what;
        int setup;  // 0 nothing, 1 a tween, 2 a routine, 3 a timed call in 0.03 s, 4 a changed
                    // frame
        double expected;
    } cases[] = {
        {"nothing due", 0, Engine::kMaxIdle},
        {"a tween runs", 1, 0},
        {"a routine runs", 2, 0},
        {"a timed call is due", 3, 0.03},
        {"the frame drew something", 4, 0},
    };
    for (const Case& c : cases) {
        Rig rig(false);
        rig.countdown->asksForFrames = false;
        float value = 0;
        if (c.setup == 1)
            rig.engine.scene()->tweens().To(
                &value, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        if (c.setup == 2) rig.host->StartRoutine(Wait(1.0f));
        if (c.setup == 3) rig.host->Invoke([] {}, 0.03f + 1.0f / 60);
        if (c.setup == 4) rig.backend.framesUnchanged = false;
        rig.engine.Step();
        ASSERT_FALSE(rig.backend.idles.empty());
        EXPECT_NEAR(rig.backend.idles.back(), c.expected, 1e-4) << c.what;
    }
    // A tween on a hidden object changes nothing on the screen: the wait ends when its pass
    // does (its callbacks run on time); on a shown object there is no wait.
    for (bool shown : {false, true}) {
        Rig rig(false);
        rig.countdown->asksForFrames = false;
        GameObject& o = rig.engine.scene()->CreateObject("faded");
        Image& image = o.AddComponent<Image>();
        o.SetActive(shown);
        Tweens::Colour(image, Color(1, 0, 0, 1), 0.05f);
        rig.engine.Step();
        if (shown)
            EXPECT_EQ(rig.backend.idles.back(), 0);
        else
            EXPECT_NEAR(rig.backend.idles.back(), 0.05, 1.0 / 60 + 1e-4);
    }
    // A countdown that asks for a frame: the wait ends at its deadline.
    Rig rig(false);
    rig.countdown->deadline = 0.05 + 1.0 / 60;
    rig.engine.Step();
    EXPECT_NEAR(rig.backend.idles.back(), 0.05 - 1.0 / 60, 1e-4);
}
