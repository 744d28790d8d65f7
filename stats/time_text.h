// The time text of the statistics screen: minutes, seconds and tenths of a duration below an
// hour, as "1m 23.4s". Whole hours are dropped, as the screen has no place for them.
#pragma once

#include <string>

namespace numerate::stats {

// Seconds rounded to whole milliseconds (halves away from zero), then "{0:0}m {1:0}.{2:0}s"
// with the minutes (0..59), the seconds (0..59) and the tenths digit (the milliseconds / 100,
// remainder dropped). Nothing is zero-padded: 83.46 reads "1m 23.4s", 3725 reads "2m 5.0s".
// A value that is not finite reads "0m 0.0s".
std::string TimeText(double seconds);

}  // namespace numerate::stats
