// Per-character animation: the wave, the jitter bounds, the colour step, the copy taken
// again after a text change, and no allocation per step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/label.h"
#include "engine/rect_transform.h"
#include "platform/rich_text.h"
#include "tests/support/counting_allocator.h"
#include "tests/ui/ui_scene.h"
#include "ui/letter_animation.h"

using namespace numerate::platform;
using numerate::ui::AnimationMode;
using numerate::ui::LetterAnimation;

namespace {

// Puts one animated label into a small scene, steps the clock and compares the live mesh with the
// unanimated copy in cachedMeshInfo. A wave takes a step on each frame, whereas the jitter gathers
// time and steps every 0.25 s. Both count their steps in loopCount, and the colour step moves
// currentCharacter along the text. A new layout sets hasTextChanged, and the next step takes a
// fresh copy before it moves anything, so movement never builds on moved vertices.
class TextAnimateTest : public numerate::testing::UiScene {
protected:
    // Returns after the first frame: a wave has then taken one step and a jitter none. The
    // settings are made inside the build callback so that they already hold for that first step.
    void BuildLabel(const std::string& text, AnimationMode mode, float curveScale = 1,
                    float angle = 1, bool colors = false) {
        Build([&](Scene& s) {
            GameObject& o = s.CreateObject("Title");
            o.rect().Place({0.5f, 0.5f}, {0, 0}, {900, 200});
            label = &o.AddComponent<TextLabel>();
            label->SetText(text);
            label->SetFontSize(80);
            anim = &o.AddComponent<LetterAnimation>();
            anim->MeshAnimationMode = mode;
            anim->CurveScale = curveScale;
            anim->AngleMultiplier = angle;
            anim->animateColors = colors;
        });
    }
    // Refers to the mesh the animation writes to, so the values change with each step; copy them
    // to keep a baseline.
    const std::vector<Vec3>& Live(int mesh = 0) {
        return label->mutableTextInfo().meshInfo[mesh].vertices;
    }
    // Vertices first and first + 2 are opposite corners of a character's quad, so their mean is
    // its centre even when the quad is turned. Corners (0, 0) and (10, 20) give (5, 10).
    static Vec3 Centre(const std::vector<Vec3>& v, int first) {
        return {(v[first].x + v[first + 2].x) / 2, (v[first].y + v[first + 2].y) / 2, 0};
    }

    TextLabel* label = nullptr;
    LetterAnimation* anim = nullptr;
};

TEST_F(TextAnimateTest, WaveRaisesTheCharactersAtAQuarterPeriodByTwoUnits) {
    BuildLabel("ABCD", AnimationMode::Wave);
    // The first frame ran the first step with loopCount 0: character i sits at t = i / 4.
    ASSERT_EQ(anim->loopCount, 1);
    const TextInfo& live = label->mutableTextInfo();
    const std::vector<Vec3>& cached = anim->cachedMeshInfo[0];
    // At t = 0, 0.25, 0.5 and 0.75 the curve gives 0, 2, 0 and 2, with CurveScale 1.
    const float expected[] = {0, 2, 0, 2};
    for (int i = 0; i < 4; ++i) {
        const CharacterInfo& c = live.characterInfo[i];
        ASSERT_TRUE(c.isVisible);
        // All four corners must rise by the same amount with x unchanged: the letter is lifted
        // whole, neither sheared nor turned.
        for (int j = 0; j < 4; ++j) {
            const Vec3 d = live.meshInfo[0].vertices[c.vertexIndex + j];
            const Vec3 s = cached[c.vertexIndex + j];
            EXPECT_FLOAT_EQ(d.x, s.x);
            EXPECT_NEAR(d.y - s.y, expected[i], 1e-4f) << "character " << i;
        }
    }
}

TEST_F(TextAnimateTest, WaveTravelsAFiftiethOfAPeriodPerFrame) {
    BuildLabel("ABCD", AnimationMode::Wave, 3);
    // With the step of the first frame this makes 13. The counter goes up after its use, so the
    // last step worked with 12, and 12 / 50 = 0.24. Character 3 stands at t = 0.75 + 0.24 = 0.99.
    drive.Frames(12);  // loopCount 12 at the last step: t = i / 4 + 0.24
    ASSERT_EQ(anim->loopCount, 13);
    const TextInfo& live = label->mutableTextInfo();
    for (int i = 0; i < 4; ++i) {
        const CharacterInfo& c = live.characterInfo[i];
        // The curve itself supplies the expected height, so this checks the time and the scale of
        // 3 rather than the curve's shape.
        const float h = anim->VertexCurve.Evaluate(i / 4.0f + 12 / 50.0f) * 3;
        EXPECT_NEAR(
            live.meshInfo[0].vertices[c.vertexIndex].y - anim->cachedMeshInfo[0][c.vertexIndex].y,
            h, 1e-3f);
    }
}

struct JitterCase {
    float curveScale;
    float angle;
};

class JitterBounds : public TextAnimateTest, public ::testing::WithParamInterface<JitterCase> {};

TEST_P(JitterBounds, ShiftAndTiltStayWithinTheirLimitsAndNeverDrift) {
    const JitterCase p = GetParam();
    BuildLabel("JITTER me", AnimationMode::Jitter, p.curveScale, p.angle);
    // No step has run yet (the first comes after 0.25 s): the label is unanimated.
    ASSERT_EQ(anim->loopCount, 0);
    // A copy, taken before any step. Measuring all 60 steps against it would expose shifts that
    // add up from one step to the next.
    const std::vector<Vec3> original = Live();
    float maxShift = 0, maxTilt = 0;
    for (int step = 0; step < 60; ++step) {
        drive.Seconds(0.25f);
        const TextInfo& live = label->mutableTextInfo();
        for (const CharacterInfo& c : live.characterInfo) {
            if (!c.isVisible) continue;
            const Vec3 was = Centre(original, c.vertexIndex),
                       now = Centre(live.meshInfo[0].vertices, c.vertexIndex);
            maxShift = std::max({maxShift, std::fabs(now.x - was.x), std::fabs(now.y - was.y)});
            // Corner positions relative to the quad's own centre, before and after the step; this
            // takes the shift out and leaves the turn alone.
            const Vec3 a = original[c.vertexIndex] - was;
            const Vec3 b = live.meshInfo[0].vertices[c.vertexIndex] - now;
            // atan2 of the cross and dot products is the angle from a to b. For a = (1, 0) and b =
            // (0.996, 0.087) it is about 5 degrees, and fabs makes turns to either side count
            // alike.
            const float tilt = std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) *
                               180 / std::numbers::pi_v<float>;
            maxTilt = std::max(maxTilt, tilt);
            // The quad keeps its shape: only moved and turned.
            EXPECT_NEAR(std::hypot(b.x, b.y), std::hypot(a.x, a.y), 1e-3f);
        }
    }
    // The limits grow with the settings: scale 8 and angle 3 allow a shift of 2 units on each axis
    // and a tilt of 15 degrees.
    EXPECT_LE(maxShift, 0.25f * p.curveScale + 1e-3f);
    EXPECT_LE(maxTilt, 5 * p.angle + 1e-2f);
    // The largest shift must also exceed 40% of its limit, 0.1 of 0.25, so a jitter that hardly
    // moves fails. With scale 0 that bound makes no sense and the shift must vanish. The tilt
    // below follows the same pattern with 2 of 5 degrees.
    if (p.curveScale == 0)
        EXPECT_LT(maxShift, 1e-3f);
    else
        EXPECT_GT(maxShift, 0.1f * p.curveScale);
    if (p.angle == 0)
        EXPECT_LT(maxTilt, 1e-2f);
    else
        EXPECT_GT(maxTilt, 2 * p.angle);
}

