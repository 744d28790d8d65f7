// The kinds of drill on a model without a scene: each id finds its own kind, and what each
// kind does to the running drill (its operations, the time bar, the end it reports) is
// checked against a recording stand-in for the controller.
#include "drill/drill_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/drill_model.h"

namespace {

using numerate::core::DrillKind;
using numerate::drill::KindOf;

// A drill with a time bar and no views: every step is written down, the bar is a number.
class FakeDrill final : public numerate::drill::DrillModel {
public:
    std::vector<std::string> steps;
    std::vector<int32_t> menus = {1, 2};
    float bar = 1;
    numerate::platform::Random rng{1};

    void StartTimedGameAgain() override { steps.push_back("again"); }
    void StartLearn(bool table) override { steps.push_back(table ? "table" : "learn"); }
    void StartPractice(int32_t, const numerate::core::PracticeFacts&, bool review) override {
        steps.push_back(review ? "review" : "practice");
    }
    void StartPlay() override {}
    void Generate() override { steps.push_back("generate"); }
    void GotRight() override {}
    void GotWrong() override {}
    void GameOver() override { steps.push_back("over"); }
    void StartCheck(int32_t) override { steps.push_back("check"); }
    std::vector<int32_t> MenuOperations() const override { return menus; }
    numerate::platform::Random& random() override { return rng; }
    void DrawProblem() override {}
    void ShowQuestion(int32_t, int32_t, int32_t) override {}
    void AddPendingLine(int32_t, int32_t) override {}
    void SetInputActive(bool) override {}
    void ChooseInputStyle() override {}
    void PrepareTypedAnswer() override {}
    void BeginCorrection() override { steps.push_back("correct"); }
    void ShowAnswer(int32_t, int32_t, bool) override {}
    void ShowDrillParts(bool) override {}
    bool HasBar() const override { return true; }
    float Bar() const override { return bar; }
    void SetBar(float value) override { bar = value; }
    void MarkProblem(int32_t, bool) override {}
    void ClearLGStatistics() override {}
    void ShowStatistics(bool) override {}
    void ClearResults() override {}
    void UpdateLearnStats() override {}
    void ShowStoppedSummary() override {}
    void ShowPracticeSummary() override {}
    void RestoreResultFonts() override {}
    void ShowResults() override {}
    void OpenView(numerate::core::View) override {}
    void PlayTick() override { steps.push_back("tick"); }
    void PlayLevelUpSound() override {}
    void PlayBestScore() override {}
    void PlayGameOver() override {}
    int32_t StoredBestScore() override { return 0; }
    void CountGamePlayed() override {}
    void RaiseStarted() override {}
    void RaiseAnswer(int32_t, bool, float, bool, int32_t, int32_t) override {}
    void RaiseEnded(bool) override {}
};

constexpr DrillKind kAll[] = {DrillKind::TimedGame, DrillKind::LearnDrill, DrillKind::TableDrill,
                              DrillKind::Practice};

TEST(DrillKinds, EachIdFindsItsKindWhichDrawsFromItsOwnOperations) {
    FakeDrill drill;
    drill.lastTimedGame_ = numerate::drill::TimedGameChoice{{4}, 1, false};
    struct Case {
        DrillKind id;
        bool timeLimited;
        std::vector<int32_t> operations;
    };
    // The menus say addition and subtraction; the game keeps what it was started with, the
    // table drill its two table operations.
    for (const Case& c :
         {Case{DrillKind::TimedGame, false, {4}}, Case{DrillKind::LearnDrill, true, {1, 2}},
          Case{DrillKind::TableDrill, true, {3, 4}}, Case{DrillKind::Practice, false, {1, 2}}}) {
        const numerate::drill::Kind& kind = KindOf(c.id);
        EXPECT_EQ(kind.id(), c.id) << static_cast<int>(c.id);
        EXPECT_EQ(kind.TimeLimited(), c.timeLimited) << static_cast<int>(c.id);
        EXPECT_EQ(kind.Operations(drill), c.operations) << static_cast<int>(c.id);
    }
    // A game before any was started takes the menus' choices.
    drill.lastTimedGame_.reset();
    EXPECT_EQ(KindOf(DrillKind::TimedGame).Operations(drill), (std::vector<int32_t>{1, 2}));
}

TEST(DrillKinds, AgainStartsTheSameKind) {
    const std::vector<std::string> expected = {"again", "learn", "table", "practice"};
    for (size_t i = 0; i < 4; ++i) {
        FakeDrill drill;
        KindOf(kAll[i]).Restart(drill);
        EXPECT_EQ(drill.steps, std::vector<std::string>{expected[i]}) << i;
    }
    // After a practice drill that found nothing more, again is a review.
    FakeDrill drill;
    drill.practiceExhausted_ = true;
    KindOf(DrillKind::Practice).Restart(drill);
    EXPECT_EQ(drill.steps, std::vector<std::string>{"review"});
}

TEST(DrillKinds, TheGamesBarFillsByLevelDrainsOnAMissAndEndsTheGameWhenEmpty) {
    const numerate::drill::Kind& game = KindOf(DrillKind::TimedGame);
    struct Case {
        int32_t level;
        float refill;
    };
    for (const Case& c : {Case{1, 0.17f}, Case{2, 0.163f}, Case{5, 0.142f}}) {
        FakeDrill drill;
        drill.bar = 0.5f;
        drill.currentLevel = c.level;
        game.Right(drill);
        EXPECT_FLOAT_EQ(drill.bar, 0.5f + c.refill) << c.level;
    }
    FakeDrill drill;
    drill.bar = 0.5f;
    game.Wrong(drill);
    EXPECT_FLOAT_EQ(drill.bar, 0.425f);
    // A tenth of the bar drains each second, and the ticks come closer as it empties: one
    // once more seconds have passed than the bar holds. The frame that empties it ends the game.
    drill.bar = 0.9f;
    drill.timer = 0;
    game.Update(drill, 0.5f);
    EXPECT_FLOAT_EQ(drill.bar, 0.85f);
    EXPECT_TRUE(drill.steps.empty());
    drill.bar = 0.05f;
    game.Update(drill, 0.4f);
    EXPECT_FLOAT_EQ(drill.bar, 0.01f);
    EXPECT_EQ(drill.steps, std::vector<std::string>{"tick"});
    EXPECT_FLOAT_EQ(drill.timer, 0);
    game.Update(drill, 0.2f);
    ASSERT_GE(drill.steps.size(), 2u);
    EXPECT_EQ(drill.steps[1], "over");
}

TEST(DrillKinds, OnlyALearnDrillOfFortyAnsweredProblemsEndsWithAMark) {
    struct Case {
        DrillKind id;
        int32_t answered;
        int32_t right;
        int32_t mark;
    };
    for (const Case& c :
         {Case{DrillKind::LearnDrill, 40, 40, 10}, Case{DrillKind::LearnDrill, 39, 39, 0},
          Case{DrillKind::TableDrill, 40, 28, 6}, Case{DrillKind::Practice, 40, 40, 0}}) {
        FakeDrill drill;
        drill.currentProblem = c.answered;
        drill.correctAnswers = c.right;
        numerate::core::DrillEnded ended;
        KindOf(c.id).Describe(drill, ended);
        EXPECT_EQ(ended.problems, c.answered);
        EXPECT_EQ(ended.rightAnswers, c.right);
        EXPECT_EQ(ended.markScore, c.mark) << static_cast<int>(c.id) << " " << c.answered;
    }
    // A game reports its problems and right answers from its records, and its score.
    FakeDrill drill;
    drill.TotalSums[1] = 7;
    drill.TotalSums[3] = 5;
    drill.CorrectSums[3] = 4;
    drill.score = 90;
    drill.currentLevel = 2;
    numerate::core::DrillEnded ended;
    KindOf(DrillKind::TimedGame).Describe(drill, ended);
    EXPECT_EQ(ended.problems, 12);
    EXPECT_EQ(ended.rightAnswers, 4);
    EXPECT_EQ(ended.score, 90);
    EXPECT_EQ(ended.level, 2);
}

TEST(DrillKinds, APracticeMissWaitsForItsCorrectionAndALearnMissMovesOn) {
    FakeDrill drill;
    EXPECT_FALSE(KindOf(DrillKind::LearnDrill).HoldMiss(drill));
    EXPECT_TRUE(drill.steps.empty());
    EXPECT_TRUE(KindOf(DrillKind::Practice).HoldMiss(drill));
    EXPECT_EQ(drill.steps, std::vector<std::string>{"correct"});
}

TEST(DrillScore, ARightAnswerIsWorthTenPointsALevelAndALevelEndsAtItsThreshold) {
    struct Case {
        int32_t level;
        int32_t before;
        bool reached;
    };
    // Level 1 ends at 50, 2 at 300, 3 at 500, then at level x (level - 2) x 100.
    for (const Case& c : {Case{1, 30, false}, Case{1, 40, true}, Case{2, 270, false},
                          Case{2, 280, true}, Case{3, 460, false}, Case{3, 470, true},
                          Case{4, 750, false}, Case{4, 760, true}, Case{6, 2340, true}}) {
        FakeDrill drill;
        drill.currentLevel = c.level;
        drill.score = c.before;
        EXPECT_EQ(drill.AddPoints(), c.reached) << c.level << " " << c.before;
        EXPECT_EQ(drill.score, c.before + 10 * c.level);
    }
}

}  // namespace
