// Dates as text: ISO dates and UTC stamps against the C library's calendar, the dates of local
// days in zones with odd clocks, and the dates a player may type or not.
#include "history/local_day.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/history/zones.h"

namespace numerate::testing {
namespace {

using history::Millis;

TEST(Dates, IsoDatesReadBackAsTheirDayAndNothingElseIsADate) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2026-12-24", true},  {"1970-01-01", true},  {"2024-02-29", true},   {"2000-02-29", true},
        {"0001-01-01", true},  {"9999-12-31", true},  {"1969-12-31", true},   {"2026-02-29", false},
        {"1900-02-29", false}, {"2026-04-31", false}, {"2026-13-01", false},  {"2026-00-10", false},
        {"2026-01-00", false}, {"2026-1-01", false},  {"2026-01-01 ", false}, {"20260101", false},
        {"2026/01/01", false}, {"-026-01-01", false}, {"2026-0a-01", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto day = history::ParseIsoDate(c.text);
        ASSERT_EQ(day.has_value(), c.valid);
        if (day) {
            EXPECT_EQ(history::IsoDate(*day), c.text);
        }
    }
    EXPECT_EQ(history::ParseIsoDate("1970-01-01"), 0);
    EXPECT_EQ(history::ParseIsoDate("1969-12-31"), -1);
}

// The stamps are UTC whatever the zone, and read as the C library's calendar reads them, before
// 1970 too.
TEST(Dates, UtcStampsMatchTheCalendarOfTheCLibrary) {
    EXPECT_EQ(history::IsoUtc(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(history::IsoUtc(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(history::IsoUtc(1798083005250), "2026-12-24T03:30:05.250Z");
    EXPECT_EQ(history::IsoUtc(1798083005250, true), "20261224T033005Z");
    EXPECT_EQ(history::IsoUtc(253'402'300'799'000), "9999-12-31T23:59:59.000Z");
    ZoneGuard zone(kOddZones[0].rule);
    for (Millis t = -40LL * 365 * 86'400'000; t < 90LL * 365 * 86'400'000;
         t += 86'400'000LL * 97 + 3'601'234) {
        const Millis floor = t / 1000 - (t % 1000 < 0);  // the second it falls in
        const std::time_t seconds = static_cast<std::time_t>(floor);
        std::tm tm{};
        ASSERT_TRUE(gmtime_r(&seconds, &tm));
        char want[64];
        std::strftime(want, sizeof want, "%Y-%m-%dT%H:%M:%S", &tm);
        const std::string ms = std::to_string(t - floor * 1000 + 1000).substr(1);
        EXPECT_EQ(history::IsoUtc(t), std::string(want) + "." + ms + "Z") << t;
    }
}

// A local day's date is the one the clock shows at its first and last second, in every zone.
TEST(Dates, ALocalDaysDateIsTheClocksDateInZonesWithOddClocks) {
    const int64_t first = history::DayOfDate(2026, 1, 1), last = history::DayOfDate(2026, 12, 31);
    for (const OddZone& z : kOddZones) {
        SCOPED_TRACE(z.name);
        ZoneGuard zone(z.rule);
        for (int64_t day = first; day <= last; ++day) {
            for (Millis t : {history::LocalDayStart(day), history::LocalDayStart(day + 1) - 1000}) {
                const std::time_t seconds = static_cast<std::time_t>(t / 1000);
                std::tm local{};
                ASSERT_TRUE(localtime_r(&seconds, &local));
                char want[16];
                std::strftime(want, sizeof want, "%Y-%m-%d", &local);
                ASSERT_EQ(history::IsoDate(history::LocalDay(t)), want) << t;
                ASSERT_EQ(history::ParseIsoDate(want), day);
            }
        }
        // A stamp does not follow the zone.
        EXPECT_EQ(history::IsoUtc(1798083005250), "2026-12-24T03:30:05.250Z");
    }
}

}  // namespace
}  // namespace numerate::testing
