// One statistic record: a 32-bit float per operation id (1 addition, 2 subtraction,
// 3 multiplication, 4 division), all zero when made. Records are replaced, not zeroed.
#pragma once

namespace numerate::core {

struct StatisticUnit {
    float add = 0;
    float sub = 0;
    float mult = 0;
    float div = 0;

    // The member for an operation id, as the operation table pairs them; any other id is a
    // programming error (it gives the last operation's member).
    float& operator[](int operation_id);
    float operator[](int operation_id) const {
        return const_cast<StatisticUnit&>(*this)[operation_id];
    }

    bool operator==(const StatisticUnit&) const = default;
};

}  // namespace numerate::core
