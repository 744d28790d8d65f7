// What the kinds of drill share unless they say otherwise, and the table of the kinds.
#include "drill/drill_kind.h"

#include "core/operations.h"
#include "drill/game_controller.h"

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

std::vector<int32_t> Kind::Operations(const GameController& gc) const {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < gc.Operations.size(); ++i)
        if (gc.Operations[i].enabled) ids.push_back(static_cast<int32_t>(i) + 1);
    return ids;
}

void Kind::Generate(GameController& gc) const {
    gc.DrawProblem();
}

bool Kind::JudgeAtOnce(GameController&, int32_t, double) const {
    return false;
}

void Kind::LevelReached(GameController&) const {}

bool Kind::Slow(const GameController&, bool, float) const {
    return false;
}

bool Kind::HoldMiss(GameController&) const {
    return false;
}

void Kind::Summarize(GameController&) const {}

void Kind::Describe(const GameController& gc, core::DrillStarted& started) const {
    for (int32_t id : gc.available_operations)
        if (core::IsOperation(id)) started.operations |= 1u << (id - 1);
    started.rangeLevel = gc.currentRangeLevel;
}

}  // namespace numerate::drill
