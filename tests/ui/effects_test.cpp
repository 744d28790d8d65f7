// The interface effects: the push button, the shared punch and grow-in tweens, and the
// drifting background expressions.
#include "ui/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "engine/tween.h"
#include "tests/ui/ui_scene.h"
#include "ui/background_expressions.h"
#include "ui/button_push.h"

using namespace numerate::platform;
using numerate::ui::BackgroundExpressions;
using numerate::ui::ButtonPush;
using numerate::ui::Effects;

namespace {

// The colours differ from one another and from white, so a check that finds one of them cannot be
// satisfied by a colour left over from another state.
constexpr Color kFree{0.2f, 0.3f, 0.4f, 1};
constexpr Color kPressed{0.3f, 0.5f, 1, 1};
constexpr Color kPressedText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kRed{1, 0, 0, 1};

class PushButtonTest : public numerate::testing::UiScene {
protected:
    // The fixture fills in content, image and pressed colours only. The component has to work out
    // thisButton, thisText, freeColor and y_unpressed itself, which the first test checks.
    void SetUp() override {
        Build([this](Scene& s) {
            GameObject& o = s.CreateObject("Push");
            o.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
            image = &o.AddComponent<Image>();
            image->color = kFree;
            o.AddComponent<Button>();
            GameObject& face = s.CreateObject("Content", &o);
            // The rest height 6 is what y_unpressed must pick up. The sideways 3 is not kept: once
            // the button has moved, its content is expected at x = 0.
            face.rect().Place({0.5f, 0.5f}, {3, 6}, {180, 180});
            GameObject& caption = s.CreateObject("Label", &face);
            label = &caption.AddComponent<TextLabel>();
            label->SetText("3");
            // The caption starts red, so white text after a release shows that the release sets
            // white and does not restore the colour the label had.
            label->SetColor(kRed);
            push = &o.AddComponent<ButtonPush>();
            push->content = &face.rect();
            push->thisImg = image;
            push->pressedColor = kPressed;
            push->pressedTextcolor = kPressedText;
        });
    }
    // The full released state, to be called once the tweens have had time to end. Content is back
    // at height 6, the image has its free colour and the text is white, not the caption's original
    // red.
    void ExpectReleased() {
        EXPECT_FALSE(push->isPressed);
        EXPECT_TRUE(push->thisButton->interactable);
        EXPECT_EQ(push->content->anchoredPosition, (Vec2{0, 6}));
        EXPECT_EQ(image->color, kFree);
        EXPECT_EQ(label->color(), (Color{1, 1, 1, 1}));
    }

    Image* image = nullptr;
    TextLabel* label = nullptr;
    ButtonPush* push = nullptr;
};

TEST_F(PushButtonTest, TakesItsStateAtCreation) {
    EXPECT_EQ(push->thisButton, push->gameObject().GetComponent<Button>());
    EXPECT_EQ(push->thisText, label);
    EXPECT_EQ(push->freeColor, kFree);
    EXPECT_FLOAT_EQ(push->y_unpressed, 6);
    EXPECT_FALSE(push->isPressed);
}

TEST_F(PushButtonTest, AClickPressesItAndAPressedButtonCannotBeClicked) {
    drive.Click(push->gameObject());
    EXPECT_TRUE(push->isPressed);
    EXPECT_FALSE(push->thisButton->interactable);
    // The press moves the content down by ten units, from 6 to -4, within 0.2 s. The colours are
    // checked only at 0.3 s in all.
    drive.Seconds(0.2f);
    EXPECT_EQ(push->content->anchoredPosition, (Vec2{0, -4}));
    drive.Seconds(0.1f);
    EXPECT_EQ(image->color, kPressed);
    EXPECT_EQ(label->color(), kPressedText);

    // ClickAction flips the state, so a click that got through to the pressed button would release
    // it and isPressed would turn false.
    drive.Click(push->gameObject());
    EXPECT_TRUE(push->isPressed);
}

TEST_F(PushButtonTest, TwoFlipsReturnToTheReleasedStateWithWhiteText) {
    // The flips call ClickAction directly because a pressed button is not interactable, and a
    // second pointer click could not release it.
    push->ClickAction();
    drive.Seconds(0.3f);
    push->ClickAction();
    drive.Seconds(0.3f);
    ExpectReleased();
}

TEST_F(PushButtonTest, TwoFlipsInOneFrameEndReleasedToo) {
    // The second flip comes before any frame has advanced the first one's tweens. The press must
    // not win afterwards and leave the content low or the colours pressed.
    push->ClickAction();
    push->ClickAction();
    drive.Seconds(0.35f);
    ExpectReleased();
}

class AnimationsTest : public numerate::testing::UiScene {
protected:
    void SetUp() override {
        Build([this](Scene& s) {
            s.CreateObject("Systems").AddComponent<Effects>();
            GameObject& o = s.CreateObject("Score");
            target = &o.rect();
            image = &o.AddComponent<Image>();
        });
    }
    // Steps frame by frame at a reckoned 60 frames a second (0.5 s gives 30 frames) and samples
    // the x scale after each. The scale at the call counts too, so the result is never below the
    // starting scale, nor the minimum above it.
    float MaxScaleOver(float seconds, float* minScale = nullptr) {
        float hi = target->localScale.x, lo = hi;
        for (int i = 0; i < static_cast<int>(std::ceil(seconds * 60)); ++i) {
            drive.Frames(1);
            hi = std::max(hi, target->localScale.x);
            lo = std::min(lo, target->localScale.x);
        }
        if (minScale) *minScale = lo;
        return hi;
    }
    RectTransform* target = nullptr;
    Image* image = nullptr;
};

TEST_F(AnimationsTest, PublishesItsInstanceAndForgetsItWithTheScene) {
    Effects* first = Effects::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, scene().FindComponent<Effects>());
    engine.LoadScene(0);
    drive.Frames(1);
    // The new instance is compared with the component found in the reloaded scene, not with
    // `first`, whose address may be handed out again.
    EXPECT_NE(Effects::instance, nullptr);
    EXPECT_EQ(Effects::instance, scene().FindComponent<Effects>());
}

