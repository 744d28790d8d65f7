// The back step around the drills in the real scene: the quit dialog, leaving a timed game
// (which stops it), ending a learn drill into its results, the way back from the results
// and the statistics, and the restart's history.
#include <gtest/gtest.h>

#include "core/view.h"
#include "engine/input.h"
#include "engine/selectable.h"
#include "persist/data_controller.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::ui::MenuController;

namespace {

constexpr const char* kBack = "Canvas/Chrome/TopBar/BackSlot/Back";
constexpr const char* kLeave = "Canvas/Overlays/QuitDialog/Card/Leave";
constexpr const char* kStay = "Canvas/Overlays/QuitDialog/Card/Stay";
constexpr const char* kReviewLine = "Rate is not ready";

class DrillNavigation : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        menus = MenuController::Instance();
        ASSERT_NE(menus, nullptr);
        Settle();
    }
    void Settle() {
        Frames(1);
        while (menus->inTransit) Frames(1);
    }
    void Press(const char* path) {
        Click(path);
        Settle();
    }
    void StartTimedGame() {
        Press("Canvas/Views/MenuMain/TimedGame");
        Press("Canvas/Views/MenuGame/Start");
        ASSERT_EQ(menus->currentView, View::Game);
        ASSERT_TRUE(game().isPlaying);
        ASSERT_TRUE(game().IsTimedGame());
    }
    void StartLearnDrill() {
        Press("Canvas/Views/MenuMain/Learn");
        Press("Canvas/Views/MenuLearn/Start");
        ASSERT_EQ(menus->currentView, View::Game);
        ASSERT_TRUE(game().isPlaying);
        ASSERT_FALSE(game().IsTimedGame());
    }
    size_t ReviewRequests() const {
        size_t n = 0;
        for (const auto& line : log.lines()) n += line.text.rfind(kReviewLine, 0) == 0;
        return n;
    }
    bool DialogShown() { return menus->QuitDialog->activeSelf(); }
    GameController& game() { return *GameController::instance; }
    std::vector<View> History() const { return menus->ViewHistory; }

    MenuController* menus = nullptr;
};

TEST_F(DrillNavigation, TheFirstBackInATimedGameOnlyAsksAndStayCarriesOn) {
    StartTimedGame();
    Press(kBack);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(menus->currentView, View::Game);
    EXPECT_TRUE(game().isPlaying);
    Press(kStay);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(menus->currentView, View::Game);
    EXPECT_TRUE(game().isPlaying);
}

TEST_F(DrillNavigation, LeavingATimedGameStopsItAndGoesBackToItsMenu) {
    StartTimedGame();
    Press(kBack);
    log.Clear();
    Press(kLeave);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(game().isPlaying);
    EXPECT_EQ(menus->currentView, View::MenuGame);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuGame}));
    EXPECT_EQ(ReviewRequests(), 1u);
    // The stopped game never runs out behind the menu: nothing is counted or shown.
    const size_t sounds = backend.sounds.size();
    Seconds(12);
    EXPECT_EQ(menus->currentView, View::MenuGame);
    EXPECT_EQ(numerate::persist::DataController::Instance()->games_played, 0);
    EXPECT_EQ(backend.sounds.size(), sounds);
}

// The back key asks like the button; on the open dialog it answers "Stay", and the drill
// goes on. Leaving takes the dialog's own button.
TEST_F(DrillNavigation, TheBackKeyAsksInTheGameViewAndAnswersTheDialogWithStay) {
    StartTimedGame();
    drive.Key(numerate::platform::Key::Escape);
    Settle();
    EXPECT_TRUE(DialogShown());
    drive.Key(numerate::platform::Key::Escape);
    Settle();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(game().isPlaying);
    EXPECT_EQ(menus->currentView, View::Game);
    drive.Key(numerate::platform::Key::Escape);
    Settle();
    EXPECT_TRUE(DialogShown());
    Press(kLeave);
    EXPECT_FALSE(game().isPlaying);
    EXPECT_EQ(menus->currentView, View::MenuGame);
}

TEST_F(DrillNavigation, ATimedGameGivesTheTypicalHistoryAndBackSkipsTheGame) {
    StartTimedGame();
    Seconds(10.5f);
    Settle();
    EXPECT_EQ(menus->currentView, View::Statistics);
    EXPECT_EQ(History(),
              (std::vector<View>{View::MenuMain, View::MenuGame, View::Game, View::Statistics}));
    log.Clear();
    Press(kBack);
    EXPECT_EQ(menus->currentView, View::MenuGame);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuGame}));
    EXPECT_EQ(ReviewRequests(), 2u);  // once per pass: the pass over Game asks again
}

