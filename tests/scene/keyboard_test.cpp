// Keyboard play on the real scene: Enter starts the drill of the menu shown, digits type or
// pick answers, Backspace deletes a digit, Escape is the back button; each only while its
// control is on screen and takes presses.
#include <algorithm>

#include "drill/game_controller.h"
#include "platform/log.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

using namespace numerate;
using numerate::testing::SceneFixture;
using platform::Key;

class KeyboardPlay : public SceneFixture {
protected:
    void Settle() {
        while (ui::MenuController::Instance()->inTransit) Frames(1);
    }
    void Open(core::View v) {
        Settle();
        ui::MenuController::Instance()->OpenView(v, false);
        Settle();
    }
    void Key(platform::Key k) { drive.Key(k); }
    drill::GameController& gc() { return *drill::GameController::instance; }
};

TEST_F(KeyboardPlay, EveryBindingFindsItsControl) {
    StartScene();
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const platform::LogLine& l) { return l.text.rfind("Keyboard:", 0) == 0; }),
              0);
}

TEST_F(KeyboardPlay, EnterStartsTheShownMenusDrillAndDigitsPickAnswerButtons) {
    StartScene();
    Key(Key::Enter);  // main menu: no start button on screen
    EXPECT_FALSE(gc().isPlaying);
    Open(core::View::MenuGame);
    Key(Key::Enter);
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_TRUE(gc().gameMode);
    Settle();
    const float before = gc().TotalSums.add + gc().TotalSums.sub + gc().TotalSums.mult + gc().TotalSums.div;
    Seconds(0.5f);
    Key(Key::Digit1);  // the first answer button: the answer is checked and a new problem drawn
    const float after = gc().TotalSums.add + gc().TotalSums.sub + gc().TotalSums.mult + gc().TotalSums.div;
    EXPECT_GT(after, before);
}

TEST_F(KeyboardPlay, TypedAnswersAndBackspaceInALearnDrillAndEscapeAsksToQuit) {
    StartScene();
    Open(core::View::MenuLearn);
    gc().ToggleManual(true);  // every problem typed
    Key(Key::Enter);
    ASSERT_TRUE(gc().isPlaying);
    Settle();
    ASSERT_TRUE(gc().isInput);
    Key(Key::Digit9);
    if (gc().answerDigitsCount > 1) {
        EXPECT_EQ(gc().digsInputed, 1);
        Key(Key::Backspace);
        EXPECT_EQ(gc().digsInputed, 0);
    }
    auto& back = Get<platform::Button>("Canvas/Chrome/TopBar/BackSlot/Back");
    EXPECT_TRUE(back.IsInteractable()) << ui::MenuController::Instance()->inTransit;
    Key(Key::Escape);
    EXPECT_TRUE(ui::MenuController::Instance()->QuitDialog->activeSelf());
    Key(Key::Escape);  // the second back step ends the learn drill
    EXPECT_FALSE(gc().isPlaying);
}
