// Number texts and rounding as the system displays them: general and fixed two-decimal
// formats of floats and doubles, integers, banker's rounding, ceilings, duration parts and
// the small composite format ("{0:0}m {1:0}.{2:0}s"). The decimal separator is always a point.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace numerate::platform {

// General format: rounded to 7 significant digits for a float, 15 for a double; trailing
// zeros and a bare point dropped; fixed notation while the decimal exponent is above -5 and
// below the precision, otherwise scientific ("1.234568E+07", "1E-05").
// Negative zero prints "0"; infinities "Infinity" / "-Infinity"; NaN "NaN".
// Pass a float as a float: a float widened to double prints its binary value with 15
// digits (1.005f widened reads "1.00499999523163").
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);

// Exactly two decimals: the value is first taken to 7 (float) or 15 (double) significant
// digits, then rounded to two decimals with halves away from zero (1.005f gives "1.01").
// A negative value that rounds to zero prints without its sign ("0.00").
std::string FormatFixed2(float value);
std::string FormatFixed2(double value);

// Plain decimal with a minus sign for negatives.
std::string FormatInt(int64_t value);

// Rounding to the nearest whole number, halves to the even neighbour (72.5 -> 72, 73.5 -> 74).
float RoundHalfEven(float value);
double RoundHalfEven(double value);
// Rounding to `digits` decimals (0 to 15), halves to even. The value is scaled by 10^digits,
// rounded and scaled back, as the standard library does: the scaled binary value decides
// (2.675 x 100 is 267.5 in doubles and gives 2.68; 1.005 x 100 is 100.49999999999999 and
// gives 1). Values of 1e16 and above are returned unchanged.
double RoundHalfEven(double value, int digits);

// Rounded up to a whole number. Out-of-range and NaN values saturate (NaN gives 0).
int32_t CeilToInt(double value);

// The parts of a duration below an hour. Seconds are first rounded to whole milliseconds
// with halves away from zero; whole hours are dropped. A negative duration has negative
// parts. A value that is not finite, or too large for a 64-bit millisecond count, gives all
// zeros rather than failing.
struct DurationParts {
    int32_t minutes = 0;       // 0..59 (or -59..0)
    int32_t seconds = 0;       // 0..59
    int32_t milliseconds = 0;  // 0..999
    bool operator==(const DurationParts&) const = default;
};
DurationParts DurationFromSeconds(double seconds);

// One argument of FormatComposite.
class FormatArg {
public:
    FormatArg(int value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(long value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(long long value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(unsigned value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(unsigned long value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(std::string_view value) : value_(value) {}
    FormatArg(const char* value) : value_(std::string_view(value)) {}
    FormatArg(const std::string& value) : value_(std::string_view(value)) {}

    // The text of the argument for a format item: pattern empty for "{N}", else the part after
    // the colon ("0" in "{N:0}").
    std::string Format(std::string_view pattern) const;

private:
    std::variant<int64_t, float, double, std::string_view> value_;
};

// Composite format: literal text with items "{N}" (the argument in its general text form)
// and "{N:0}", "{N:00}", ... (a number rounded to a whole number, halves away from zero,
// with at least as many digits as zeros; a string argument prints as is). "{{" and "}}"
// stand for single braces. An item that is malformed, names a missing argument or uses
// another specifier is copied into the result unchanged (and a warning is logged), so a
// bad format never ends the caller's work.
// String arguments are views: they must outlive the call (they do in a single expression).
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace numerate::platform
