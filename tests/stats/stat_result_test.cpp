// The summary of one measure, the delta marker and the time text, to the character: markup,
// colours and icon glyphs included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "stats/time_text.h"
#include "ui/game_controller.h"

namespace {

using numerate::drill::GameController;

// The arrow follows the sign of the change; the colour alone tells good from bad.
const std::string kUp = "\uF062";
const std::string kDown = "\uF063";

struct StatCase {
    const char* name;
    // In the order of the arguments, total first, although the text prints correct before total:
    // 20 and 18 give 18/20.
    float total, correct, time;
    std::string sums;
    std::string average;
    float percentage;
    // Seconds per problem, not rounded to the two decimals of the text.
    float averageValue;
};
// GoogleTest prints a parameter through this operator, so a failure names its case instead of
// dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const StatCase& c) {
    return os << c.name;
}

class GetStatResultTable : public ::testing::TestWithParam<StatCase> {};

TEST_P(GetStatResultTable, TextsAndValues) {
    const StatCase& c = GetParam();
    GameController gc;
    const GameController::StatResult r = gc.GetStatResult(c.total, c.correct, c.time);
    EXPECT_EQ(r.sums, c.sums);
    EXPECT_EQ(r.average_answer_time, c.average);
    // Both floats are compared exactly, so the table writes an inexact average as the same
    // single-precision division, such as 37.0f / 20. Infinity equals itself and passes; a NaN
    // result would fail against any expected value.
    EXPECT_EQ(r.percentage_value, c.percentage);
    EXPECT_EQ(r.average_answer_time_value, c.averageValue);
    // The three arguments come back unchanged.
    EXPECT_EQ(r.total_sums_value, c.total);
    EXPECT_EQ(r.total_correct_value, c.correct);
    EXPECT_EQ(r.total_answer_time_value, c.time);
}

// The rows sit on both sides of the colour limits: 49 takes #FF5252, 50 and 89 take #B2B2B2, 90
// takes #00C336. NothingPut expects an average of 0, where a bare 0/0 would be NaN. The names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetStatResultTable,
    ::testing::Values(
        StatCase{"NothingPut", 0, 0, 0, "-", "-", 0, 0},
        StatCase{"NinetyPercentIsGood", 20, 18, 37, "18/20 <color=#00C336>(90%)</color>", "1.85s",
                 90, 37.0f / 20},
        StatCase{"FiftyPercentIsMiddling", 8, 4, 10, "4/8 <color=#B2B2B2>(50%)</color>", "1.25s",
                 50, 1.25f},
        StatCase{"FortyNinePercentIsBad", 100, 49, 50, "49/100 <color=#FF5252>(49%)</color>",
                 "0.50s", 49, 0.5f},
        StatCase{"EightyNinePercentIsMiddling", 100, 89, 100, "89/100 <color=#B2B2B2>(89%)</color>",
                 "1.00s", 89, 1},
        // 5/8 is 62.5 %: the half goes to the even neighbour 62.
        StatCase{"SixtyTwoAndAHalfRoundsDown", 8, 5, 4, "5/8 <color=#B2B2B2>(62%)</color>", "0.50s",
                 62, 0.5f},
        // 127/200 is 63.5 % in single precision: the half goes to the even neighbour 64.
        StatCase{"SixtyThreeAndAHalfRoundsUp", 200, 127, 100,
                 "127/200 <color=#B2B2B2>(64%)</color>", "0.50s", 64, 0.5f},
        // 20.1f / 20 is 1.00499999523163 once widened: two decimals read 1.00, not 1.01.
        StatCase{"WidenedAverageOfTwentyPointOneOverTwenty", 20, 17, 20.1f,
                 "17/20 <color=#B2B2B2>(85%)</color>", "1.00s", 85, 20.1f / 20},
        // Time without problems: the strings are "-" and the average stays infinite.
        StatCase{"TimeWithoutProblems", 0, 0, 5, "-", "-", 0,
                 std::numeric_limits<float>::infinity()},
        StatCase{"FractionalCountsPrintTheirDigits", 2.5f, 1.25f, 1,
                 "1.25/2.5 <color=#B2B2B2>(50%)</color>", "0.40s", 50, 0.4f}),
    [](const ::testing::TestParamInfo<StatCase>& tp) { return std::string(tp.param.name); });

TEST(GetStatResult, TheHalvesOfTheTableAreExactInSinglePrecision) {
    // The rounding cases above rest on these raw percentages.
    EXPECT_EQ(5.0f / 8.0f * 100.0f, 62.5f);
    // 0.635 has no exact binary form, so the product has to round back to 63.5 itself; otherwise
    // the row would not test a tie.
    EXPECT_EQ(127.0f / 200.0f * 100.0f, 63.5f);
}

