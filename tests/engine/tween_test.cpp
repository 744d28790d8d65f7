// The tween runner on the manual clock: frames to completion, typed values, eases,
// loops and yoyos, stopping with and without completing.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace numerate::platform;

namespace {
// Drives a TweenRunner by hand with Advance, without an engine or scene, so the time that passes
// is exactly what a test passes in. A tween reads its start value through a getter when it is
// created, writes through a setter on later advances, and then calls its update and completion
// callbacks. It is filed under a target address, which Kill, IsTweening and OnTargetDestroyed use
// to find it. The later tests change the runner from inside those callbacks, where the order of
// steps within one advance matters.
constexpr float kFrame = 1.0f / 60.0f;

// Stand-ins for the controls: a few animatable fields.
struct Widget {
    float alpha = 0;
    float fill = 0;
    Vec2 position;
    Vec3 scale{1, 1, 1};
    Color color{1, 1, 1, 1};
    std::string text;
};

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner.Advance(kFrame);
    }
    // Filed under the widget itself, while the scale tweens below are filed under the address of
    // the scale field. Kill(&w) therefore stops a fade and leaves a scale tween running.
    TweenHandle Fade(Widget& target, float to, float duration) {
        return runner.To(
            &target, [&target] { return target.alpha; }, [&target](float v) { target.alpha = v; },
            to, duration);
    }
    TweenHandle ScaleTo(Widget& target, Vec3 to, float duration) {
        return runner.To(
            &target.scale, [&target] { return target.scale; },
            [&target](Vec3 v) { target.scale = v; }, to, duration);
    }
    // A punch has no end value: it swings by the given offset around the scale read at creation
    // and comes back to it.
    TweenHandle PunchScale(Widget& target, Vec3 punch, float duration, int vibrato,
                           float elasticity) {
        return runner.Punch(
            &target.scale, [&target] { return target.scale; },
            [&target](Vec3 v) { target.scale = v; }, punch, duration, vibrato, elasticity);
    }

    TweenRunner runner;
    Widget w;
};

TEST_F(TweenTest, EighteenFramesCompleteAPointThreeSecondTweenWithTheDefaultEase) {
    int completions = 0;
    Fade(w, 1, 0.3f).OnComplete([&] { ++completions; });
    Frames(9);  // half way: out-quad gives 0.75
    EXPECT_NEAR(w.alpha, 0.75f, 1e-4f);
    // Frame 17 of 18: close to the end, but neither the final value nor the completion may come
    // early.
    Frames(8);
    EXPECT_LT(w.alpha, 1.0f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(runner.IsTweening(&w));
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner.Count(), 0u);
}

// Frame deltas summed in game time land a hair short of the duration (3 x 0.1f < 0.3f);
// the tween completes on the frame that reaches it nonetheless, not one frame late.
TEST_F(TweenTest, CompletesOnTheFrameThatReachesTheDuration) {
    const struct {
        float dt;
        int frames;
        float duration;
    } cases[] = {{kFrame, 18, 0.3f}, {0.1f, 3, 0.3f}, {0.05f, 6, 0.3f}, {1.0f / 30, 45, 1.5f}};
    for (const auto& c : cases) {
        Widget target;
        int completions = 0;
        Fade(target, 1, c.duration).OnComplete([&] { ++completions; });
        // One frame short of the duration nothing may have completed, so the allowance for
        // rounding has to stay well below a frame. For 0.05 s steps the fifth, at 0.25 s, is too
        // early and the sixth completes.
        for (int i = 0; i < c.frames - 1; ++i) runner.Advance(c.dt);
        EXPECT_EQ(completions, 0) << c.dt << " x " << c.frames;
        runner.Advance(c.dt);
        EXPECT_EQ(completions, 1) << c.dt << " x " << c.frames;
        EXPECT_EQ(target.alpha, 1.0f);
    }
}

