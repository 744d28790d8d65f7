// The drill controller without a scene and without the statistics layer (this program links
// the widgets' library, which holds it, and what is below): its records, results and marks are kept
// all the same, and the views it would write to are simply not there.
#include <gtest/gtest.h>

#include <string>

#include "core/operation_id.h"
#include "ui/game_controller.h"

using numerate::drill::GameController;

namespace {

TEST(ControllerRecords, ResetsKeepTheirFiguresWithoutTheViews) {
    GameController gc;
    ASSERT_EQ(gc.screens, nullptr);
    gc.correctAnswers = 7;
    gc.LearnResults = {"a", "b"};
    gc.ClearResults();
    EXPECT_EQ(gc.correctAnswers, 0);
    EXPECT_TRUE(gc.LearnResults.empty());

    gc.score = 120;
    gc.currentLevel = 3;
    gc.TotalSums[numerate::core::kAddition] = 4;
    gc.ClearLGStatistics();
    EXPECT_EQ(gc.score, 0);
    EXPECT_EQ(gc.currentLevel, 1);
    EXPECT_EQ(gc.TotalSums, numerate::core::StatisticUnit{});
    gc.UpdateLearnStats();
    gc.ShowStatistics(true);
}

TEST(ControllerRecords, ResultLinesAndMarksAreTheDrillsOwn) {
    EXPECT_EQ(GameController::ResultText("7", "5", numerate::core::kAddition),
              std::string(GameController::kPendingLead) + "7 + 5" +
                  std::string(GameController::kPendingTail));
    EXPECT_EQ(GameController::MarkScoreFor(40), 10);
    EXPECT_EQ(GameController::MarkScoreFor(0), 1);
}

}  // namespace
