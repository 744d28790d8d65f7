// Time zones for the tests of local days: a guard that sets the process's zone, and the
// zones with odd clocks every count of days is tried in.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace numerate::testing {

// Sets the process's time zone for a test; POSIX rules need no zone files.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Zones whose clocks skip or repeat midnight, move by half an hour or sit 14 hours from UTC,
// as POSIX rules (no zone files needed) for 2026.
struct OddZone {
    const char* name;
    const char* rule;
} const kOddZones[] = {
    {"Havana: midnight twice in November", "CST5CDT,M3.2.0/0,M11.1.0/1"},
    {"Azores: midnight skipped in March, twice in October", "<-01>1<+00>,M3.5.0/0,M10.5.0/1"},
    {"Adak", "HST10HDT,M3.2.0,M11.1.0"},
    {"Kiritimati", "<+14>-14"},
    {"Santiago: changes at midnight", "<-04>4<-03>,M9.1.6/24,M4.1.6/24"},
    {"Lord Howe: half an hour", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
};

}  // namespace numerate::testing
