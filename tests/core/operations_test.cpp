// The operation table pairs each id with its own statistic member: writing one operation's
// figure through the id touches that member alone, and the save's field names are distinct.
#include "core/operations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace numerate::core;

TEST(Operations, EachIdReachesItsOwnMemberAndNoOther) {
    for (const OperationInfo& op : kOperationTable) {
        StatisticUnit unit;
        unit[op.id] = 7;
        for (const OperationInfo& other : kOperationTable)
            EXPECT_EQ(unit.*other.field, other.id == op.id ? 7.0f : 0.0f)
                << op.member << " " << other.member;
    }
    // An id of no operation is a programming error that lands on the last member.
    StatisticUnit unit;
    unit[0] = 1;
    unit[kOperationCount + 1] = 2;
    EXPECT_EQ(unit.*kOperationTable[kOperationCount - 1].field, 2.0f);
}

TEST(Operations, NamesMembersAndKeysAreDistinct) {
    std::set<std::string> members, names, keys;
    for (const OperationInfo& op : kOperationTable) {
        members.insert(op.member);
        names.insert(op.name);
        keys.insert(SumsKey(op));
        keys.insert(TimeKey(op));
    }
    EXPECT_EQ(members.size(), static_cast<size_t>(kOperationCount));
    EXPECT_EQ(names.size(), static_cast<size_t>(kOperationCount));
    EXPECT_EQ(keys.size(), 2 * static_cast<size_t>(kOperationCount));
    EXPECT_EQ(SumsKey(Operation(kSubtraction)), "stat_substraction_sums");
}

}  // namespace
