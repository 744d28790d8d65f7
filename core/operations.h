// The operations of the drills, one row each: every place that lists them (the statistic
// record's members and the save file's field names, the menus' switches, the question and
// result texts, the statistics rows and their string keys, the range checks) reads this
// table. A new operation is a row here, its member in StatisticUnit and its problems in
// the drill's generator.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

#include "core/operation_id.h"
#include "core/statistic_unit.h"

namespace numerate::core {

struct OperationInfo {
    OperationId id;      // its row is kOperationTable[id - 1]
    const char* member;  // its StatisticUnit member: the save file's field name
    float StatisticUnit::*field;
    const char*
        name;  // "addition", ...: the switch's name, the statistics labels lg_<name>_sums ...
    const char* object;        // "Addition", ...: the object of its switch in the menus
    const char* switchGlyph;   // on its switch, from the icon font
    const char* questionSign;  // between the operands of a question: "5+7 = "
    const char* resultSign;    // between the operands of a result line: "5 + 7 = ?"
    const char* sumsCaption;   // English captions of its two statistics rows, shown when the
    const char* timeCaption;   //   keys stat_<name>_sums and stat_<name>_time are missing
};

// All four signs of the switches come from the icon font, so they share one weight and size.
// The multiplication and division signs are the icon glyphs U+F00D and U+F529 (core/glyphs.h).
inline constexpr OperationInfo kOperationTable[] = {
    {kAddition, "add", &StatisticUnit::add, "addition", "Addition", "\uF067" /* plus */, "+", " + ",
     "Addition: correct answers", "Addition: average time"},
    {kSubtraction, "sub", &StatisticUnit::sub, "substraction", "Substraction", "\uF068" /* minus */,
     "-", " - ", "Subtraction: correct answers", "Subtraction: average time"},
    {kMultiplication, "mult", &StatisticUnit::mult, "multiplication", "Multiplication", "\uF00D",
     " <voffset=0.1em><size=50%>\uF00D</size></voffset> ",
     " <size=50%><voffset=0.3em>\uF00D</voffset></size> ", "Multiplication: correct answers",
     "Multiplication: average time"},
    {kDivision, "div", &StatisticUnit::div, "division", "Division", "\uF529",
     " <voffset=0.1em><size=50%>\uF529</size></voffset> ", " <size=70%>\uF529</size> ",
     "Division: correct answers", "Division: average time"},
};
inline constexpr int32_t kOperationCount = static_cast<int32_t>(std::size(kOperationTable));

constexpr bool TableInIdOrder() {
    for (int32_t i = 0; i < kOperationCount; ++i)
        if (kOperationTable[i].id != i + 1) return false;
    return true;
}
static_assert(TableInIdOrder(), "row i of the operation table is the operation of id i + 1");

constexpr bool IsOperation(int32_t id) {
    return id >= 1 && id <= kOperationCount;
}
// The row of an operation id; the id must be one (IsOperation).
constexpr const OperationInfo& Operation(int32_t id) {
    return kOperationTable[id - 1];
}

// The string keys of its statistics rows.
inline std::string SumsKey(const OperationInfo& op) {
    return std::string("stat_") + op.name + "_sums";
}
inline std::string TimeKey(const OperationInfo& op) {
    return std::string("stat_") + op.name + "_time";
}

}  // namespace numerate::core
