// A timed game answered on the keypad: the game menu's choice, a whole game typed on the
// keyboard to its statistics, and the choice kept for the run but not beyond it.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::platform::Key;
using numerate::testing::DrillFixture;

namespace {

class TypedGame : public DrillFixture {
protected:
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }
    // Tabs until the focus ring stands on the named control (at most two laps).
    void TabTo(const std::string& name) {
        auto& focus = engine->canvas().focus();
        for (int i = 0; i < 40; ++i) {
            if (focus.ringShown() && focus.focused()->gameObject().name() == name) return;
            drive.Key(Key::Tab);
        }
        ADD_FAILURE() << "no " << name << " in the focus order";
    }
    bool KeypadChosen() {
        return Get<numerate::platform::Toggle>("Canvas/Views/MenuGame/AnswerStyle/Keypad").isOn();
    }
    // Types the answer on the keyboard's digit keys, right or with its last digit off by one.
    void Type(bool right) {
        std::string digits = std::to_string(gc().result_value);
        if (!right) digits.back() = static_cast<char>('0' + (digits.back() - '0' + 1) % 10);
        for (char c : digits)
            drive.Key(static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0')));
    }
};

TEST_F(TypedGame, AGameTypedOnTheKeyboardEndsInStatisticsThatCountEveryProblemTyped) {
    Open(View::MenuGame);
    EXPECT_FALSE(KeypadChosen());  // buttons by default, as always
    // Keys only: the focus ring to the keypad choice, Space takes it, Enter on the start button.
    TabTo("Keypad");
    drive.Key(Key::Space);
    ASSERT_TRUE(gc().typedGame);
    TabTo("Start");
    drive.Key(Key::Enter);
    Settle();
    ASSERT_TRUE(gc().isPlaying);
    ASSERT_TRUE(gc().IsTimedGame());
    EXPECT_TRUE(gc().isInput);
    EXPECT_TRUE(gc().DigInput->activeInHierarchy());
    EXPECT_FALSE(gc().Answers->activeInHierarchy());
    EXPECT_EQ(InputText(), std::string(std::to_string(gc().result_value).size(), '?'));

    int right = 0, wrong = 0, score = 0, level = 1;
    for (int i = 0; gc().isPlaying && i < 400; ++i) {
        Seconds(0.2f);  // slower than the game's too-quick rule
        if (!gc().isPlaying) break;
        const bool answerRight = i % 5 != 4;
        Type(answerRight);
        if (!gc().isPlaying) break;
        // Judged on its last digit, and the next problem at once, typed again.
        EXPECT_TRUE(gc().isInput);
        (answerRight ? right : wrong) += 1;
        if (answerRight) {
            score += 10 * level;
            EXPECT_EQ(gc().score, score);
            level = gc().currentLevel;
        }
    }
    Seconds(30);  // the rest of the bar runs out
    ASSERT_FALSE(gc().isPlaying);
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Statistics);
    float problems = 0, correct = 0;
    for (int id = 1; id <= 4; ++id) {
        problems += gc().TotalSums[id];
        correct += gc().CorrectSums[id];
    }
    EXPECT_EQ(correct, right);
    EXPECT_EQ(problems, right + wrong + 1);  // and the one left unanswered at the end
    EXPECT_EQ(gc().lg_sums->text().rfind(
                  std::to_string(right) + "/" + std::to_string(right + wrong + 1), 0),
              0u)
        << gc().lg_sums->text();
    EXPECT_GT(wrong, 0);
}

TEST_F(TypedGame, TheChoiceLastsForTheRunAndAfterARestart) {
    Open(View::MenuGame);
    Press("Canvas/Views/MenuGame/AnswerStyle/Keypad");
    StartGameFromMenu();
    EXPECT_TRUE(gc().isInput);
    // Back to the menu and into a new game: still typed; buttons again when chosen.
    Click("Canvas/Chrome/TopBar/BackSlot/Back");
    Click("Canvas/Overlays/QuitDialog/Card/Leave");
    Seconds(0.5f);
    EXPECT_TRUE(KeypadChosen());
    Click("Canvas/Views/MenuGame/Start");
    Settle();
    EXPECT_TRUE(gc().isInput);

    // A new start reads the choice back from the preferences.
    numerate::platform::SceneManager::LoadScene(0);
    Frames(1);
    Open(View::MenuGame);
    EXPECT_TRUE(KeypadChosen());
    StartGameFromMenu();
    EXPECT_TRUE(gc().isInput);
    Click("Canvas/Chrome/TopBar/BackSlot/Back");
    Click("Canvas/Overlays/QuitDialog/Card/Leave");
    Seconds(0.5f);
    Press("Canvas/Views/MenuGame/AnswerStyle/Buttons");
    numerate::platform::SceneManager::LoadScene(0);
    Frames(1);
    Open(View::MenuGame);
    EXPECT_FALSE(KeypadChosen());
    StartGameFromMenu();
    EXPECT_FALSE(gc().isInput);
    EXPECT_TRUE(gc().Answers->activeInHierarchy());
}

}  // namespace
