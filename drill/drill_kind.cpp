// What the kinds of drill share unless they say otherwise, and the table of the kinds.
#include "drill/drill_kind.h"

#include "core/operations.h"
#include "drill/drill_model.h"

namespace numerate::drill {

// One per kind, each in the kind's own file.
const Kind& TimedGameKind();
const Kind& LearnDrillKind();
const Kind& TableDrillKind();
const Kind& PracticeDrillKind();

const Kind& KindOf(core::DrillKind id) {
    switch (id) {
        case core::DrillKind::TimedGame:
            return TimedGameKind();
        case core::DrillKind::TableDrill:
            return TableDrillKind();
        case core::DrillKind::Practice:
            return PracticeDrillKind();
        case core::DrillKind::LearnDrill:
            break;
    }
    return LearnDrillKind();
}

std::vector<int32_t> Kind::Operations(const DrillModel& gc) const {
    return gc.MenuOperations();
}

void Kind::Generate(DrillModel& gc) const {
    gc.DrawProblem();
}

bool Kind::JudgeAtOnce(DrillModel&, int32_t, double) const {
    return false;
}

void Kind::LevelReached(DrillModel&) const {}

bool Kind::Slow(const DrillModel&, bool, float) const {
    return false;
}

bool Kind::HoldMiss(DrillModel&) const {
    return false;
}

void Kind::Summarize(DrillModel&) const {}

void Kind::Describe(const DrillModel& gc, core::DrillStarted& started) const {
    for (int32_t id : gc.available_operations)
        if (core::IsOperation(id)) started.operations |= 1u << (id - 1);
    started.rangeLevel = gc.currentRangeLevel;
}

}  // namespace numerate::drill