TEST_F(TweenTest, AllTypedValuesReachTheirEndsExactly) {
    // This tween and the color tween share the target &w and run side by side: a new tween on a
    // target does not replace an older one.
    runner
        .To(
            &w, [this] { return w.position; }, [this](Vec2 v) { w.position = v; }, Vec2{-160, 0},
            0.3f)
        .SetEase(Ease::OutBack);
    runner.To(
        &w, [this] { return w.color; }, [this](Color c) { w.color = c; },
        Color(0.1f, 0.7f, 0.3f, 0.9f), 0.4f);
    ScaleTo(w, {0.5f, 0.5f, 0.5f}, 0.3f).SetEase(Ease::OutBack);
    runner
        .To(
            &w.fill, [this] { return w.fill; }, [this](float v) { w.fill = v; }, 1.0f, 1.5f)
        .SetEase(Ease::Linear);
    // 45 frames are 0.75 s, past the 0.3 s and 0.4 s tweens and half way through the 1.5 s fill.
    Frames(45);
    // Compared exactly: a finished tween must hold the very end value, without a rounding
    // remainder of the interpolation.
    EXPECT_EQ(w.position, (Vec2{-160, 0}));
    EXPECT_EQ(w.color, Color(0.1f, 0.7f, 0.3f, 0.9f));
    EXPECT_EQ(w.scale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_NEAR(w.fill, 0.5f, 1e-4f);  // linear, half of 1.5 s
}

TEST_F(TweenTest, OutBackOvershootsOnTheWay) {
    ScaleTo(w, {0.5f, 0.5f, 0.5f}, 0.3f).SetEase(Ease::OutBack);
    float lowest = 1;
    for (int i = 0; i < 18; ++i) {
        runner.Advance(kFrame);
        // The scale falls from 1 to 0.5, so going too far shows as a value below 0.5.
        lowest = std::min(lowest, w.scale.x);
    }
    EXPECT_LT(lowest, 0.5f);
    EXPECT_EQ(w.scale.x, 0.5f);
}

TEST_F(TweenTest, EndlessYoyoPulsesBetweenStartAndEnd) {
    int completions = 0;
    ScaleTo(w, {0.9f, 0.9f, 0.9f}, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    // One pass of 0.25 s is 15 frames, so each block of 15 ends at a turning point.
    Frames(15);
    EXPECT_FLOAT_EQ(w.scale.x, 0.9f);
    Frames(15);
    EXPECT_FLOAT_EQ(w.scale.x, 1.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(w.scale.y, 0.9f);
    // A quarter into the backward pass (0.8125 s) the value retraces the forward pass at
    // three quarters: out-quad 0.9375 of the way from 1 to 0.9.
    Frames(3);
    // 48.75 frames in all, or 3.25 passes; the fourth pass runs backward.
    runner.Advance(0.75f * kFrame);
    EXPECT_NEAR(w.scale.z, 1.0f - 0.1f * 0.9375f, 1e-4f);
    // A loop count of -1 never ends, so the completion callback does not fire and the tween stays
    // registered.
    Frames(600);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(runner.IsTweening(&w.scale));
}

TEST_F(TweenTest, CountedLoopsEndWhereTheLastPassEnds) {
    Widget restart, yoyo;
    int done = 0;
    Fade(restart, 1, 0.5f).SetLoops(3, LoopType::Restart).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    Fade(yoyo, 1, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    // 0.6 s is one pass of 0.5 s and 0.1 s of the next, a fifth of the way. The time left over at
    // the end of a pass carries into the following one.
    runner.Advance(0.6f);
    EXPECT_NEAR(restart.alpha, 0.2f, 1e-5f);  // second pass restarted from 0
    EXPECT_NEAR(yoyo.alpha, 0.8f, 1e-5f);     // second pass runs back
    runner.Advance(0.4f);
    // Two yoyo passes end where they began, so the final value is the start, 0, and not the 1
    // given to the tween.
    EXPECT_EQ(yoyo.alpha, 0.0f);
    EXPECT_EQ(done, 1);
    // At 1.5 s the third pass ends; restarting passes all run forward, so the last one ends at 1.
    runner.Advance(0.5f);
    EXPECT_EQ(restart.alpha, 1.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, StoppingWithoutCompletingLeavesTheValueAndFiresNothing) {
    int completions = 0, updates = 0;
    Fade(w, 1, 0.3f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Frames(6);
    const float reached = w.alpha;
    // The return value is the number of tweens stopped.
    EXPECT_EQ(runner.Kill(&w), 1);
    Frames(30);
    EXPECT_EQ(w.alpha, reached);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(updates, 6);
    EXPECT_FALSE(runner.IsTweening(&w));
}

TEST_F(TweenTest, StoppingWithCompletingJumpsToTheEndAndFiresOnce) {
    int completions = 0, updates = 0;
    Widget other;
    Fade(w, 1, 0.3f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Fade(other, 1, 0.3f);
    Frames(3);
    EXPECT_EQ(runner.Kill(&w, true), 1);
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(completions, 1);
    // Three frames and one more from the jump to the end, which also calls the update callback.
    EXPECT_EQ(updates, 4);
    Frames(30);
    EXPECT_EQ(completions, 1);
    // The tween is already gone, so nothing is stopped and the completion does not fire again.
    EXPECT_EQ(runner.Kill(&w, true), 0);
    EXPECT_EQ(other.alpha, 1.0f);  // another target's tween ran on
}

TEST_F(TweenTest, StoppingWithCompletingAnEndlessYoyoLandsOnItsEndValue) {
    int completions = 0;
    ScaleTo(w, {0.9f, 0.9f, 0.9f}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    // 40 frames are 0.667 s, inside the second pass, which runs backward. Completing still goes to
    // the end value 0.9 rather than to the start this pass was heading for, and it fires the
    // completion that an endless tween would otherwise not reach.
    Frames(40);
    runner.Kill(&w.scale, true);
    EXPECT_EQ(w.scale, (Vec3{0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StopBeforeTheFirstAdvanceLeavesTheStartValue) {
    Fade(w, 1, 0.3f);
    runner.Kill(&w);
    Frames(5);
    // Creating a tween writes nothing to the target, so stopping it before an advance leaves no
    // trace.
    EXPECT_EQ(w.alpha, 0.0f);
}

// A menu transition: fade and scale in one frame, both over 0.3 s; the fade's completion
// ends the transition once.
TEST_F(TweenTest, FadeCompletionFiresOnceAndAfterTheFinalValue) {
    int completions = 0;
    float alphaSeen = -1;
    w.scale = {0.5f, 0.5f, 0.5f};
    Fade(w, 1, 0.3f).OnComplete([&] {
        ++completions;
        // Read inside the callback, to show that the final value is written before the completion
        // fires.
        alphaSeen = w.alpha;
    });
    ScaleTo(w, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
    Frames(120);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(alphaSeen, 1.0f);
    EXPECT_EQ(w.scale, (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextAdvance) {
    int completions = 0;
    Fade(w, 0.4f, 0).OnComplete([&] { ++completions; });
    EXPECT_EQ(w.alpha, 0.0f);
    // Even an advance by no time at all finishes a tween of no duration, but creation alone does
    // not: the value is still 0 just before.
    runner.Advance(0);
    EXPECT_EQ(w.alpha, 0.4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenIsCreated) {
    w.alpha = 0.5f;
    Fade(w, 1, 1).SetEase(Ease::Linear);
    w.alpha = 0.0f;  // a change after creation does not move the start
    runner.Advance(0.5f);
    // Half way from 0.5 to 1. Had the start been read at the first advance, the result would be
    // 0.5.
    EXPECT_NEAR(w.alpha, 0.75f, 1e-6f);
}

TEST_F(TweenTest, DefaultEaseIsASettingOfTheRunner) {
    runner.SetDefaultEase(Ease::Linear);
    Fade(w, 1, 1);
    runner.Advance(0.25f);
    // The default out-quad would give 1 - 0.75 * 0.75 = 0.4375 here, so 0.25 shows that the
    // setting took effect.
    EXPECT_NEAR(w.alpha, 0.25f, 1e-6f);
}

// --- punch -------------------------------------------------------------------------------

TEST_F(TweenTest, PunchOfOneVibratoGoesOutAndBackToExactlyTheStart) {
    int completions = 0;
    PunchScale(w, {0.15f, 0.15f, 0.15f}, 0.5f, 1, 1).OnComplete([&] { ++completions; });
    float highest = 0, lowest = 2;
    for (int i = 0; i < 29; ++i) {
        runner.Advance(kFrame);
        highest = std::max(highest, w.scale.x);
        lowest = std::min(lowest, w.scale.x);
        // The 15th of 30 frames ends the outward swing, at the full offset of 0.15.
        if (i == 14) {
            EXPECT_FLOAT_EQ(w.scale.x, 1.15f);  // the turn, half way
        }
    }
    EXPECT_FLOAT_EQ(highest, 1.15f);
    EXPECT_GE(lowest, 1.0f);  // two swings: out, back; never to the other side
    EXPECT_EQ(completions, 0);
    runner.Advance(kFrame);
    // Exact equality: repeated punches must not let the scale drift.
    EXPECT_EQ(w.scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(completions, 1);
}

struct PunchCase {
    float elasticity;
    // Each factor multiplies the punch vector and is added to the start value. The fourth swing
    // always ends at the start, so it has no entry.
    float ends[3];  // offset factors at the end of the first three of four swings
};

// GoogleTest finds this function by argument type and uses it to show the parameter when a case
// fails.
void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << "elasticity " << c.elasticity;
}

class PunchSwings : public ::testing::TestWithParam<PunchCase> {};

// With four swings the amplitude drops by a third each time: 1, 2/3, 1/3, 0. Every second swing
// goes to the opposite side, scaled by the elasticity: at 0.5 the second ends at -2/3 * 0.5 =
// -1/3, and at 0 it stops at the start value.
TEST_P(PunchSwings, AmplitudeShrinksByEqualStepsAndAlternatesByElasticity) {
    TweenRunner runner;
    Vec3 scale{0.7f, 1.3f, 2};
    const Vec3 start = scale;
    // Components of different size and sign, to show that each axis follows its own offset.
    const Vec3 punch{0.3f, -0.6f, 0.9f};
    // vibrato 8 over 0.5 s: four swings of 0.125 s.
    runner.Punch(
        &scale, [&] { return scale; }, [&](Vec3 v) { scale = v; }, punch, 0.5f, 8,
        GetParam().elasticity);
    for (float factor : GetParam().ends) {
        runner.Advance(0.125f);
        EXPECT_NEAR(scale.x, start.x + punch.x * factor, 1e-5f);
        EXPECT_NEAR(scale.y, start.y + punch.y * factor, 1e-5f);
        EXPECT_NEAR(scale.z, start.z + punch.z * factor, 1e-5f);
    }
    runner.Advance(0.125f);
    EXPECT_EQ(scale, start);
    EXPECT_EQ(runner.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchSwings,
                         ::testing::Values(PunchCase{1, {1, -2.0f / 3, 1.0f / 3}},
                                           PunchCase{0, {1, 0, 1.0f / 3}},
                                           PunchCase{0.5f, {1, -1.0f / 3, 1.0f / 3}}));

TEST_F(TweenTest, PunchAgainWhileOneRunsStartsOverFromOne) {
    auto punch = [&] {
        // Both lines must precede the new punch. A punch returns to the value read at its
        // creation, so starting from the middle of a swing would leave the scale enlarged for
        // good, and an old tween left running would write to the same field.
        runner.Kill(&w.scale);
        w.scale = {1, 1, 1};
        PunchScale(w, {0.15f, 0.15f, 0.15f}, 0.5f, 1, 1);
    };
    punch();
    Frames(10);
    EXPECT_GT(w.scale.x, 1.0f);
    punch();
    EXPECT_EQ(runner.Count(), 1u);
    Frames(30);
    EXPECT_EQ(w.scale, (Vec3{1, 1, 1}));
}

// --- typing ------------------------------------------------------------------------------

TEST_F(TweenTest, TypingShowsRoundedEasedShareOfTheCharacters) {
    std::vector<std::string> seen;
    int updates = 0;
    runner
        .TypeText(
            &w.text,
            [&](const std::string& s) {
                w.text = s;
                seen.push_back(s);
            },
            "45+12 = ?!", 2)
        .OnUpdate([&] { ++updates; });
    // Frame counts add up to 30, 60 and 120 of the 120 frames. The eased shares of the ten
    // characters are 4.375, 7.5 and 10, which round to 4, 8 and 10.
    const struct {
        int frames;
        float t;
    } checks[] = {{30, 0.25f}, {30, 0.5f}, {60, 1.0f}};
    for (const auto& c : checks) {
        Frames(c.frames);
        const long expected = std::lround(Evaluate(Ease::OutQuad, c.t) * 10);
        EXPECT_EQ(static_cast<long>(w.text.size()), expected) << "at t " << c.t;
        EXPECT_EQ(w.text, std::string("45+12 = ?!").substr(0, static_cast<size_t>(expected)));
    }
    // The update callback runs on each frame, although the text changes far less often.
    EXPECT_EQ(updates, 120);
    // Typed one after another from the left, starting from the empty text.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "");
    // Each setter call adds one character, so the setter is not called for a frame that leaves the
    // text as it was. Even at its fastest the ease adds only about a sixth of a character per
    // frame, so none is skipped.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].size(), seen[i - 1].size() + 1);
}

TEST_F(TweenTest, TypingCutsAtCodePointBoundaries) {
    // The two signs take two bytes each, and a cut between them would leave invalid UTF-8. The
    // literal is split because a digit right after a hex escape would be read as part of it.
    const std::string text =
        "7\xC3\x97"
        "8\xC3\xB7"
        "2";  // 7×8÷2: five code points
    runner
        .TypeText(
            &w.text, [&](const std::string& s) { w.text = s; }, text, 1)
        .SetEase(Ease::Linear);
    const char* expected[] = {"",
                              "7",
                              "7\xC3\x97",
                              "7\xC3\x97"
                              "8",
                              "7\xC3\x97"
                              "8\xC3\xB7",
                              text.c_str()};
    // An advance by 0 already shows the empty text, before any character is due.
    runner.Advance(0);
    EXPECT_EQ(w.text, expected[0]);
    for (int k = 1; k <= 5; ++k) {
        // A fifth of the second, so one more code point with the linear ease.
        runner.Advance(0.2f);
        EXPECT_EQ(w.text, expected[k]) << k;
    }
}

TEST_F(TweenTest, TypingCompletedByStopShowsTheWholeText) {
    int completions = 0;
    runner
        .TypeText(
            &w.text, [&](const std::string& s) { w.text = s; }, "99-99 = ?", 3)
        .OnComplete([&] { ++completions; });
    Frames(2);
    runner.Kill(&w.text, true);
    EXPECT_EQ(w.text, "99-99 = ?");
    EXPECT_EQ(completions, 1);
}

// --- callbacks that change the runner ------------------------------------------------------

TEST_F(TweenTest, TweenCreatedInACompletionStartsAtTheNextAdvance) {
    Widget second;
    int secondDone = 0;
    Fade(w, 1, 0.1f).OnComplete([&] {
        // Added while the runner is walking its tweens, so the walk has to cope with its
        // collection growing.
        Fade(second, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
    });
    runner.Advance(0.1f);
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(second.alpha, 0.0f);  // created during this advance: not advanced yet
    EXPECT_TRUE(runner.IsTweening(&second));
    runner.Advance(0.05f);
    EXPECT_NEAR(second.alpha, 0.5f, 1e-6f);
    runner.Advance(0.05f);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, ChainOfTweensStartedFromCompletionsOnTheSameTarget) {
    // Type, then a new typing tween on the same target from the completion; a stop with
    // completion does not stop the tween its own completion starts.
    int started = 0;
    // The function refers to itself by reference, so it must outlive each tween whose completion
    // may call it.
    std::function<void()> next = [&] {
        ++started;
        runner
            .TypeText(
                &w.text, [&](const std::string& s) { w.text = s; }, "1+1 = ?", 0.5f)
            .OnComplete([&] {
                if (started < 3) next();
            });
    };
    next();
    // The first text ends on frame 30 and its completion starts the second, which has had one
    // frame by now.
    Frames(31);
    EXPECT_EQ(started, 2);
    // Completing the second text starts a third on the same target from inside Kill. The count of
    // 1 and the running tween show that Kill leaves alone what was added during the call.
    EXPECT_EQ(runner.Kill(&w.text, true), 1);
    EXPECT_EQ(started, 3);
    EXPECT_TRUE(runner.IsTweening(&w.text));
    Frames(31);
    // The third completion finds the count at 3 and ends the chain.
    EXPECT_FALSE(runner.IsTweening(&w.text));
}

TEST_F(TweenTest, UpdateCallbackMayStopItsOwnTween) {
    int completions = 0, updates = 0;
    Fade(w, 1, 0.3f)
        .OnUpdate([&] {
            // The update callback runs before the completion on the last frame, so a stop made
            // here still prevents the completion.
            if (++updates == 18) runner.Kill(&w);  // on the very frame it would complete
        })
        .OnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_EQ(updates, 18);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UpdateCallbackStoppingWithCompletionCompletesOnce) {
    int completions = 0;
    // Stopping with completion calls the update callback itself, so this Kill can be entered again
    // from within its own call. The completion must fire once all the same.
    Fade(w, 1, 0.3f).OnUpdate([&] { runner.Kill(&w, true); }).OnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, HandleOutlivesItsTween) {
    TweenHandle none;
    // A handle that was never given a tween accepts the whole chain of calls and ignores it.
    none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());

    int completions = 0;
    TweenHandle h = Fade(w, 1, 0.1f);
    EXPECT_TRUE(h.IsActive());
    Frames(6);
    EXPECT_FALSE(h.IsActive());
    // The tween ended at frame 6. Setting a callback through the old handle must not bring it
    // back, and Kill(true) must not fire the new callback.
    h.OnComplete([&] { ++completions; }).SetLoops(-1).Kill(true);
    Frames(6);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TweenTest, HandleKillsOnlyItsOwnTween) {
    TweenHandle color = runner.To(
        &w, [this] { return w.color; }, [this](Color c) { w.color = c; }, Color(0, 0, 0, 1), 0.3f);
    Fade(w, 1, 0.3f);
    // Both tweens are filed under &w, so stopping by target would end the fade too; the handle
    // picks out one. The color stays at its start, as no advance came in between.
    color.Kill();
    Frames(18);
    EXPECT_EQ(w.color, Color(1, 1, 1, 1));
    EXPECT_EQ(w.alpha, 1.0f);
}

// --- destroyed targets ---------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetsTweensAreDroppedUntouched) {
    auto victim = std::make_unique<Widget>();
    Widget* raw = victim.get();
    int victimCallbacks = 0;
    runner
        .To(
            raw, [raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 1.0f, 0.3f)
        .OnUpdate([&] { ++victimCallbacks; })
        .OnComplete([&] { ++victimCallbacks; });
    Fade(w, 1, 0.3f);
    Frames(3);
    const int before = victimCallbacks;
    // Has to come before the object is freed. It drops the tweens without a last write or
    // callback, unlike a stop with completion, which would write to the target.
    runner.OnTargetDestroyed(raw);
    victim.reset();  // ASan reports any later write through the setter
    Frames(30);
    EXPECT_EQ(victimCallbacks, before);
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TweenTest, TargetDestroyedByAnEarlierCallbackInTheSameAdvance) {
    auto victim = std::make_unique<Widget>();
    Widget* raw = victim.get();
    int victimCompletions = 0;
    // The first tween's completion destroys the target of the second, later in the same walk.
    Fade(w, 1, 0.1f).OnComplete([&] {
        // The victim's tween was created second and is due on this same frame, so the walk reaches
        // it after its target is gone. It must be skipped without a call to its getter or setter.
        runner.OnTargetDestroyed(raw);
        victim.reset();
    });
    runner
        .To(
            raw, [raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 1.0f, 0.1f)
        .OnComplete([&] { ++victimCompletions; });
    Frames(12);
    EXPECT_EQ(victimCompletions, 0);
    EXPECT_EQ(runner.Count(), 0u);
}

// With no duration, the first advance both updates the tween and would complete it, so the runner
// has to look again after the update callback whether the tween is still there.
TEST_F(TweenTest, TargetDestroyedInItsOwnUpdateGetsNoCompletion) {
    auto victim = std::make_unique<Widget>();
    Widget* raw = victim.get();
    int completions = 0;
    runner
        .To(
            raw, [raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 1.0f, 0.0f)
        .OnUpdate([&] {
            // Drops the tween whose callback is running. The next line still uses the captured
            // variables, so the callback has to stay alive until it returns.
            runner.OnTargetDestroyed(raw);
            victim.reset();
        })
        .OnComplete([&] { ++completions; });
    Frames(2);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ClearInsideACallbackDropsEverythingSafely) {
    Widget other;
    int completions = 0;
    // The other tween is due on the same frame, later in the walk. Clearing drops it before its
    // turn, so its completion never fires.
    Fade(w, 1, 0.1f).OnComplete([&] { runner.Clear(); });
    Fade(other, 1, 0.1f).OnComplete([&] { ++completions; });
    Frames(12);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.Count(), 0u);
}
}  // namespace