// The cases with a zero switch off the shift or the tilt alone, showing that neither setting leaks
// into the other.
INSTANTIATE_TEST_SUITE_P(Limits, JitterBounds,
                         ::testing::Values(JitterCase{1, 1}, JitterCase{0, 1}, JitterCase{1, 0},
                                           JitterCase{8, 3}));

TEST_F(TextAnimateTest, JitterStepsOnceAQuarterSecond) {
    BuildLabel("AB", AnimationMode::Jitter);
    // The first frame gathered 1/60 s: no step yet.
    EXPECT_EQ(anim->loopCount, 0);
    drive.Frames(14);  // 15/60 s = 0.25 s
    EXPECT_EQ(anim->loopCount, 1);
    // 29 frames in all, one short of the second step at 30/60 s; the frame after this one
    // completes it.
    drive.Frames(14);
    EXPECT_EQ(anim->loopCount, 1);
    drive.Frames(1);
    EXPECT_EQ(anim->loopCount, 2);
}

TEST_F(TextAnimateTest, InvisibleCharactersAreNeitherMovedNorRecoloured) {
    BuildLabel("A B", AnimationMode::Wave, 1, 1, true);
    // The first step recoloured "A" and moved the cursor to the space.
    ASSERT_EQ(anim->currentCharacter, 1);
    const TextInfo& live = label->mutableTextInfo();
    ASSERT_FALSE(live.characterInfo[1].isVisible);
    // Three characters but two quads, as the space has none. Vertices therefore have to be found
    // through vertexIndex, not by multiplying the character's index by four.
    ASSERT_EQ(live.meshInfo[0].QuadCount(), 2);
    // Has to be a copy, because live refers to the colours that the next steps overwrite.
    const std::vector<Color32> before = live.meshInfo[0].colors32;
    drive.Frames(1);  // the colour step lands on the space: nothing changes colour
    EXPECT_EQ(live.meshInfo[0].colors32, before);
    // The space uses up a colour step of its own: the cursor moves on although nothing was
    // recoloured.
    EXPECT_EQ(anim->currentCharacter, 2);
    drive.Frames(1);  // then "B"
    const CharacterInfo& b = live.characterInfo[2];
    EXPECT_NE(live.meshInfo[0].colors32[b.vertexIndex], before[b.vertexIndex]);
    EXPECT_EQ(live.meshInfo[0].colors32[b.vertexIndex], anim->c0);
    EXPECT_EQ(anim->c0.a, 255);
    // "B" is the last character, so the cursor wraps from index 2 to 0.
    EXPECT_EQ(anim->currentCharacter, 0);
}

