// Answer entry details: the button index guard, the keypad outside typed problems, the
// input style choice by mode.
#include <gtest/gtest.h>

#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::testing::DrillFixture;

namespace {

class AnswerEntry : public DrillFixture {};

TEST_F(AnswerEntry, ButtonIndexOutsideTheOptionsIsIgnored) {
    StartGameFromMenu();
    // The list grows by one with each problem asked, so an unchanged size means neither press was
    // taken as an answer. Valid indices are 0 to 3, and the two calls try the first value past
    // each end.
    const auto asked = gc().previousExpressions.size();
    gc().AnswerButtonAction(4);
    gc().AnswerButtonAction(-1);
    EXPECT_EQ(gc().previousExpressions.size(), asked);
    EXPECT_EQ(gc().score, 0);
}

TEST_F(AnswerEntry, GameAnswerButtonShowsTheNextProblemBeforeThePressReturns) {
    StartGameFromMenu();
    Seconds(0.2f);
    PressAnswer(RightButton());
    // The opening problem and its successor make two. No frame is stepped after the press, so the
    // next problem must have been set up within the press itself.
    EXPECT_EQ(gc().previousExpressions.size(), 2u);
    EXPECT_EQ(gc().inputTxt->text(), "?");
}

TEST_F(AnswerEntry, KeypadDoesNothingWithoutATypedProblem) {
    // Tried twice: first with no drill started, then in a game answered by buttons. Neither may
    // count a digit.
    gc().InputAnswerDigit(3);
    gc().InputBackspace();
    EXPECT_EQ(gc().digitsTyped, 0);
    StartGameFromMenu();
    gc().InputAnswerDigit(3);
    EXPECT_EQ(gc().digitsTyped, 0);
    EXPECT_EQ(gc().score, 0);
}

TEST_F(AnswerEntry, InputStyleFollowsTheModeAndTheTableDrillDraws) {
    gc().inputMode = GameController::InputMode::Manual;
    gc().StartLearn(false);
    EXPECT_TRUE(gc().isInput);
    gc().inputMode = GameController::InputMode::Test;
    gc().StartLearn(false);
    EXPECT_FALSE(gc().isInput);
    EXPECT_EQ(gc().inputTxt->text(), "?");
    gc().inputMode = GameController::InputMode::Random;
    // Operation, left, right, then the style draw: above 0.5 types.
    random->PushInts({0, 20, 30});
    // The fakes hand out queued values in order, so these must be queued before StartLearn draws
    // them.
    random->PushFloats({0.75f});
    gc().StartLearn(false);
    EXPECT_TRUE(gc().isInput);
    EXPECT_EQ(gc().inputTxt->text(), std::string(std::to_string(gc().result_value).size(), '?'));
    // Exactly 0.5 is not above the threshold and so gives buttons. Manual mode alone would have
    // given typing, which makes the false below proof that the draw decided.
    random->PushFloats({0.5f});
    gc().inputMode = GameController::InputMode::Manual;
    gc().StartLearn(true);  // the table drill draws whatever the mode
    EXPECT_FALSE(gc().isInput);
}

}  // namespace

namespace {

class KeyboardEntry : public DrillFixture {};

TEST_F(KeyboardEntry, EnterStartsTheMenusDrillAndDigitKeysPressTheShownControls) {
    Open(View::MenuLearn);
    gc().inputMode = GameController::InputMode::Manual;
    random->PushInts({0, 5, 7});
    // Only the first operation stays enabled, so the queued draws make the problem 5 + 7 and the
    // expected answer 12, two digits long.
    gc().Operations[1].enabled = gc().Operations[2].enabled = gc().Operations[3].enabled = false;
    drive.Key(numerate::platform::Key::Enter);
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_FALSE(gc().IsTimedGame());
    Settle();
    // A single digit leaves the two-digit answer incomplete, so the wrong 4 can still be erased
    // before anything is checked.
    drive.Key(numerate::platform::Key::Digit4);
    EXPECT_EQ(InputText(), "4?");
    drive.Key(numerate::platform::Key::Backspace);
    EXPECT_EQ(InputText(), "??");
    drive.Key(numerate::platform::Key::Digit1);
    drive.Key(numerate::platform::Key::Digit2);
    // The second digit completes the answer with no Enter; the wait outlasts the half-second pause
    // of a learn drill's check.
    Seconds(0.6f);
    EXPECT_EQ(gc().correctAnswers, 1);

    gc().QuitGame();
    Open(View::MenuGame);
    drive.Key(numerate::platform::Key::Enter);
    ASSERT_TRUE(gc().IsTimedGame());
    Settle();
    Seconds(0.2f);
    const int right = RightButton();
    // Maps button 0 to Digit1 and button 3 to Digit4, which relies on the digit keys being
    // consecutive in the enum.
    drive.Key(static_cast<numerate::platform::Key>(
        static_cast<int>(numerate::platform::Key::Digit1) + right));
    EXPECT_EQ(gc().score, 10);
}

}  // namespace
