// The question and its answer slot in the real game view: one line, centred as a pair, both
// smaller together when a long problem would run off the canvas, and still while digits are
// typed into the slot.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/rect_transform.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"

namespace {

using numerate::platform::Rect;

class QuestionLineTest : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        // The game view as shown: active and at its full scale (hidden views are scaled out).
        Object("Canvas/Views/Game").SetActive(true);
        Object("Canvas/Views/Game").rect().localScale = {1, 1, 1};
        question = &Get<numerate::platform::TextLabel>("Canvas/Views/Game/Question");
        input = &Get<numerate::platform::TextLabel>("Canvas/Views/Game/Input");
    }
    void Show(const std::string& q, const std::string& slot) {
        question->SetText(q);
        input->SetText(slot);
        Frames(1);
    }
    // Left and right ends of the ink of both labels, canvas x.
    float InkLeft() { return Ink(*question).x; }
    float InkRight() {
        Rect r = Ink(*input);
        return r.x + r.w;
    }
    static Rect Ink(numerate::platform::LabelBase& label) {
        const Rect box = label.rect().CanvasRect();
        const auto& info = label.textInfo();
        const float w = info.preferredWidth;
        const bool right =
            label.horizontalAlignment() == numerate::platform::HorizontalAlignment::Right;
        return {right ? box.x + box.w - w : box.x, box.y, w, box.h};
    }
    numerate::platform::TextLabel* question = nullptr;
    numerate::platform::TextLabel* input = nullptr;
};

TEST_F(QuestionLineTest, AShortProblemKeepsTheFullSizeCentredAsAPair) {
    Show("7 + 5 = ", "??");
    EXPECT_EQ(question->fontSize(), 170.0f);
    EXPECT_EQ(input->fontSize(), 170.0f);
    EXPECT_NEAR((InkLeft() + InkRight()) / 2, 540.0f, 2.0f);
    EXPECT_LT(Ink(*question).x + Ink(*question).w, Ink(*input).x);  // the slot after the "="
}

TEST_F(QuestionLineTest, ALongProblemShrinksBothTogetherWithinTheMargins) {
    Show("999 + 999 = ", "????");
    EXPECT_LT(question->fontSize(), 170.0f);
    EXPECT_EQ(question->fontSize(), input->fontSize());
    EXPECT_GE(InkLeft(), 60.0f - 0.5f);
    EXPECT_LE(InkRight(), 1080.0f - 60.0f + 0.5f);
    EXPECT_EQ(question->textInfo().LineCount(), 1);
    // The next short problem takes the full size back.
    Show("2 + 2 = ", "?");
    EXPECT_EQ(question->fontSize(), 170.0f);
}

TEST_F(QuestionLineTest, TypingIntoTheSlotDoesNotMoveTheLine) {
    Show("12 + 30 = ", "??");
    const float x = question->rect().anchoredPosition.x;
    const float slot = input->rect().anchoredPosition.x;
    input->SetText("4?");
    Frames(1);
    input->SetText("42");
    Frames(1);
    EXPECT_EQ(question->rect().anchoredPosition.x, x);
    EXPECT_EQ(input->rect().anchoredPosition.x, slot);
}

}  // namespace
