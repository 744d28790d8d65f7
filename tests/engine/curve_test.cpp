// Animation curves: values at and between keys, tangents as slopes, wrap modes outside
// the keys, and degenerate curves.
#include "engine/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace numerate::platform;

namespace {
// The wave of animated text: two flat-topped bumps per unit of time.
AnimationCurve WaveCurve() {
    AnimationCurve c{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};
    c.preWrapMode = c.postWrapMode = WrapMode::Loop;
    return c;
}

TEST(AnimationCurve, WaveIsExactAtKeysAndRepeatsWithLoop) {
    AnimationCurve c = WaveCurve();
    for (float t : {0.25f, 0.75f, 1.25f, 2.75f, 7.25f, -0.25f}) EXPECT_EQ(c.Evaluate(t), 2.0f) << t;
    for (float t : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 41.0f, -1.0f})
        EXPECT_EQ(c.Evaluate(t), 0.0f) << t;
}

TEST(AnimationCurve, FlatTangentsGiveSmoothStepBetweenKeys) {
    AnimationCurve c = WaveCurve();
    // Half way between flat keys 0 and 2: exactly the middle; a quarter: 3s^2 - 2s^3 of 2.
    EXPECT_NEAR(c.Evaluate(0.125f), 1.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.0625f), 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.125f), 1.0f, 1e-5f);
    // Flat keys are the extremes: nothing overshoots.
    for (int i = 0; i <= 100; ++i) {
        float v = c.Evaluate(i / 100.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 2.0f);
    }
}

TEST(AnimationCurve, TangentsAreSlopes) {
    AnimationCurve line{{0, 0, 1, 1}, {2, 2, 1, 1}};
    EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 1.5f, 1e-6f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped{{0, 3, 0, inf}, {1, 5}};
    EXPECT_EQ(stepped.Evaluate(0.99f), 3.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

struct WrapCase {
    WrapMode mode;
    float t;
    float expected;
};

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    // A straight line from (1, 10) to (3, 30): span 2 starting at 1.
    const WrapCase cases[] = {
        {WrapMode::Clamp, -5, 10},      {WrapMode::Clamp, 9, 30},
        {WrapMode::Loop, 3.5f, 15},     {WrapMode::Loop, 0.5f, 25},
        {WrapMode::Loop, 5, 10},        {WrapMode::PingPong, 3.5f, 25},
        {WrapMode::PingPong, 0.5f, 15}, {WrapMode::PingPong, 5.5f, 15},
        {WrapMode::PingPong, 6, 20},
    };
    for (const WrapCase& c : cases) {
        AnimationCurve line{{3, 30, 10, 10}, {1, 10, 10, 10}};  // sorted on construction
        line.preWrapMode = line.postWrapMode = c.mode;
        EXPECT_NEAR(line.Evaluate(c.t), c.expected, 1e-4f)
            << static_cast<int>(c.mode) << " at " << c.t;
    }
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0.0f);
    AnimationCurve one{{2, 7}};
    one.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(one.Evaluate(-1), 7.0f);
    EXPECT_EQ(one.Evaluate(9), 7.0f);
    AnimationCurve built;
    built.AddKey({1, 4});
    built.AddKey({0, 2});
    ASSERT_EQ(built.keys().size(), 2u);
    EXPECT_EQ(built.keys()[0].time, 0.0f);
    EXPECT_EQ(built.Evaluate(0), 2.0f);
    EXPECT_EQ(built.Evaluate(1), 4.0f);
}
}  // namespace
