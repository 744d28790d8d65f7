// The easing functions: each against its formula, exact ends, clamping outside 0..1, and
// OutBack's overshoot.
#include "engine/ease.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace numerate::platform;

namespace {
// Checks the easing functions from two sides: a table of single values, run as one parameterised
// test per row, and properties of whole curves, such as exact ends, clamping and overshoot. Table
// rows allow a small rounding error, while the end checks demand equality.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EaseCase; without it a failing row is shown as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchesFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    AtStartMiddleEnd, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0, 0}, EaseCase{Ease::Linear, 0.5f, 0.5f},
                      EaseCase{Ease::Linear, 1, 1}, EaseCase{Ease::InQuad, 0, 0},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InQuad, 1, 1},
                      EaseCase{Ease::OutQuad, 0, 0}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::OutQuad, 1, 1}, EaseCase{Ease::InOutSine, 0, 0},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InOutSine, 1, 1},
                      // 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2
                      EaseCase{Ease::OutBack, 0, 0}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::OutBack, 1, 1}));

TEST(Ease, EndsAreExactAndOutsideIsClamped) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutBack}) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        // Exact equality, so that an animated value lands on its target and not a rounding error
        // beside it.
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        // Without the clamp OutBack would give 1 + 2.70158 * 0.125 + 1.70158 * 0.25, about 1.763.
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(Ease, OutBackOvershootsThenSettles) {
    // Overshoot peaks near t = 0.57 at about 1.1 and comes back to 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1.09f);
    // By the formula about 1.014 here against 1.099 at 0.6: still above the target, but on the way
    // down.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.9f), 1.0f);
    EXPECT_LT(Evaluate(Ease::OutBack, 0.9f), Evaluate(Ease::OutBack, 0.6f));
}
}  // namespace
