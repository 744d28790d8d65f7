// The learn drill: 40 problems (20 of one table operation over the table range), typed or
// picked from four buttons as the learn menu says, each shown judged for a moment, with an
// optional time limit per problem; it ends in its result lines and a mark. The times-table
// drill and the practice drill are learn drills with their own problems.
#pragma once

#include "drill/drill_kind.h"

namespace numerate::drill {

class LearnDrill : public Kind {
public:
    core::DrillKind id() const override { return core::DrillKind::LearnDrill; }
    void Begin(DrillModel& gc) const override;
    void Restart(DrillModel& gc) const override;
    void ProblemShown(DrillModel& gc, int32_t left, int32_t right) const override;
    void Update(DrillModel& gc, float dt) const override;
    void Right(DrillModel& gc) const override;
    void Wrong(DrillModel& gc) const override;
    void Finish(DrillModel& gc) const override;
    bool TimeLimited() const override { return true; }
    using Kind::Describe;
    void Describe(const DrillModel& gc, core::DrillEnded& ended) const override;

protected:
    // Whether the problem just drawn is typed or answered by the buttons.
    virtual void ChooseInput(DrillModel& gc) const;
};

}  // namespace numerate::drill
