// The views a drill writes its figures to, as the drill sees them: the statistics view of a
// timed game and the results view of a learn drill. The statistics layer fills them
// (stats/statistics_screens.h); the drill calls them at fixed points of its run and never
// reads them back, so it links without them.
#pragma once

namespace numerate::drill {

class DrillScreens {
public:
    virtual ~DrillScreens() = default;

    // The statistics view from the records of the game just played (update: folded into the
    // stored totals and saved first); markRecords false leaves the record marks off.
    virtual void ShowStatistics(bool update, bool markRecords) = 0;
    // A learn drill starts: no result line, no mark, every progress mark blank.
    virtual void ClearResults() = 0;
    // The results view's summary and mark from the drill's count of right answers.
    virtual void UpdateLearnStats() = 0;
    // A learn drill left before its end: how many were answered, how many right.
    virtual void ShowStoppedSummary() = 0;
    // The texts that come from the string table, again in the language now in use.
    virtual void RefreshLanguageTexts() = 0;
};

}  // namespace numerate::drill