TEST_F(DrillNavigation, LeavingALearnDrillEndsItIntoItsResults) {
    StartLearnDrill();
    Press(kBack);
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(game().isPlaying);
    log.Clear();
    Press(kLeave);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(game().isPlaying);
    EXPECT_EQ(menus->currentView, View::Results);
    EXPECT_EQ(ReviewRequests(), 0u);
    EXPECT_EQ(History(),
              (std::vector<View>{View::MenuMain, View::MenuLearn, View::Game, View::Results}));
}

TEST_F(DrillNavigation, BackFromTheResultsReturnsToTheLearnMenuAskingForAReviewTwice) {
    StartLearnDrill();
    Press(kBack);
    Press(kLeave);
    ASSERT_EQ(menus->currentView, View::Results);
    log.Clear();
    Press(kBack);
    EXPECT_EQ(menus->currentView, View::MenuLearn);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuLearn}));
    EXPECT_EQ(ReviewRequests(), 2u);
}

TEST_F(DrillNavigation, ARestartReadsAsOneStartFromTheMenu) {
    StartLearnDrill();
    Press(kBack);
    Press(kLeave);
    ASSERT_EQ(menus->currentView, View::Results);
    Press("Canvas/Views/Results/Restart");
    EXPECT_EQ(menus->currentView, View::Game);
    EXPECT_TRUE(game().isPlaying);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuLearn, View::Game}));
}

TEST_F(DrillNavigation, StatisticsFromTheMainMenuOfferNoRestartBeforeATimedGame) {
    Press("Canvas/Views/MenuMain/Statistics");
    ASSERT_EQ(menus->currentView, View::Statistics);
    EXPECT_FALSE(Object("Canvas/Views/Statisctics/Restart").activeInHierarchy());
    // A learn drill is no timed game to play again.
    Press(kBack);
    StartLearnDrill();
    Press(kBack);
    Press(kLeave);
    Press(kBack);
    Press(kBack);
    ASSERT_EQ(menus->currentView, View::MenuMain);
    Press("Canvas/Views/MenuMain/Statistics");
    EXPECT_FALSE(Object("Canvas/Views/Statisctics/Restart").activeInHierarchy());
}

// Once a timed game has run, "Play again" on the statistics view opened from the main menu
// plays a timed game, also when a learn drill ran since, and the way back leads home.
TEST_F(DrillNavigation,
       PlayAgainFromStatisticsOpenedFromTheMainMenuPlaysATimedGameAndBackLeadsHome) {
    StartTimedGame();
    Press(kBack);
    Press(kLeave);
    Press(kBack);
    StartLearnDrill();
    Press(kBack);
    Press(kLeave);
    Press(kBack);
    Press(kBack);
    ASSERT_EQ(menus->currentView, View::MenuMain);
    Press("Canvas/Views/MenuMain/Statistics");
    ASSERT_TRUE(Object("Canvas/Views/Statisctics/Restart").activeInHierarchy());
    Press("Canvas/Views/Statisctics/Restart");
    EXPECT_EQ(menus->currentView, View::Game);
    EXPECT_TRUE(game().isPlaying);
    EXPECT_TRUE(game().IsTimedGame());
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::Game}));
    Press(kBack);
    Press(kLeave);
    EXPECT_EQ(menus->currentView, View::MenuMain);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
}

