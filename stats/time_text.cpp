// The time text of the statistics screen.
#include "stats/time_text.h"

#include "platform/number_format.h"

namespace numerate::stats {

std::string TimeText(double seconds) {
    const platform::DurationParts parts = platform::DurationFromSeconds(seconds);
    return platform::FormatComposite("{0:0}m {1:0}.{2:0}s",
                                     {parts.minutes, parts.seconds, parts.milliseconds / 100});
}

}  // namespace numerate::stats