struct DeltaCase {
    const char* name;
    float previous, next;
    std::string symbol;
    // The most decimals shown; trailing zeros are dropped, so a change of 5 with one digit reads
    // 5%, not 5.0%.
    int digits;
    // With greenMuch a rise is good, as for percentages; without it a fall is, as for answer
    // times. With firstHide a previous value of 0 gives no marker; without it the whole new value
    // shows as a rise.
    bool greenMuch, firstHide;
    std::string expected;
};
std::ostream& operator<<(std::ostream& os, const DeltaCase& c) {
    return os << c.name;
}

class DeltaSignTable : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaSignTable, Marker) {
    const DeltaCase& c = GetParam();
    GameController gc;
    EXPECT_EQ(gc.DeltaSign(c.previous, c.next, c.symbol, c.digits, c.greenMuch, c.firstHide),
              c.expected);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// From 3 to 3.04 the change is 0.04, which one decimal rounds to 0, hence no marker. NaN counts as
// 0 on either side, so 2 to NaN is a fall of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaSignTable,
    ::testing::Values(
        DeltaCase{"NoPreviousValueHidden", 0, 5, "%", 1, true, true, ""},
        DeltaCase{"NoPreviousValueShown", 0, 5, "%", 1, true, false,
                  " <color=#00C336><size=80%>" + kUp + " </size>5%</color>"},
        DeltaCase{"FallOfATimeIsGreen", 2.0f, 1.75f, "s", 2, false, true,
                  " <color=#00C336><size=80%>" + kDown + " </size>-0.25s</color>"},
        DeltaCase{"ChangeThatRoundsToNothing", 3, 3.04f, "s", 1, true, true, ""},
        // Widened floats differ from their decimal texts; the rounding leaves two decimals.
        DeltaCase{"RiseOfATimeIsRed", 1.5f, 1.85f, "s", 2, false, true,
                  " <color=#FF5252><size=80%>" + kUp + " </size>0.35s</color>"},
        DeltaCase{"FallOfAPercentageIsRed", 90, 85, "%", 1, true, false,
                  " <color=#FF5252><size=80%>" + kDown + " </size>-5%</color>"},
        DeltaCase{"PreviousNotANumberCountsAsZero", kNaN, 40, "%", 1, true, false,
                  " <color=#00C336><size=80%>" + kUp + " </size>40%</color>"},
        DeltaCase{"PreviousNotANumberHidden", kNaN, 1.5f, "s", 2, false, true, ""},
        DeltaCase{"InfinitePreviousHidden", kInf, 1.5f, "s", 2, false, true, ""},
        DeltaCase{"InfiniteNewHidden", 2, kInf, "s", 1, true, true, ""},
        DeltaCase{"NewNotANumberCountsAsZero", 2, kNaN, "s", 1, true, true,
                  " <color=#FF5252><size=80%>" + kDown + " </size>-2s</color>"}),
    [](const ::testing::TestParamInfo<DeltaCase>& tp) { return std::string(tp.param.name); });

// The codes are set after construction, so both methods must read them at the call. The same rise
// from 1 to 2 takes either colour, depending on greenMuch.
TEST(DeltaSign, ColourCodesAreTheControllersOwn) {
    GameController gc;
    gc.good_color_code = "#112233";
    gc.bad_color_code = "#445566";
    EXPECT_EQ(gc.DeltaSign(1, 2, "%", 1, true, true),
              " <color=#112233><size=80%>" + kUp + " </size>1%</color>");
    EXPECT_EQ(gc.DeltaSign(1, 2, "%", 1, false, true),
              " <color=#445566><size=80%>" + kUp + " </size>1%</color>");
    EXPECT_EQ(gc.GetStatResult(10, 9, 1).sums, "9/10 <color=#112233>(90%)</color>");
}

struct TimeCase {
    double seconds;
    std::string text;
};

// 83.46 s is 83460 ms: 1 minute, 23 seconds and 460 ms, whose 460 / 100 gives the tenth 4.
// Rounding to milliseconds comes first, so 59.9996 s becomes 60000 ms and carries into the minute.
// Infinity and NaN read as zero.
TEST(TimeText, MinutesSecondsAndTenthsWithHoursDropped) {
    const TimeCase cases[] = {
        {0, "0m 0.0s"},
        {83.46, "1m 23.4s"},   // tenths: the milliseconds / 100, the rest dropped
        {3725, "2m 5.0s"},     // one hour dropped
        {59.9996, "1m 0.0s"},  // rounded to whole milliseconds first
        {9.05, "0m 9.0s"},
        {3599.999, "59m 59.9s"},
        {std::numeric_limits<double>::infinity(), "0m 0.0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0m 0.0s"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(numerate::stats::TimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
