// The effects of a drill as the backend's recorder hears them, and the developer action that
// ends a drill, in the real scene.
#include "persist/data_controller.h"
#include "services/debug_controller.h"
#include "services/service.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::persist::DataController;

namespace {

// A test notes the length of backend.sounds just before the act it checks, and the helpers read
// from that index on, so the sounds of menus and earlier answers stay out of the comparison.
class DrillSounds : public numerate::testing::DrillFixture {
protected:
    // Effects played since `from`, ticks left out.
    std::vector<std::string> Since(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < backend.sounds.size(); ++i)
            if (backend.sounds[i].clip != "tick") out.push_back(backend.sounds[i].clip);
        return out;
    }
    // Frames of the effects played since `from`, ticks left out.
    std::vector<uint64_t> FramesSince(size_t from) {
        // The same filter as in Since, so entry i here is the frame of entry i there.
        std::vector<uint64_t> out;
        for (size_t i = from; i < backend.sounds.size(); ++i)
            if (backend.sounds[i].clip != "tick") out.push_back(backend.sounds[i].frame);
        return out;
    }
    void RightAnswer() {
        Seconds(0.2f);  // answers closer than a tenth of a second to the last check count wrong
        PressAnswer(RightButton());
    }
    // Gives no answers and lets the game run out. isPlaying is looked at every ten frames, so up
    // to nine more may pass after the end.
    void EndGame() {
        while (gc().isPlaying) Frames(10);
    }
};

TEST_F(DrillSounds, ALevelUpInAGameStartsBeforeTheRightAnswerInTheSameFrame) {
    StartGameFromMenu();
    for (int i = 0; i < 4; ++i) RightAnswer();
    // The pause of RightAnswer, made here by hand so that the mark falls between it and the fifth
    // answer, the one that reaches level 2.
    Seconds(0.2f);
    const size_t from = backend.sounds.size();
    Click("Canvas/Views/Game/Answers/Answer" + std::to_string(RightButton()) + "/Label");
    ASSERT_EQ(gc().currentLevel, 2);
    EXPECT_EQ(Since(from), (std::vector<std::string>{"levelUp", "correct"}));
    const auto frames = FramesSince(from);
    // Checked before the indexing below, which needs both entries.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);  // one-shots overlap
}

TEST_F(DrillSounds, AWrongAnswerPlaysOnlyTheWrongEffectAndAnswerButtonsDoNotClick) {
    StartGameFromMenu();
    Seconds(0.2f);
    const size_t from = backend.sounds.size();
    Click("Canvas/Views/Game/Answers/Answer" + std::to_string(WrongButton()) + "/Label");
    // The whole list is compared, so a "button" click from the answer button would fail this too.
    EXPECT_EQ(Since(from), std::vector<std::string>{"wrong"});
}

TEST_F(DrillSounds, ALearnDrillPlaysOnlyTheRightAnswerEffectEvenPastFiveRightAnswers) {
    Open(View::MenuLearn);
    Press("Canvas/Views/MenuLearn/InputMode/Test");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    const size_t from = backend.sounds.size();
    // Six answers go one past the fifth, which brings "levelUp" in a game; here the list must hold
    // six "correct" and nothing else.
    for (int i = 0; i < 6; ++i) {
        PressAnswer(RightButton());
        Seconds(0.6f);
    }
    EXPECT_EQ(Since(from), std::vector<std::string>(6, "correct"));
}

TEST_F(DrillSounds, AScoreThatOnlyEqualsTheStoredBestPlaysTheBestScoreEffectFirst) {
    DataController::Instance()->best_score = 20;
    DataController::Instance()->Save();
    StartGameFromMenu();
    RightAnswer();
    RightAnswer();
    // Makes sure that the case is a tie: two right answers bring the score to exactly the stored
    // 20.
    ASSERT_EQ(gc().score, 20);
    const size_t from = backend.sounds.size();
    EndGame();
    EXPECT_EQ(Since(from), (std::vector<std::string>{"bestScore", "gameover"}));
    const auto frames = FramesSince(from);
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(DrillSounds, AScoreBelowTheStoredBestPlaysOnlyTheGameOverEffect) {
    DataController::Instance()->best_score = 20;
    DataController::Instance()->Save();
    StartGameFromMenu();
    // One right answer, where the tie above takes two, so the score stays under 20.
    RightAnswer();
    const size_t from = backend.sounds.size();
    EndGame();
    EXPECT_EQ(Since(from), std::vector<std::string>{"gameover"});
}

TEST_F(DrillSounds, TheOverlaysEndDrillButtonEndsARunningGame) {
    numerate::services::Service::Instance()->SetTesterModeActive(true);
    StartGameFromMenu();
    ASSERT_TRUE(gc().isPlaying);
    Click("Canvas/Overlays/Debug/DebugCanvas/Tools");
    // Taken after the click on Tools, so only what FireComplete sets off is compared.
    const size_t from = backend.sounds.size();
    Click("Canvas/Overlays/Debug/DebugCanvas/PanelButtons/FireComplete");
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(DataController::Instance()->games_played, 1);
    // The end of a game whose 0 equals the stored best of 0, and the button's click.
    EXPECT_EQ(Since(from), (std::vector<std::string>{"bestScore", "gameover", "button"}));
    Seconds(1);
    EXPECT_EQ(numerate::ui::MenuController::Instance()->currentView, View::Statistics);
}

TEST_F(DrillSounds, EndDrillWithoutADrillRunningStillCallsTheEnd) {
    Settle();
    // Called on the controller directly, with no game started. The end then leads to Results, not
    // to Statistics as after the running game above.
    numerate::services::DebugController::Instance()->D_FireComplete();
    Seconds(1);
    EXPECT_EQ(numerate::ui::MenuController::Instance()->currentView, View::Results);
}

}  // namespace
