// Dates and local days: the calendar days of the time zone in use (TZ), counted from
// 1970-01-01, the instant each begins, and the dates written and read as text. Every count of
// days (days in a row, the charts' days, a date the player gives or is shown) and every time
// stamp goes through here, so a zone whose clocks skip or repeat midnight, or move by half
// an hour, counts the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numerate::history {

// UTC milliseconds since 1970.
using Millis = int64_t;

constexpr Millis kDayMillis = 86'400'000;

struct CivilDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1 .. 12
    int32_t day = 1;    // 1 .. 31
};

// The local day of an instant.
int64_t LocalDay(Millis t);
// The first millisecond of a local day: its local midnight (the first one where the clock
// shows midnight twice), or the first time after a midnight the clock skipped. A day the zone
// skipped whole begins where the next one does.
Millis LocalDayStart(int64_t day);
// The proleptic Gregorian date of a day count, and back.
CivilDate DateOfDay(int64_t day);
int64_t DayOfDate(int64_t year, int64_t month, int64_t day);

// A day count as "2026-12-24".
std::string IsoDate(int64_t day);
// "YYYY-MM-DD" (exactly four digits, a dash, two digits, a dash, two digits) as its day
// count; nullopt for any other text or a date that does not exist ("2026-02-29").
std::optional<int64_t> ParseIsoDate(std::string_view text);
// An instant in UTC: "2026-12-24T03:30:05.250Z"; with `basic`, "20261224T033005Z" (for file
// names).
std::string IsoUtc(Millis t, bool basic = false);

}  // namespace numerate::history
