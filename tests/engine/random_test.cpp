// Random draws: bounds of the integer and real ranges, seeding, and the scripted stand-in.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using namespace numerate::platform;

namespace {

// Checks the random generator from fixed seeds, so the statistical tests give the same result on
// each run. Integer ranges leave out the upper bound, while real ranges may reach both ends. The
// last test puts queued values in front of the seeded generator and reads them through the base
// class, as a caller holding a Random reference would.
TEST(Random, IntegerDrawsCoverTheRangeButNeverTheUpperBound) {
    Random random(42);
    const std::pair<int, int> ranges[] = {{0, 2}, {1, 4}, {-5, 5}, {2, 11}, {0, 1}};
    for (const auto& [a, b] : ranges) {
        std::set<int> seen;
        // The widest range has 10 values, so 5000 draws make missing one of them practically
        // impossible.
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(a, b);
            ASSERT_GE(v, a);
            ASSERT_LT(v, b);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(b - a)) << a << ".." << b;
    }
}

TEST(Random, IntegerDrawsAreRoughlyUniform) {
    Random random(7);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i) ++counts[random.Range(0, 4)];
    for (int c : counts) {
        // The mean is 10000 per value with a standard deviation of about 87, so 500 either way is
        // well beyond chance.
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
}

TEST(Random, EmptyOrReversedRangeYieldsLowerBound) {
    Random random(1);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, ExtremeIntegerRangeStaysInBounds) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit an int.
        EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, RealDrawsStayWithinBothBounds) {
    Random random(9);
    // Both start at the far end, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = random.Range(-0.3f, 0.7f);
        ASSERT_GE(r, -0.3f);
        ASSERT_LE(r, 0.7f);
        // Reversed real bounds still give a value between them, unlike the integer form, which
        // returns its first argument.
        const float rev = random.Range(2.0f, 1.0f);
        ASSERT_GE(rev, 1.0f);
        ASSERT_LE(rev, 2.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(random.Range(4.5f, 4.5f), 4.5f);
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    Random a(123), b(123), c(124);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.Seed(123);
    // Seeding again restarts the sequence from its first draw.
    EXPECT_EQ(a.Range(0, 1000), sb[0]);
}

TEST(Random, ScriptedDrawsComeFirstInOrderThenTheSeededGenerator) {
    ScriptedRandom scripted(5);
    scripted.PushInts({3, 1, 99});
    scripted.PushFloats({0.25f, 1.0f});
    Random& random = scripted;  // game code sees the base class
    EXPECT_EQ(random.Range(0, 10), 3);
    EXPECT_EQ(random.Value(), 0.25f);
    EXPECT_EQ(random.Range(0, 10), 1);
    EXPECT_EQ(random.Range(-1.0f, 1.0f), 1.0f);
    EXPECT_EQ(random.Range(0, 10), 99);  // as queued, not checked against the bounds
    EXPECT_EQ(scripted.PendingInts(), 0u);
    EXPECT_EQ(scripted.PendingFloats(), 0u);

    // Queued draws use up nothing of the generator: its first real draw equals that of a fresh one
    // with the same seed.
    Random same(5);
    EXPECT_EQ(random.Range(0, 1000), same.Range(0, 1000));
    EXPECT_EQ(random.Value(), same.Value());
}

}  // namespace
