// Timed games from the game menu to the statistics view, driven by the scene's own buttons
// and the headless clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persist/data_controller.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::persist::DataController;
using numerate::testing::DrillFixture;

namespace {

class GameScenario : public DrillFixture {
protected:
    float Bar() { return gc().slider->value(); }
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }
    // Names of the sounds played since `from`, ticks left out.
    std::vector<std::string> SoundsSince(size_t from) {
        std::vector<std::string> out;
        auto names = backend.SoundNames();
        for (size_t i = from; i < names.size(); ++i)
            if (names[i] != "tick") out.push_back(names[i]);
        return out;
    }
    // Waits long enough that the next right answer is not judged too quick.
    void Pause() { Seconds(0.2f); }
};

TEST_F(GameScenario, WithoutAnswersEndsTenSecondsAfterItsStartWithBestScoreThenGameOverSounds) {
    Open(View::MenuGame);
    Click("Canvas/Views/MenuGame/Start");  // the start frame drains its own 1/60 s
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_TRUE(gc().IsTimedGame());
    EXPECT_NEAR(Bar(), 1.0f, 0.002f);
    EXPECT_TRUE(gc().ScoreBlock->activeSelf());
    EXPECT_FALSE(gc().Counter->activeSelf());
    EXPECT_FALSE(gc().isInput);
    EXPECT_TRUE(gc().Answers->activeSelf());
    const size_t soundsBefore = backend.sounds.size();

    Seconds(9.88f);
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_NEAR(Bar(), 0.01f, 0.002f);
    Seconds(0.2f);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(DataController::Instance()->games_played, 1);
    // Score 0 equals the stored best of 0: the best-score sound comes before the game-over sound.
    EXPECT_EQ(SoundsSince(soundsBefore), (std::vector<std::string>{"bestScore", "gameover"}));
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Statistics);
}

TEST_F(GameScenario, TicksComeAboutEveryBarValuePlusSixHundredthsOfASecond) {
    Open(View::MenuGame);
    Click("Canvas/Views/MenuGame/Start");
    const size_t from = backend.sounds.size();
    Seconds(3.0f);
    int ticks = 0;
    for (size_t i = from; i < backend.sounds.size(); ++i) ticks += backend.sounds[i].clip == "tick";
    // The timer carries 1.0 over from creation: a tick at once, then about 1 s apart.
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);
}

