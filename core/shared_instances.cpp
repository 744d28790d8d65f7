// Shared types of the game layer that need a translation unit.
#include "core/glyphs.h"
#include "core/language_code.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "core/running_drill.h"
#include "core/singleton.h"
#include "core/view.h"

namespace numerate::core {

namespace {
RunningDrill* current = nullptr;
}  // namespace

RunningDrill* RunningDrill::Current() {
    return current;
}
void RunningDrill::SetCurrent(RunningDrill* drill) {
    current = drill;
}

}  // namespace numerate::core

namespace numerate::core {

float& StatisticUnit::operator[](int operation_id) {
    const OperationInfo& op =
        IsOperation(operation_id) ? Operation(operation_id) : kOperationTable[kOperationCount - 1];
    return this->*op.field;
}

}  // namespace numerate::core