TEST_F(AnimationsTest, PunchSwingsOutAndSpringsBackToOne) {
    Effects::instance->PunchScale(*target);
    float lo = 0;
    const float hi = MaxScaleOver(0.5f, &lo);
    // The peak is sampled once per frame and may fall between two samples, hence the loose lower
    // bound. The upper bound allows only for rounding above 1.15.
    EXPECT_GT(hi, 1.05f);
    EXPECT_LE(hi, 1.15f + 1e-4f);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(scene().tweens().IsTweening(target));
}

TEST_F(AnimationsTest, APunchDuringAnAppearStopsItAndStartsFromOne) {
    Effects::instance->FadeScaleAppear(*target);
    drive.Seconds(0.1f);
    // Makes sure the grow-in is still running, since otherwise the punch would have nothing to
    // interrupt.
    ASSERT_LT(target->localScale.x, 1.0f);
    Effects::instance->PunchScale(*target);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
    float lo = 0;
    MaxScaleOver(0.5f, &lo);
    // The stopped grow-in would pull the scale below 1 again.
    EXPECT_GE(lo, 1.0f - 1e-4f);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
}

TEST_F(AnimationsTest, APunchDuringAPunchStartsAgainFromOne) {
    Effects::instance->PunchScale(*target);
    drive.Seconds(0.1f);
    ASSERT_GT(target->localScale.x, 1.0f);
    Effects::instance->PunchScale(*target);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
    drive.Seconds(0.5f);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
}

TEST_F(AnimationsTest, AppearGrowsFromEightTenthsWithFlatDepth) {
    // The start at 2 shows that the grow-in sets its own first scale instead of growing from the
    // current one. Depth starts at 0 and has to end at 1 like the other axes.
    target->localScale = {2, 2, 2};
    Effects::instance->FadeScaleAppear(*target);
    EXPECT_EQ(target->localScale, (Vec3{0.8f, 0.8f, 0}));
    drive.Seconds(0.3f);
    EXPECT_EQ(target->localScale, (Vec3{1, 1, 1}));
}

TEST_F(AnimationsTest, ChangeColorTweensTheImage) {
    Effects::instance->ChangeColor(*image, kRed);
    // One frame in, the colour must not have arrived yet, which rules out a plain assignment.
    drive.Frames(1);
    EXPECT_NE(image->color, kRed);
    drive.Seconds(0.3f);
    EXPECT_EQ(image->color, kRed);
}

class GhostTextTest : public numerate::testing::UiScene {
protected:
    void BuildGhost(std::unique_ptr<Random> random = nullptr) {
        Build([this, &random](Scene& s) {
            // The random source is replaced before the component is added, so even its first draw
            // comes from the script. The builder refers to the parameter `random` and moves out of
            // it, so it may run only while BuildGhost does: tests here must not load the scene
            // again.
            if (random) s.SetRandom(std::move(random));
            GameObject& o = s.CreateObject("Ghost");
            o.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
            buffer = &o.AddComponent<PlainLabel>();
            GameObject& shown = s.CreateObject("Expression", &o);
            shown.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
            text = &shown.AddComponent<TextLabel>();
            ghost = &o.AddComponent<BackgroundExpressions>();
        });
    }
    PlainLabel* buffer = nullptr;
    TextLabel* text = nullptr;
    BackgroundExpressions* ghost = nullptr;
};

