// The widgets' side of the drill's figures: the statistics view of a timed game (folded
// into the stored totals, with the record and delta marks) and the results view of a learn
// drill (summary, mark, result lines and progress marks). It writes the labels the scene
// gave the drill controller, from the controller's records.
#pragma once

#include "drill/drill_screens.h"
#include "ui/game_controller.h"

namespace numerate::stats {

class StatisticsScreens : public drill::DrillScreens {
public:
    explicit StatisticsScreens(drill::GameController& gc) : gc_(gc) {}

    void ShowStatistics(bool update, bool markRecords) override;
    void ClearResults() override;
    void UpdateLearnStats() override;
    void ShowStoppedSummary() override;
    void RefreshLanguageTexts() override;

private:
    void ShowGamesPlayed();
    void ShowLearnSummary();

    drill::GameController& gc_;
    bool learnStopped_ = false;  // the results shown are of a learn drill left before its end
};

}  // namespace numerate::stats
