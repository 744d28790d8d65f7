// The table of the kinds of drill: each id finds its own kind, so the history, the listeners
// and the problem draw are told the kind that runs.
#include "drill/drill_kind.h"

#include <gtest/gtest.h>

namespace {

using numerate::core::DrillKind;

TEST(DrillKinds, EachIdFindsTheKindOfThatIdAndOnlyTheLearnKindsHaveATimeLimit) {
    struct Case {
        DrillKind id;
        bool timeLimited;
    };
    for (const Case& c : {Case{DrillKind::TimedGame, false}, Case{DrillKind::LearnDrill, true},
                          Case{DrillKind::TableDrill, true}, Case{DrillKind::Practice, false}}) {
        const numerate::drill::Kind& kind = numerate::drill::KindOf(c.id);
        EXPECT_EQ(kind.id(), c.id) << static_cast<int>(c.id);
        EXPECT_EQ(kind.TimeLimited(), c.timeLimited) << static_cast<int>(c.id);
    }
}

}  // namespace
