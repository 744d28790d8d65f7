// The chart command of numerate-history: the view over time of a history, as a PNG.
#pragma once

#include <string>

#include "history/progress.h"

namespace numerate::tools {

struct ChartOptions {
    std::string out;       // the PNG to write
    std::string language;  // a language tag ("en", "de", ...); empty: the desktop's, as the game
    int width = 1080;      // pixels
    int height = 1920;
};

// Draws the view over time of `progress` as of `now`; the exit status of the command (0 done,
// 1 the picture could not be drawn or written, 2 bad usage).
int DrawChart(const history::Progress& progress, history::Millis now, const ChartOptions& options);

}  // namespace numerate::tools
