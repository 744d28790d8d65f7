// The synthesized effects: named as the recorder reports them, short, within range, silent
// at both ends (no clicks), and different from one another.
#include "services/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using numerate::services::SoundBank;

namespace {
struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
};
}  // namespace

TEST(SoundBank, EveryClipIsShortBoundedAndFadesInAndOut) {
    const SoundBank& b = SoundBank::Get();
    const std::pair<numerate::services::ClipPtr, Expect> clips[] = {
        {b.button, {"button", 0.02f, 0.1f}},      {b.correct, {"correct", 0.2f, 0.8f}},
        {b.wrong, {"wrong", 0.2f, 0.8f}},         {b.levelUp, {"levelUp", 0.3f, 1.0f}},
        {b.bestScore, {"bestScore", 0.5f, 1.5f}}, {b.gameover, {"gameover", 0.5f, 1.5f}},
        {b.tick, {"tick", 0.01f, 0.08f}},
    };
    for (const auto& [clip, e] : clips) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, e.name);
        EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
        float peak = 0;
        for (float v : clip->samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.8f);  // two overlapping effects stay below full scale
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
    }
}

TEST(SoundBank, ClipsAreMadeOnceAndDifferInLengthOrContent) {
    const SoundBank& b = SoundBank::Get();
    EXPECT_EQ(&b, &SoundBank::Get());
    std::set<std::vector<float>> distinct;
    for (const auto& c : {b.button, b.correct, b.wrong, b.levelUp, b.bestScore, b.gameover, b.tick})
        distinct.insert(c->samples);
    EXPECT_EQ(distinct.size(), 7u);
}

// The buzz sits low and the chime high: count zero crossings per second as a rough pitch.
TEST(SoundBank, WrongIsLowAndCorrectIsBright) {
    auto crossingsPerSecond = [](const numerate::platform::AudioClip& c) {
        int n = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
        return float(n) / c.lengthSeconds();
    };
    const SoundBank& b = SoundBank::Get();
    EXPECT_GT(crossingsPerSecond(*b.correct), 1500.0f);
    EXPECT_LT(crossingsPerSecond(*b.wrong), 1500.0f);
    EXPECT_GT(crossingsPerSecond(*b.correct), 3 * crossingsPerSecond(*b.wrong));
}

// The bank a program starts making on a thread while its window opens is the one made in
// place, sample for sample, and asking for it again (or preparing again) changes nothing.
TEST(SoundBank, MadeAheadOnAThreadIsTheBankMadeInPlace) {
    SoundBank::PrepareAhead();
    SoundBank::PrepareAhead();
    const SoundBank& ahead = SoundBank::Get();
    SoundBank::PrepareAhead();
    EXPECT_EQ(&ahead, &SoundBank::Get());
    const SoundBank here = SoundBank::Make();
    const std::pair<numerate::services::ClipPtr, numerate::services::ClipPtr> pairs[] = {
        {ahead.button, here.button},       {ahead.correct, here.correct},
        {ahead.wrong, here.wrong},         {ahead.levelUp, here.levelUp},
        {ahead.bestScore, here.bestScore}, {ahead.gameover, here.gameover},
        {ahead.tick, here.tick},
    };
    for (const auto& [a, h] : pairs) {
        ASSERT_TRUE(a && h);
        SCOPED_TRACE(h->name);
        EXPECT_EQ(a->name, h->name);
        EXPECT_EQ(a->sampleRate, h->sampleRate);
        EXPECT_EQ(a->samples, h->samples);
    }
}
