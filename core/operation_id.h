// Operation ids: 1 addition, 2 subtraction, 3 multiplication, 4 division. Id i goes with
// row i - 1 of the operation table (core/operations.h) and with Operations[i - 1] of the
// drill menus.
#pragma once

#include <cstdint>

namespace numerate::core {

enum OperationId : int32_t {
    kAddition = 1,
    kSubtraction = 2,
    kMultiplication = 3,
    kDivision = 4,
};

}  // namespace numerate::core