TEST_F(TextAnimateTest, ATextChangeIsTakenAsTheNewUnanimatedLayout) {
    BuildLabel("SHAKE", AnimationMode::Jitter, 2, 2);
    label->SetText("WIDER TEXT HERE");
    drive.Frames(1);  // the draw lays the new text out and raises the event
    EXPECT_TRUE(anim->hasTextChanged);
    drive.Seconds(0.25f);
    EXPECT_FALSE(anim->hasTextChanged);
    // Copied so that the comparison below keeps the layout this step started from.
    const std::vector<Vec3> cached = anim->cachedMeshInfo[0];
    const TextInfo& live = label->mutableTextInfo();
    ASSERT_EQ(cached.size(), live.meshInfo[0].vertices.size());
    // Every character shakes around its place in the new layout.
    for (const CharacterInfo& c : live.characterInfo) {
        if (!c.isVisible) continue;
        const Vec3 was = Centre(cached, c.vertexIndex),
                   now = Centre(live.meshInfo[0].vertices, c.vertexIndex);
        // 0.25 times the CurveScale of 2 gives the limit of 0.5.
        EXPECT_LE(std::fabs(now.x - was.x), 0.5f + 1e-3f);
        EXPECT_LE(std::fabs(now.y - was.y), 0.5f + 1e-3f);
        // The character's own corners come from the layout, so a matching centre shows that the
        // copy was taken before the jitter moved the new text.
        EXPECT_NEAR(was.x, (c.bottomLeft.x + c.topRight.x) / 2, 1e-3f);
    }
}

TEST_F(TextAnimateTest, TheColourCursorStartsOverOnAShorterTextAndSkipsAnEmptyOne) {
    BuildLabel("ABCDEF", AnimationMode::Wave, 1, 1, true);
    // The first frame left the cursor at 1, and four more steps bring it to 5, the last character.
    drive.Frames(4);
    ASSERT_EQ(anim->currentCharacter, 5);
    label->SetText("XY");
    // Lays the text out at once, without a frame. The cursor is still 5 while only two characters
    // exist, so the direct call below meets an index past the end.
    label->ForceMeshUpdate();
    anim->UpdateColors();
    // The cursor went back to the first character, recoloured it and moved on.
    const TextInfo& live = label->mutableTextInfo();
    EXPECT_EQ(live.meshInfo[0].colors32[live.characterInfo[0].vertexIndex], anim->c0);
    EXPECT_EQ(anim->currentCharacter, 1);

    label->SetText("");
    label->ForceMeshUpdate();
    ASSERT_EQ(live.characterCount, 0);
    // Without characters there is no index to wrap to, so neither this call nor the next three
    // frames may move the cursor from 1.
    anim->UpdateColors();
    drive.Frames(3);
    EXPECT_EQ(anim->currentCharacter, 1);
    label->SetText("PQ");
    drive.Frames(2);
    // Two frames on the two-character text must leave the cursor on one of its valid indices, 0 or
    // 1.
    EXPECT_LT(anim->currentCharacter, 2);
}

TEST_F(TextAnimateTest, ADisabledAnimationNeitherStepsNorListens) {
    BuildLabel("ABCD", AnimationMode::Wave);
    anim->SetEnabled(false);
    // Baseline for both halves of the test: the count stands still while disabled and rises by
    // exactly one on the first enabled frame.
    const int steps = anim->loopCount;
    // Changed while the animation is not listening, so the copy it holds no longer belongs to this
    // text.
    label->SetText("EFGH");
    drive.Frames(3);
    EXPECT_EQ(anim->loopCount, steps);
    anim->SetEnabled(true);
    drive.Frames(1);
    // Enabled again, it copies the layout it missed before the first step.
    EXPECT_EQ(anim->loopCount, steps + 1);
    EXPECT_EQ(anim->cachedMeshInfo[0].size(), label->mutableTextInfo().meshInfo[0].vertices.size());
    EXPECT_FALSE(anim->hasTextChanged);
}

TEST_F(TextAnimateTest, StepsAllocateNothingAfterTheFirst) {
    for (AnimationMode mode : {AnimationMode::Wave, AnimationMode::Jitter}) {
        BuildLabel("Allocation free", mode, 2, 2, true);
        // One round before the counting starts, because the first steps may still allocate their
        // buffers. The steps are called directly, so both animations run in either mode and the
        // jitter does not wait for its 0.25 s.
        anim->UpdateWave();
        anim->UpdateJitter();
        anim->UpdateColors();
        numerate::testing::CountAllocations count;
        // 200 rounds of three steps also take the colour cursor around the 15-character text many
        // times, so its wrap is covered too.
        for (int i = 0; i < 200; ++i) {
            anim->UpdateWave();
            anim->UpdateJitter();
            anim->UpdateColors();
        }
        EXPECT_EQ(count.count(), 0u);
    }
}

}  // namespace
