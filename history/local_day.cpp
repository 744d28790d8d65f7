// Local days from the C library's zone rules (localtime_r only: mktime's answer for a
// midnight that happens twice depends on the call before it).
#include "history/local_day.h"

#include <cstdio>
#include <ctime>

namespace numerate::history {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr Millis kHourMillis = 3'600'000;

}  // namespace

// H. Hinnant's algorithms.
int64_t DayOfDate(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate DateOfDay(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2)), static_cast<int32_t>(m),
            static_cast<int32_t>(d)};
}

int64_t LocalDay(Millis t) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(t, 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return FloorDiv(t, kDayMillis);
    return DayOfDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Millis LocalDayStart(int64_t day) {
    // Every zone's midnight lies between 14 hours before and 12 hours after UTC's (and a
    // clock change moves it by at most a few hours more). Hour by hour from the earliest,
    // the first hour already in the day; then to the second within the hour before it.
    const Millis utcMidnight = day * kDayMillis;
    Millis after = utcMidnight - 16 * kHourMillis;
    const Millis latest = utcMidnight + 15 * kHourMillis;
    while (after < latest && LocalDay(after) < day) after += kHourMillis;
    if (after >= latest) return utcMidnight;  // a zone this cannot place: UTC's
    Millis before = after - kHourMillis;      // not yet in the day
    while (after - before > 1000) {
        const Millis mid = before + FloorDiv(after - before, 2000) * 1000;
        if (LocalDay(mid) < day)
            before = mid;
        else
            after = mid;
    }
    return after;
}

std::string IsoDate(int64_t day) {
    const CivilDate date = DateOfDay(day);
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", date.year, date.month, date.day);
    return out;
}

std::optional<int64_t> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    const int64_t day = DayOfDate(y, m, d);
    const CivilDate back = DateOfDay(day);
    if (back.year != y || back.month != m || back.day != d) return std::nullopt;
    return day;
}

std::string IsoUtc(Millis t, bool basic) {
    const int64_t day = FloorDiv(t, kDayMillis);
    const Millis inDay = t - day * kDayMillis;
    const CivilDate date = DateOfDay(day);
    const int hour = static_cast<int>(inDay / kHourMillis),
              minute = static_cast<int>(inDay / 60'000 % 60),
              second = static_cast<int>(inDay / 1000 % 60), ms = static_cast<int>(inDay % 1000);
    char out[96];
    if (basic) {
        std::snprintf(out, sizeof out, "%04d%02d%02dT%02d%02d%02dZ", date.year, date.month,
                      date.day, hour, minute, second);
    } else {
        std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month,
                      date.day, hour, minute, second, ms);
    }
    return out;
}

}  // namespace numerate::history