// "Play again" plays the timed game last played, with its operations, range and input
// choice, though a learn drill and the game menu have changed the switches since; the menus
// still show what the player set last.
TEST_F(DrillNavigation, PlayAgainKeepsTheLastGamesChoicesAndLeavesTheMenusAsSet) {
    auto& gc = game();
    int32_t startedRange = -1;
    gc.onDrillStarted.AddListener(
        [&startedRange](const numerate::core::DrillStarted& e) { startedRange = e.rangeLevel; });
    // The game: addition and subtraction, on the buttons, at the range the learn menu shows.
    Press("Canvas/Views/MenuMain/TimedGame");
    Press("Canvas/Views/MenuGame/Operations/Multiplication");
    Press("Canvas/Views/MenuGame/Operations/Division");
    const int32_t gameRange = gc.currentRangeLevel;
    Press("Canvas/Views/MenuGame/Start");
    ASSERT_TRUE(gc.isPlaying);
    ASSERT_EQ(gc.available_operations, (std::vector<int32_t>{1, 2}));
    Press(kBack);
    Press(kLeave);
    Press(kBack);
    // A learn drill of multiplication alone at another range, then the keypad chosen for games.
    Press("Canvas/Views/MenuMain/Learn");
    Press("Canvas/Views/MenuLearn/Operations/Addition");
    Press("Canvas/Views/MenuLearn/Operations/Substraction");
    Press("Canvas/Views/MenuLearn/Operations/Multiplication");
    const int32_t otherRange = gameRange == 0 ? 1 : 0;
    Press(("Canvas/Views/MenuLearn/Range/Level" + std::to_string(otherRange)).c_str());
    ASSERT_EQ(gc.currentRangeLevel, otherRange);
    Press("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc.available_operations, std::vector<int32_t>{3});
    Press(kBack);
    Press(kLeave);
    Press(kBack);
    Press(kBack);
    Press("Canvas/Views/MenuMain/TimedGame");
    Press("Canvas/Views/MenuGame/AnswerStyle/Keypad");
    ASSERT_TRUE(gc.typedGame);
    Press(kBack);
    ASSERT_EQ(menus->currentView, View::MenuMain);

    Press("Canvas/Views/MenuMain/Statistics");
    Press("Canvas/Views/Statisctics/Restart");
    ASSERT_TRUE(gc.isPlaying);
    ASSERT_TRUE(gc.IsTimedGame());
    EXPECT_EQ(gc.available_operations, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(startedRange, gameRange);
    EXPECT_TRUE(gc.Answers->activeInHierarchy());
    EXPECT_FALSE(gc.DigInput->activeInHierarchy());
    for (int i = 0; i < 20 && gc.isPlaying; ++i) {
        EXPECT_TRUE(gc.currentOperationID == 1 || gc.currentOperationID == 2)
            << gc.currentOperationID;
        EXPECT_FALSE(gc.isInput);
        gc.Generate();
    }
    // The menus show the player's last settings, untouched by the restart.
    std::vector<bool> enabled;
    for (const auto& op : gc.Operations) enabled.push_back(op.enabled);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(gc.currentRangeLevel, otherRange);
    EXPECT_TRUE(gc.typedGame);
    EXPECT_TRUE(Get<numerate::platform::Toggle>("Canvas/Views/MenuGame/AnswerStyle/Keypad").isOn());
    // A game started from the menu takes the menus' choices again.
    Press(kBack);
    Press(kLeave);
    Press("Canvas/Views/MenuMain/TimedGame");
    Press("Canvas/Views/MenuGame/Start");
    EXPECT_EQ(gc.available_operations, std::vector<int32_t>{3});
    EXPECT_TRUE(gc.DigInput->activeInHierarchy());
}

// The restart forgets its own view and the game it came from, and only those.
TEST_F(DrillNavigation, TheRestartForgetsItsViewAndTheGameBeforeIt) {
    struct Case {
        std::vector<View> before, after;
    };
    const Case cases[] = {
        {{View::MenuMain, View::MenuGame, View::Game, View::Statistics},
         {View::MenuMain, View::MenuGame}},
        {{View::MenuMain, View::MenuLearn, View::Game, View::Results},
         {View::MenuMain, View::MenuLearn}},
        {{View::MenuMain, View::Statistics}, {View::MenuMain}},
        {{View::MenuMain, View::Game}, {View::MenuMain}},
    };
    for (const Case& c : cases) {
        menus->ViewHistory = c.before;
        menus->RestartButton();
        EXPECT_EQ(History(), c.after);
    }
}

// A history that has lost its way (nothing to step back to) still leads Back to the main menu.
TEST_F(DrillNavigation, BackWithNothingToStepBackToGoesToTheMainMenu) {
    Press("Canvas/Views/MenuMain/Multitable");
    menus->ViewHistory = {View::Multitable};
    Press(kBack);
    EXPECT_EQ(menus->currentView, View::MenuMain);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
    // On the main menu itself there is nowhere further to go.
    Press(kBack);
    EXPECT_EQ(menus->currentView, View::MenuMain);
}

}  // namespace
