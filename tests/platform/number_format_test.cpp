// Number texts: general and two-decimal formats, rounding, durations, composite format.
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"

using namespace numerate::platform;

namespace {

// Checks number texts against tables of a value and its expected string. FormatGeneral and
// FormatFixed2 have float and double overloads that start from 7 and 15 significant digits.
// RoundHalfEven returns a number, so its tables read the result through FormatGeneral.
// FormatComposite fills numbered items in a format, and TimeText feeds it the parts that
// DurationFromSeconds returns.
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FloatCase {
    float value;
    const char* text;
};

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberFormat, GeneralFloat) {
    // Seven significant digits, trailing zeros dropped. Exponent form starts at eight whole
    // digits, so 12345678 rounds to 1.234568E+07, and below 0.0001, so 0.00001 becomes 1E-05.
    // Negative zero loses its sign.
    const FloatCase cases[] = {
        {5.0f, "5"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {1.85f, "1.85"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {1e20f, "1E+20"},
        {1e-30f, "1E-30"},
        {-2.5f, "-2.5"},
        {-0.0f, "0"},
        {0.0f, "0"},
        {17.0f, "17"},
        {85.0f, "85"},
        {100.0f, "100"},
        {1.005f, "1.005"},
        {3.04f, "3.04"},
        {9999999.0f, "9999999"},
        {kFloatInf, "Infinity"},
        {-kFloatInf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << "float " << c.value;
}

TEST(NumberFormat, GeneralDouble) {
    // The same rules with fifteen digits: 1234567890123456 has sixteen, so it turns to exponent
    // form and its last kept digit rounds up from 5 to 6.
    const DoubleCase cases[] = {
        {static_cast<double>(1.005f), "1.00499999523163"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {0.1, "0.1"},
        {-0.25, "-0.25"},
        {5.0, "5"},
        {85.0, "85"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {9.999999999999998, "10"},  // the rounding to 15 digits carries into a new digit
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e-300, "1E-300"},
        {-0.0, "0"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << "double " << c.value;
}

TEST(NumberFormat, FixedTwoDecimalsFloat) {
    // Rounding happens twice, first to seven digits and then to two decimals with halves away from
    // zero. So 99.995f reads 99.99500 and becomes 100.00, and 12345678 becomes 12345680.00. There
    // is no exponent form here.
    const FloatCase cases[] = {
        {1.005f, "1.01"},  // 7 digits read 1.005000, the half goes away from zero
        {0.125f, "0.13"},
        {1.85f, "1.85"},
        {37.0f / 20.0f, "1.85"},
        {0.0f, "0.00"},
        {-0.0f, "0.00"},
        {-0.001f, "0.00"},  // no "-0.00"
        {-1.005f, "-1.01"},
        {0.005f, "0.01"},
        {0.004f, "0.00"},
        {99.995f, "100.00"},  // carry through every digit
        {12345678.0f, "12345680.00"},
        {1e-10f, "0.00"},
        {kFloatInf, "Infinity"},
        {-kFloatInf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FormatFixed2(c.value), c.text) << "float " << c.value;
}

TEST(NumberFormat, FixedTwoDecimalsDouble) {
    // The first value gives "1.00" because fifteen digits keep it below the half; the float
    // overload would see 1.005000 and give "1.01".
    const DoubleCase cases[] = {
        {static_cast<double>(20.1f / 20), "1.00"},  // the float average widened: 1.00499999523163
        {static_cast<double>(37.0f / 20.0f), "1.85"},
        {1.005, "1.01"},  // 15 digits read 1.00500000000000
        {2.5, "2.50"},
        {1e20, "100000000000000000000.00"},
        {kInf, "Infinity"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(FormatFixed2(c.value), c.text) << "double " << c.value;
}

TEST(NumberFormat, Integers) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(999999), "999999");
    EXPECT_EQ(FormatInt(-12), "-12");
    // The lowest value of a signed type has no positive counterpart, so negating it before writing
    // the digits would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberFormat, RoundHalfEvenToWhole) {
    // Exact halves go to the even neighbour, as 72.5 to 72 and 73.5 to 74; other values go to the
    // nearest whole number.
    const DoubleCase cases[] = {
        {72.5, "72"}, {73.5, "74"}, {62.5, "62"}, {63.5, "64"},    {0.5, "0"},      {1.5, "2"},
        {-0.5, "0"},  {-1.5, "-2"}, {-2.5, "-2"}, {72.4999, "72"}, {72.5001, "73"}, {90.0, "90"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(FormatGeneral(RoundHalfEven(c.value)), c.text) << c.value;
        // The float overload must agree: the halves are exact in float, and 72.4999 and 72.5001
        // still fall on their own sides of 72.5.
        EXPECT_EQ(FormatGeneral(RoundHalfEven(static_cast<float>(c.value))), c.text)
            << c.value << "f";
    }
    // NaN is not equal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_EQ(RoundHalfEven(kInf), kInf);
}

TEST(NumberFormat, RoundHalfEvenToDecimals) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // The value is scaled by a power of ten, rounded half to even and scaled back, so the product
    // decides: 0.375 x 100 = 37.5 goes to 38, which gives 0.38. At 1e17 a double has no room for
    // the added 0.5.
    const Case cases[] = {
        {1.75 - 2.0, 2, "-0.25"},
        {static_cast<double>(3.04f) - 3.0, 1, "0"},
        {0.125, 2, "0.12"},  // exact half, to even
        {0.375, 2, "0.38"},
        {2.675, 2, "2.68"},  // 2.675 x 100 is 267.5 in doubles
        {1.005, 2, "1"},     // 1.005 x 100 is 100.49999999999999
        {5.0, 1, "5"},
        {-0.05, 1, "0"},  // -0.5 goes to the even neighbour, negative zero
        {1234.5, 0, "1234"},
        {1e17 + 0.5, 2, "1E+17"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneral(RoundHalfEven(c.value, c.digits)), c.text) << c.value;
}

TEST(NumberFormat, CeilToInt) {
    EXPECT_EQ(CeilToInt(59.2), 60);
    EXPECT_EQ(CeilToInt(60.0), 60);
    EXPECT_EQ(CeilToInt(0.0), 0);
    // Ceiling goes towards positive infinity, so negative values lose their fraction: -0.5 gives 0
    // and -1.5 gives -1.
    EXPECT_EQ(CeilToInt(-0.5), 0);
    EXPECT_EQ(CeilToInt(-1.5), -1);
    EXPECT_EQ(CeilToInt(59.0001f), 60);
    // Values with no int32 counterpart get a fixed answer: 0 for NaN, and the nearest limit for
    // the infinities.
    EXPECT_EQ(CeilToInt(std::nan("")), 0);
    EXPECT_EQ(CeilToInt(kInf), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CeilToInt(-kInf), std::numeric_limits<int32_t>::min());
}

TEST(NumberFormat, DurationParts) {
    struct Case {
        double seconds;
        DurationParts parts;
    };
    // Seconds are rounded to whole milliseconds before the split: 83.46 gives 83460 ms, which is 1
    // min, 23 s and 460 ms. Rounding after the split could leave 60 seconds or 1000 milliseconds
    // in a part. A negative time carries its sign in each part, and NaN, infinity or a huge value
    // gives zeros.
    const Case cases[] = {
        {83.46, {1, 23, 460}},     {static_cast<double>(83.46f), {1, 23, 460}},
        {0.0005, {0, 0, 1}},                             // half a millisecond goes up
        {0.00049, {0, 0, 0}},      {3725.0, {2, 5, 0}},  // whole hours are dropped
        {59.9996, {1, 0, 0}},                            // rounding carries into the minutes
        {3599.9995, {0, 0, 0}},                          // ... and into the dropped hour
        {0.0, {0, 0, 0}},          {-83.46, {-1, -23, -460}},
        {std::nan(""), {0, 0, 0}}, {kInf, {0, 0, 0}},
        {1e300, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DurationFromSeconds(c.seconds), c.parts) << c.seconds;
}

// The time text of the statistics screen: minutes, seconds and the tenths digit.
std::string TimeText(double seconds) {
    const DurationParts p = DurationFromSeconds(seconds);
    // Integer division cuts the tenths instead of rounding them: 990 / 100 is 9, so 59.99 s shows
    // as "59.9s" and the seconds can't reach 60.
    return FormatComposite("{0:0}m {1:0}.{2:0}s", {p.minutes, p.seconds, p.milliseconds / 100});
}

TEST(NumberFormat, CompositeTimeText) {
    EXPECT_EQ(TimeText(83.46), "1m 23.4s");
    EXPECT_EQ(TimeText(0), "0m 0.0s");
    EXPECT_EQ(TimeText(3725), "2m 5.0s");
    EXPECT_EQ(TimeText(static_cast<double>(37.0f)), "0m 37.0s");
    EXPECT_EQ(TimeText(59.99), "0m 59.9s");
}

TEST(NumberFormat, CompositeItems) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Items may repeat or come out of order, and doubled braces give a literal one. The "0"
    // formats round halves away from zero, so 2.5f gives 3 where RoundHalfEven gives 2. More zeros
    // set a least width: 5 under "00" becomes "05".
    const Case cases[] = {
        {FormatComposite("{0}/{1}_{2}_{3}.png",
                         {"Screenshots", "iPhone65", std::string("store"), "DE"}),
         "Screenshots/iPhone65_store_DE.png"},
        {FormatComposite("{1}{0}{1}", {1, 2}), "212"},
        {FormatComposite("{0} {1} {2}", {12.5f, 0.1, 999999}), "12.5 0.1 999999"},
        {FormatComposite("{0:0}|{1:0}|{2:0}|{3:0}", {2.5f, 1.4999, -0.4f, -7}), "3|1|0|-7"},
        {FormatComposite("{0:00}:{1:000}", {5, 7.0f}), "05:007"},
        {FormatComposite("{{{0}}}", {4}), "{4}"},
        {FormatComposite("no items", {}), "no items"},
        {FormatComposite("", {1}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(NumberFormat, CompositeMalformedItemsStayAsWrittenWithAWarning) {
    // The only argument is 7, so index 1 has no value. In the last case the good item is still
    // filled in while the bad one stays as written.
    const std::pair<const char*, const char*> cases[] = {
        {"{1}", "{1}"},        // missing argument
        {"{0:N2}", "{0:N2}"},  // unsupported specifier
        {"{x}", "{x}"},         {"{}", "{}"}, {"{0:}", "{0:}"}, {"a{0", "a{0"},  // unclosed
        {"a}b", "a}b"},  // lone closing brace
        {"{0} {-1}", "7 {-1}"},
    };
    for (const auto& [format, expected] : cases) {
        // A fresh capture for each case, so the count below proves one warning per call.
        LogCapture capture;
        EXPECT_EQ(FormatComposite(format, {7}), expected) << format;
        ASSERT_EQ(capture.lines().size(), 1u) << format;
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(capture.lines()[0].text,
                  std::string("FormatComposite: malformed format \"") + format + "\"");
    }
    // A well-formed format must log nothing.
    LogCapture quiet;
    FormatComposite("{0:0}m {1:0}.{2:0}s", {1, 2, 3});
    EXPECT_TRUE(quiet.lines().empty());
}

}  // namespace
