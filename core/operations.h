// The operations of the drills, one row each: every place that lists them (the statistic
// record's members and the save file's field names, the menus' switches, the question and
// result texts, the statistics rows and their string keys, the fluency map's tabs and
// cells, the charts' lines and legend, the practice drill's facts, the range checks, the
// history's facts and exports, the printed report's maps) reads this table or is sized by
// kOperationCount.
//
// A fifth operation touches:
//   - its row here (names, glyph, signs, captions, its arithmetic, how a fact is asked and
//     its line colour in the charts),
//     and its id in core/operation_id.h;
//   - its member in StatisticUnit (core/statistic_unit.h, which the save file names);
//   - its problems in the generator's rules (drill/problem_draw.cpp);
//   - its basic facts in the history's counting triggers (history/schema.cpp, with a new
//     schema version, for the triggers are kept in the history file); the counted reports'
//     test holds them to factLeft for every row;
//   - its strings (stat_<name>_sums, stat_<name>_time, ...) in assets/strings/.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

#include "core/operation_id.h"
#include "core/palette.h"
#include "core/statistic_unit.h"

namespace numerate::core {

struct OperationInfo {
    OperationId id;      // its row is kOperationTable[id - 1]
    const char* member;  // its StatisticUnit member: the save file's field name
    float StatisticUnit::*field;
    const char*
        name;  // "addition", ...: the switch's name, the statistics labels lg_<name>_sums ...
    const char* object;        // "Addition", ...: the object of its switch in the menus
    const char* glyph;         // its sign from the icon font: its switch, tab and legend
    const char* questionSign;  // between the operands of a question: "5+7 = "
    const char* resultSign;    // between the operands of a result line: "5 + 7 = ?"
    const char* sumsCaption;   // English captions of its two statistics rows, shown when the
    const char* timeCaption;   //   keys stat_<name>_sums and stat_<name>_time are missing
    // The result of left op right (a division by 0 gives 0).
    int32_t (*apply)(int32_t left, int32_t right);
    // The left operand of the basic fact (x, y), x and y from 1 to 10: x + y and x × y ask
    // x, (x + y) - y and (x × y) ÷ y ask the number taken from.
    int32_t (*factLeft)(int32_t x, int32_t y);
    const char* printSign;  // its sign as plain text, for the printed report: "×"
    const char* title;      // its English name, shown when the key `name` is missing
    const char* word;       // "subtraction", ...: its name in the history's exports and commands
    palette::Swatch line;   // its line and legend in the charts, on the surface
};

// All four signs of the switches come from the icon font, so they share one weight and size.
// The multiplication and division signs are the icon glyphs U+F00D and U+F529 (core/glyphs.h).
inline constexpr OperationInfo kOperationTable[] = {
    {kAddition, "add", &StatisticUnit::add, "addition", "Addition", "\uF067" /* plus */, "+", " + ",
     "Addition: correct answers", "Addition: average time",
     [](int32_t l, int32_t r) { return l + r; }, [](int32_t x, int32_t) { return x; }, "+",
     "Addition", "addition", palette::Rgb(0x4F, 0x7C, 0xFF)},
    {kSubtraction, "sub", &StatisticUnit::sub, "substraction", "Substraction", "\uF068" /* minus */,
     "-", " - ", "Subtraction: correct answers", "Subtraction: average time",
     [](int32_t l, int32_t r) { return l - r; }, [](int32_t x, int32_t y) { return x + y; },
     "\u2212", "Subtraction", "subtraction", palette::Rgb(0xFF, 0x9F, 0x43)},
    {kMultiplication, "mult", &StatisticUnit::mult, "multiplication", "Multiplication", "\uF00D",
     " <voffset=0.1em><size=50%>\uF00D</size></voffset> ",
     " <size=50%><voffset=0.3em>\uF00D</voffset></size> ", "Multiplication: correct answers",
     "Multiplication: average time", [](int32_t l, int32_t r) { return l * r; },
     [](int32_t x, int32_t) { return x; }, "\u00D7", "Multiplication", "multiplication",
     palette::Rgb(0xA5, 0x5E, 0xEA)},
    {kDivision, "div", &StatisticUnit::div, "division", "Division", "\uF529",
     " <voffset=0.1em><size=50%>\uF529</size></voffset> ", " <size=70%>\uF529</size> ",
     "Division: correct answers", "Division: average time",
     [](int32_t l, int32_t r) { return r != 0 ? l / r : 0; },
     [](int32_t x, int32_t y) { return x * y; }, "\u00F7", "Division", "division",
     palette::Rgb(0x1F, 0xB5, 0xC9)},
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

// Whether its facts read as a table, row x and column y with the result in the cell (x + y,
// x × y); the others ask the number taken from ((x + y) - y), which their cells show.
inline bool ReadsAsTable(int32_t id) {
    return IsOperation(id) && Operation(id).factLeft(2, 3) == 2;
}

// The string keys of its statistics rows.
inline std::string SumsKey(const OperationInfo& op) {
    return std::string("stat_") + op.name + "_sums";
}
inline std::string TimeKey(const OperationInfo& op) {
    return std::string("stat_") + op.name + "_time";
}

}  // namespace numerate::core