TEST_F(GameScenario, TickFramesFollowTheDrainingBarPlusSixHundredthsOfASecond) {
    Open(View::MenuGame);
    Click("Canvas/Views/MenuGame/Start");
    const size_t from = backend.sounds.size();
    Seconds(5.0f);
    std::vector<uint64_t> frames;
    for (size_t i = from; i < backend.sounds.size(); ++i)
        if (backend.sounds[i].clip == "tick") frames.push_back(backend.sounds[i].frame);
    ASSERT_FALSE(frames.empty());
    std::vector<uint64_t> gaps;
    for (size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
    // Without answers the bar drains 1/600 a frame from 1 (the start frame drains its own).
    // n frames after a tick the next comes once n/60 > bar + 0.06: with the bar at
    // 1 - (k + n)/600, k frames into the game, that is 11n > 636 - k. The first tick comes
    // on the start frame (k = 1), so n = 58; then k = 59 gives 53, k = 112 gives 48, and so on.
    EXPECT_EQ(gaps, (std::vector<uint64_t>{58, 53, 48, 44, 40, 36}));
    EXPECT_EQ(backend.sounds[from].clip, "tick");  // the first sound of the game
}

TEST_F(GameScenario, FifthRightAnswerReachesLevelTwoThenEachRightAnswerAddsTwenty) {
    StartGameFromMenu();
    for (int i = 1; i <= 4; ++i) {
        Pause();
        PressAnswer(RightButton());
        EXPECT_EQ(gc().score, 10 * i);
        EXPECT_EQ(gc().currentLevel, 1);
    }
    // A right answer with a nearly full bar leaves it within its range.
    EXPECT_LE(Bar(), 1.0f);
    Pause();
    const size_t from = backend.sounds.size();
    PressAnswer(RightButton());
    EXPECT_EQ(gc().score, 50);
    EXPECT_EQ(gc().currentLevel, 2);
    EXPECT_EQ(gc().levelTxt->text(), "2");
    EXPECT_EQ(gc().scoreTxt->text(), "50");
    // The level-up sound plays before the right-answer sound of the same answer.
    EXPECT_EQ(SoundsSince(from), (std::vector<std::string>{"levelUp", "correct"}));
    Pause();
    PressAnswer(RightButton());
    EXPECT_EQ(gc().score, 70);
}

TEST_F(GameScenario,
       RightAnswerWithinATenthOfASecondOfTheLastCheckCountsWrongButAddsToCorrectSums) {
    StartGameFromMenu();
    Pause();
    PressAnswer(RightButton());
    ASSERT_EQ(gc().score, 10);
    Seconds(0.1f);
    const int op = gc().currentOperationID;
    const float correctBefore = gc().CorrectSums[op];
    const float barBefore = Bar();
    const size_t from = backend.sounds.size();
    PressAnswer(RightButton());
    EXPECT_EQ(gc().score, 10);
    EXPECT_NEAR(Bar(), barBefore - 0.075f, 1e-5f);
    EXPECT_EQ(SoundsSince(from), (std::vector<std::string>{"wrong"}));
    EXPECT_FLOAT_EQ(gc().CorrectSums[op], correctBefore + 1);
}

TEST_F(GameScenario, WrongAnswerCutsTheBarAndAnEmptyBarEndsTheGameNextFrame) {
    StartGameFromMenu();
    Seconds(9.0f);  // about 0.07 left, after the 0.3 s of the view's transition
    ASSERT_LT(Bar(), 0.075f);
    PressAnswer(WrongButton());
    EXPECT_LE(Bar(), 0.0f);
    EXPECT_TRUE(gc().isPlaying);
    Frames(1);
    EXPECT_FALSE(gc().isPlaying);
}

// The game's records start before its first problem is drawn, so that problem counts in them
// like every other: a game never shows more right answers than problems.
TEST_F(GameScenario, FirstProblemIsCountedInTheGamesOwnRecords) {
    StartGameFromMenu();
    auto sum = [](const numerate::core::StatisticUnit& u) {
        return u.add + u.sub + u.mult + u.div;
    };
    EXPECT_EQ(sum(gc().TotalSums), 1.0f);  // the first problem
    Pause();
    PressAnswer(RightButton());
    EXPECT_EQ(sum(gc().TotalSums), 2.0f);  // and the one now on screen
    EXPECT_EQ(sum(gc().CorrectSums), 1.0f);
    EXPECT_GT(sum(gc().TotalAnswerTime), 0.15f);
}

TEST_F(GameScenario, GameOverAgainAfterTheEndShowsTheEndButCountsAndFoldsNothingTwice) {
    StartGameFromMenu();
    Pause();
    PressAnswer(RightButton());
    Seconds(12);
    ASSERT_FALSE(gc().isPlaying);
    DataController& store = *DataController::Instance();
    ASSERT_EQ(store.games_played, 1);
    // The first game's records are the fresh store's totals, and the best score is raised.
    EXPECT_EQ(*store.TotalSums, gc().TotalSums);
    EXPECT_EQ(*store.CorrectSums, gc().CorrectSums);
    EXPECT_EQ(store.best_score, 10);
    const numerate::core::StatisticUnit sums = *store.TotalSums;
    const numerate::core::StatisticUnit times = *store.TotalAnswerTime;
    const numerate::core::StatisticUnit lastTimes = gc().TotalAnswerTime;
    const size_t from = backend.sounds.size();

    Open(View::MenuMain);
    gc().GameOver();
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Statistics);
    EXPECT_EQ(store.games_played, 1);
    EXPECT_EQ(*store.TotalSums, sums);
    EXPECT_EQ(*store.TotalAnswerTime, times);
    EXPECT_EQ(gc().TotalAnswerTime, lastTimes);
    EXPECT_TRUE(SoundsSince(from).empty());
}

TEST_F(GameScenario, GameOverBeforeAnyDrillShowsAnEmptyResultsView) {
    Settle();  // the main menu's opening
    gc().GameOver();
    Seconds(0.5f);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(menus().currentView, View::Results);
    for (auto* label : gc().LearnResultsTxts) EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_TRUE(gc().LearnResults.empty());
}

TEST_F(GameScenario, QuitGameStopsTheClockAndLeavesScoreAsItWas) {
    StartGameFromMenu();
    Pause();
    PressAnswer(RightButton());
    gc().QuitGame();
    const float bar = Bar();
    Seconds(15);
    EXPECT_FLOAT_EQ(Bar(), bar);
    EXPECT_EQ(gc().score, 10);
    EXPECT_EQ(DataController::Instance()->games_played, 0);
    // A check started afterwards does nothing.
    PressAnswer(RightButton());
    EXPECT_EQ(gc().score, 10);
}

TEST_F(GameScenario, RestartFromTheStatisticsStartsAFreshGame) {
    StartGameFromMenu();
    Pause();
    PressAnswer(RightButton());
    Seconds(12);
    ASSERT_FALSE(gc().isPlaying);
    gc().Restart();
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_TRUE(gc().IsTimedGame());
    EXPECT_EQ(gc().score, 0);
    EXPECT_EQ(gc().scoreTxt->text(), "0");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(gc().currentLevel, 1);
    EXPECT_EQ(gc().previousExpressions.size(), 1u);
}

}  // namespace

