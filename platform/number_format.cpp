// Number texts: every format starts from the value's decimal digits correctly rounded to the
// precision of its type (std::to_chars, which ignores the C locale), then works on digits.
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/log.h"

namespace numerate::platform {
namespace {

// Turns numbers into text by way of a string of significant decimal digits, and holds the rounding
// helpers that go with it. ToDecimal produces the digits and exponent; General lays them out in
// fixed or scientific form, while Fixed has RoundedUnits round them a second time to a number of
// decimals. The public functions choose the precision by argument type, so the float and double
// overloads can give different texts for the same value. FormatComposite parses a format string
// and hands each valid item to FormatArg::Format, which uses the same helpers.
constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

// value = digits[0].digits[1..] x 10^exponent; digits has exactly `precision` characters.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Expects a finite value, since the loop below collects digits only. The precision passed to
// to_chars is one less because scientific form counts the digits after the point: 1500 at
// precision 7 reads "1.500000e+03" and gives digits "1500000" and exponent 3.
Decimal ToDecimal(double value, int precision) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, precision - 1);
    (void)ec;  // 64 characters always hold 15 digits, the point and a three-digit exponent
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    }
    // The exponent reads "e+07" or "e-300"; to_chars writes no terminating zero.
    if (p != end) {
        ++p;
        const bool negativeExponent = *p == '-';
        // The sign is skipped by hand because from_chars does not accept a leading plus.
        if (*p == '+' || *p == '-') ++p;
        std::from_chars(p, end, d.exponent);
        if (negativeExponent) d.exponent = -d.exponent;
    }
    return d;
}

// "Infinity", "-Infinity", "NaN", or empty for a finite value.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return {};
}

std::string General(double value, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return "0";  // also negative zero
    Decimal d = ToDecimal(value, precision);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int e = d.exponent;
    std::string out = d.negative ? "-" : "";
    // With trailing zeros gone, 1500 has digits "15" and e = 3, so two zeros are appended to fill
    // four integer digits. For 0.0025, e is -3 and two zeros go between the point and "25". As a
    // float, 12345678 has e = 7, which is not below the precision, and becomes "1.234568E+07".
    if (e > -5 && e < precision) {
        if (e >= 0) {
            const size_t intDigits = static_cast<size_t>(e) + 1;
            if (d.digits.size() <= intDigits) {
                out += d.digits;
                out.append(intDigits - d.digits.size(), '0');
            } else {
                out += d.digits.substr(0, intDigits);
                out += '.';
                out += d.digits.substr(intDigits);
            }
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-e - 1), '0');
            out += d.digits;
        }
    } else {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        out += 'E';
        out += e < 0 ? '-' : '+';
        std::string exp = std::to_string(std::abs(e));
        if (exp.size() < 2) exp.insert(0, 1, '0');
        out += exp;
    }
    return out;
}

// The digits of the value rounded to `decimals` decimals with halves away from zero, as
// one integer in units of 10^-decimals ("101" for 1.005 at two decimals).
std::string RoundedUnits(const Decimal& d, int decimals) {
    // Digits at index below `keep` weigh at least 10^-decimals.
    const long keep = static_cast<long>(d.exponent) + 1 + decimals;
    // The first digit lies more than one place below the last decimal kept, so the value is under
    // a tenth of a unit: 0.0009 at two decimals has keep = -4 + 1 + 2 = -1.
    if (keep < 0) return "0";
    // The first digit is the one just after the last kept place and alone decides the rounding:
    // 0.005 at two decimals has keep 0 and gives "1", that is 0.01.
    if (keep == 0) return d.digits[0] >= '5' ? "1" : "0";
    std::string units =
        d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(keep)));
    // Pads when more places are asked for than there are digits: 1234567 at two decimals has keep
    // 9 and gets two zeros.
    units.append(static_cast<size_t>(keep) - units.size(), '0');
    const char next =
        static_cast<size_t>(keep) < d.digits.size() ? d.digits[static_cast<size_t>(keep)] : '0';
    if (next >= '5') {
        // Carries through trailing nines. 9.995 at two decimals keeps "999" and sees a 5 next, so
        // the units become "000" and then "1000", which Fixed prints as 10.00.
        size_t i = units.size();
        while (i > 0 && units[i - 1] == '9') units[--i] = '0';
        if (i == 0) {
            units.insert(0, 1, '1');
        } else {
            ++units[i - 1];
        }
    }
    const size_t firstNonZero = units.find_first_not_of('0');
    return firstNonZero == std::string::npos ? "0" : units.substr(firstNonZero);
}

// Fixed notation with `decimals` decimals and at least `minIntDigits` integer digits.
std::string Fixed(double value, int precision, int decimals, int minIntDigits) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    std::string units = "0";
    bool negative = false;
    if (value != 0) {
        const Decimal d = ToDecimal(value, precision);
        units = RoundedUnits(d, decimals);
        // The sign is decided after rounding, so -0.001 at two decimals gives "0.00" and not
        // "-0.00".
        negative = d.negative && units != "0";
    }
    const size_t width = static_cast<size_t>(decimals + std::max(minIntDigits, 1));
    // Leading zeros guarantee a digit before the point: 0.05 has units "5", padded to "005" and
    // printed as "0.05".
    if (units.size() < width) units.insert(0, width - units.size(), '0');
    if (decimals > 0) units.insert(units.size() - static_cast<size_t>(decimals), 1, '.');
    // Single characters are inserted as characters: g++ 12 at -O3 warns falsely
    // (-Wrestrict) when a string literal is inserted or prepended.
    if (negative) units.insert(0, 1, '-');
    return units;
}

}  // namespace