TEST_F(GhostTextTest, FindsItsLabels) {
    BuildGhost();
    EXPECT_EQ(ghost->PlainText, buffer);
    EXPECT_EQ(ghost->Text, text);
}

TEST_F(GhostTextTest, ExpressionsStayInTheirRangesAndTheScaleDriftsWithinBounds) {
    BuildGhost();
    backend.frameDelta = 0.05f;
    // std::regex matches byte by byte, and the multiplication and division signs take two bytes
    // each in UTF-8 (C3 97 and C3 B7). They therefore stand as alternatives, as a character class
    // would match only half a sign.
    const std::regex shape(R"(^(\d+)(\+|-|\xC3\x97|\xC3\xB7)(\d+) = \?$)");
    std::vector<std::string> seen;
    std::string last;
    int counts[4] = {};
    // Both start outside the expected 1 to 1.5, so the first sample replaces them.
    float lo = 10, hi = 0;
    while (seen.size() < 400) {
        drive.Frames(1);
        const float s = text->rect().localScale.x;
        lo = std::min(lo, s), hi = std::max(hi, s);
        ASSERT_EQ(text->rect().localScale.y, s);
        const std::string& t = text->text();
        // Counts an expression once, when it is typed out: "45+12 = " is skipped, "45+12 = ?" is
        // taken, and the same text on later frames is skipped again. The size test must come
        // before substr, because size() - 4 would wrap round on a shorter text and substr would
        // throw.
        if (t == last || t.size() < 4 || t.substr(t.size() - 4) != " = ?") continue;
        last = t;
        seen.push_back(t);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(t, m, shape)) << t;
        const int a = std::stoi(m[1]), b = std::stoi(m[3]);
        const std::string sign = m[2];
        if (sign == "+") {
            ++counts[0];
            EXPECT_TRUE(a >= 2 && a <= 99 && b >= 1 && b <= 99) << t;
        } else if (sign == "-") {
            ++counts[1];
            EXPECT_TRUE(a >= 2 && a <= 99 && b >= 1 && b <= a) << t;
        } else if (sign == "\u00D7") {
            ++counts[2];
            EXPECT_TRUE(a >= 2 && a <= 99 && b >= 1 && b <= 8) << t;
        } else {
            ++counts[3];
            // Division must come out whole with a quotient of at most 8, so the dividend is at
            // most 8 * 8 = 64.
            EXPECT_TRUE(a >= 1 && a <= 64 && b >= 1 && b <= 8 && a % b == 0 && a / b <= 8) << t;
        }
    }
    // With 400 expressions an even split gives about 100 of each kind, so more than 50 leaves room
    // for chance but catches a kind that is missing or rare.
    for (int c : counts) EXPECT_GT(c, 50);
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_GT(hi, 1.3f);
}

TEST_F(GhostTextTest, TypesInThenWaitsTwoSecondsBeforeTheNextExpression) {
    auto random = std::make_unique<ScriptedRandom>(7);
    // The scripted values are used up in the order the component draws them: kind, first number,
    // second number. An added or reordered draw in the component shifts all that follow.
    random->PushInts({1, 45, 12, 2, 7, 3});        // 45+12, then 7-3
    random->PushFloats({2.0f, 1.2f, 3.0f, 3.0f});  // typing time, scale, scale time, next typing
    BuildGhost(std::move(random));
    // Typing runs for 2 s; characters appear from the left.
    drive.Seconds(1.0f);
    const std::string half = text->text();
    EXPECT_FALSE(half.empty());
    EXPECT_LT(half.size(), std::string("45+12 = ?").size());
    EXPECT_EQ(std::string("45+12 = ?").substr(0, half.size()), half);
    drive.Seconds(1.0f);
    EXPECT_EQ(text->text(), "45+12 = ?");
    // Shown for 2 s, then the next expression starts typing.
    drive.Seconds(1.95f);
    EXPECT_EQ(text->text(), "45+12 = ?");
    EXPECT_FLOAT_EQ(text->rect().localScale.x, 1.2f);
    drive.Seconds(0.1f);
    EXPECT_NE(text->text(), "45+12 = ?");
    // The second typing time is 3 s, from 4 s to 7 s, and this brings the clock to 7.05 s.
    drive.Seconds(3.0f);
    EXPECT_EQ(text->text(), "7-3 = ?");
}

}  // namespace