namespace {

// A right answer in a game adds the level's refill to the bar as one amount: 0.17 at level
// 1, 0.007 less for every level above, with no floor (past level 25 it takes time away).
struct RefillCase {
    int level;
    float barBefore;
    float refill;
};

class GameRefill : public GameScenario, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(GameRefill, RightAnswerAddsTheLevelsRefillToTheBar) {
    const RefillCase& c = GetParam();
    gc().StartGame();
    gc().currentLevel = c.level;
    gc().slider->SetValue(c.barBefore);
    ASSERT_EQ(Bar(), c.barBefore);
    gc().GotRight();
    EXPECT_EQ(Bar(), c.barBefore + c.refill) << "level " << c.level;
}

// The refills as the level's amount in single precision (0.17 - 0.007 x (level - 1)); the
// bar values are ones where adding the parts one by one would land a rounding step away.
INSTANTIATE_TEST_SUITE_P(Cases, GameRefill,
                         ::testing::Values(RefillCase{1, 0.5f, 0.17f},
                                           RefillCase{2, 0.081f, 0.17f - 0.007f},
                                           RefillCase{2, 0.097f, 0.17f - 0.007f},
                                           RefillCase{10, 0.3f, 0.17f - 0.007f * 9},
                                           RefillCase{25, 0.6f, 0.17f - 0.007f * 24},
                                           RefillCase{30, 0.5f, 0.17f - 0.007f * 29}),
                         [](const auto& tp) {
                             return "level" + std::to_string(tp.param.level) + "_" +
                                    std::to_string(tp.index);
                         });

}  // namespace

namespace {

// The level is left once the score after a right answer reaches the level's threshold: 50,
// 300, 500, then L x (L - 2) x 100; one level at most per answer.
struct LevelCase {
    int level;
    int scoreBefore;
    int levelAfter;
};

class GameLevels : public GameScenario, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GameLevels, RightAnswerRaisesTheLevelAtItsThreshold) {
    const LevelCase& c = GetParam();
    gc().StartGame();
    gc().currentLevel = c.level;
    gc().score = c.scoreBefore;
    gc().GotRight();
    EXPECT_EQ(gc().score, c.scoreBefore + 10 * c.level);
    EXPECT_EQ(gc().currentLevel, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameLevels,
                         ::testing::Values(LevelCase{1, 30, 1}, LevelCase{1, 40, 2},
                                           LevelCase{2, 270, 2}, LevelCase{2, 280, 3},
                                           LevelCase{3, 460, 3}, LevelCase{3, 470, 4},
                                           LevelCase{4, 750, 4}, LevelCase{4, 760, 5},
                                           LevelCase{5, 1440, 5}, LevelCase{5, 1450, 6},
                                           LevelCase{6, 2340, 7}, LevelCase{7, 3420, 7},
                                           LevelCase{7, 3430, 8},
                                           // Far past the next threshold too: still one level.
                                           LevelCase{1, 290, 2}),
                         [](const auto& tp) {
                             return "level" + std::to_string(tp.param.level) + "_score" +
                                    std::to_string(tp.param.scoreBefore);
                         });

// A whole game as a player sees it: the statistics count each problem shown once, also when
// the level's few problems make the generator refuse many repeats (division at level 1 has
// nine).
struct SeenCase {
    const char* name;
    std::vector<const char*> operations;  // the switches left on
};

class GameProblemsSeen : public DrillFixture, public ::testing::WithParamInterface<SeenCase> {};

TEST_P(GameProblemsSeen, StatisticsReadRightAnswersOverProblemsShown) {
    static const char* const kAll[] = {"Addition", "Substraction", "Multiplication", "Division"};
    for (int i = 0; i < 4; ++i) {
        const auto& on = GetParam().operations;
        const bool wanted = std::find_if(on.begin(), on.end(), [&](const char* o) {
                                return std::string(o) == kAll[i];
                            }) != on.end();
        if (gc().Operations[static_cast<size_t>(i)].enabled != wanted)
            gc().SwitchOperationEnabled(kAll[i]);
    }
    StartGameFromMenu();
    int shown = 1, right = 0;
    for (int i = 0; i < 24 && gc().isPlaying; ++i) {
        Seconds(0.2f);  // slow enough that a right answer counts as right
        const bool answerRight = i % 3 != 2;
        ASSERT_TRUE(PressAnswer(answerRight ? RightButton() : WrongButton()));
        right += answerRight;
        ++shown;
    }
    Seconds(12);
    ASSERT_FALSE(gc().isPlaying);
    const std::string expected = std::to_string(right) + "/" + std::to_string(shown) + " ";
    EXPECT_TRUE(gc().lg_sums->text().starts_with(expected))
        << gc().lg_sums->text() << " want " << expected;
    EXPECT_TRUE(gc().t_sums->text().starts_with(expected)) << gc().t_sums->text();
    const numerate::core::StatisticUnit& saved = *DataController::Instance()->TotalSums;
    EXPECT_EQ(saved.add + saved.sub + saved.mult + saved.div, static_cast<float>(shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, GameProblemsSeen,
                         ::testing::Values(SeenCase{"division_only", {"Division"}},
                                           SeenCase{"all_four",
                                                    {"Addition", "Substraction", "Multiplication",
                                                     "Division"}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
