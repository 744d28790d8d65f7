// The last-game records of the drill controller: replaced by zeroed ones at a game's start.
#include "drill/game_controller.h"

namespace numerate::drill {

void GameController::ClearLGStatistics() {
    currentLevel = 1;
    score = 0;
    TotalAnswerTime = core::StatisticUnit{};
    TotalSums = core::StatisticUnit{};
    CorrectSums = core::StatisticUnit{};
    ShowStatisctics(false);
}

}  // namespace numerate::drill