std::string FormatGeneral(float value) {
    return General(static_cast<double>(value), kFloatPrecision);
}
std::string FormatGeneral(double value) {
    return General(value, kDoublePrecision);
}

std::string FormatFixed2(float value) {
    return Fixed(static_cast<double>(value), kFloatPrecision, 2, 1);
}
std::string FormatFixed2(double value) {
    return Fixed(value, kDoublePrecision, 2, 1);
}

std::string FormatInt(int64_t value) {
    return std::to_string(value);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for every finite double
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    // An exact half goes to whichever neighbour is even. Since floor rounds down, -2.5 has below =
    // -3, which is odd, and gives -2; -1.5 has below = -2 and stays there.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Widening a float to double is exact, so a half is recognised just as it would be in float.
float RoundHalfEven(float value) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(value)));
}

double RoundHalfEven(double value, int digits) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    digits = std::clamp(digits, 0, 15);
    // Written as a negated comparison so that NaN, for which every ordering test is false, is also
    // returned unchanged.
    if (!(std::fabs(value) < 1e16)) return value;
    const double power = kPowers[digits];
    return RoundHalfEven(value * power) / power;
}

int32_t CeilToInt(double value) {
    if (std::isnan(value)) return 0;
    const double up = std::ceil(value);
    // Both limits are tested before the cast, because converting an out-of-range double to int32_t
    // is undefined behaviour. Infinities are caught here too.
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (up <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(up);
}

DurationParts DurationFromSeconds(double seconds) {
    // The same bound as a 100-nanosecond tick count in 64 bits.
    constexpr double kMaxMilliseconds = 922337203685477.0;
    // Adding half a millisecond in the direction of the sign makes the later truncation round
    // halves away from zero: -0.0625 s is -62.5 ms, becomes -63.0 and gives -63.
    const double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    if (!std::isfinite(millis) || std::fabs(millis) > kMaxMilliseconds) return {};
    const auto total = static_cast<int64_t>(millis);  // truncation: halves went away from zero
    DurationParts parts;
    // Remainders keep the sign of the total, so all parts of a negative duration are zero or
    // negative. 61.25 s is 61250 ms, giving 250 ms, 1 s and 1 min.
    parts.milliseconds = static_cast<int32_t>(total % 1000);
    parts.seconds = static_cast<int32_t>(total / 1000 % 60);
    parts.minutes = static_cast<int32_t>(total / 60000 % 60);
    return parts;
}

std::string FormatArg::Format(std::string_view pattern) const {
    // A string argument ignores the pattern, so "{0:00}" prints it as it stands.
    if (const auto* text = std::get_if<std::string_view>(&value_)) return std::string(*text);
    if (pattern.empty()) {
        if (const auto* i = std::get_if<int64_t>(&value_)) return FormatInt(*i);
        if (const auto* f = std::get_if<float>(&value_)) return FormatGeneral(*f);
        return FormatGeneral(std::get<double>(value_));
    }
    // Only "0", "00", ...: a whole number with at least that many digits.
    const int minDigits = static_cast<int>(pattern.size());
    if (const auto* i = std::get_if<int64_t>(&value_)) {
        // The magnitude is taken in unsigned arithmetic because negating the smallest int64_t
        // would overflow. Zeros are added before the sign, so -5 with pattern "00" gives "-05".
        std::string digits =
            std::to_string(*i < 0 ? -static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i));
        if (digits.size() < pattern.size()) digits.insert(0, pattern.size() - digits.size(), '0');
        if (*i < 0) digits.insert(0, 1, '-');
        return digits;
    }
    if (const auto* f = std::get_if<float>(&value_))
        return Fixed(*f, kFloatPrecision, 0, minDigits);
    return Fixed(std::get<double>(value_), kDoublePrecision, 0, minDigits);
}

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    bool malformed = false;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            // "}}" is a brace; a lone one is kept as it is.
            const bool doubled = i + 1 < format.size() && format[i + 1] == '}';
            // A lone closing brace still prints, but marks the format as malformed.
            malformed = malformed || !doubled;
            out += '}';
            i += doubled ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const size_t close = format.find('}', i);
        // Without a closing brace no item can be parsed, so the rest of the format is copied as
        // text and the loop ends.
        if (close == std::string_view::npos) {
            malformed = true;
            out += format.substr(i);
            break;
        }
        // For "{0:00}" the item is "0:00", split into index "0" and pattern "00"; an argument of 5
        // then prints "05". Without a colon the whole item is the index and the pattern is empty.
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        const std::string_view pattern =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        size_t index = 0;
        auto [ptr, ec] =
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must use up its whole text, so "1x" and an empty index are rejected.
        const bool indexOk =
            ec == std::errc{} && ptr == indexText.data() + indexText.size() && !indexText.empty();
        // A colon must be followed by at least one zero and nothing else; "{0:}" counts as
        // malformed.
        const bool patternOk = (colon == std::string_view::npos || !pattern.empty()) &&
                               pattern.find_first_not_of('0') == std::string_view::npos;
        if (!indexOk || !patternOk || index >= args.size()) {
            malformed = true;
            out += format.substr(i, close - i + 1);
        } else {
            out += (args.begin() + index)->Format(pattern);
        }
        i = close + 1;
    }
    // Logged once after the loop, however many items were bad.
    if (malformed)
        Log::Warning("FormatComposite: malformed format \"" + std::string(format) + "\"");
    return out;
}

}  // namespace numerate::platform
