// The charts over time: the figures row, the days / sessions choice with the operations'
// legend, and three chart cards (accuracy and median answer time per operation, the timed
// game's scores), drawn with strokes, discs and thin rectangles. Built once with the view;
// Show() lays them out for what the history holds. numerate-history draws the same charts.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/stroke.h"
#include "history/progress.h"
#include "scene/chart_geometry.h"

namespace numerate::scene {

class OverTimeCharts : public platform::Component {
public:
    struct Series {
        platform::Stroke* line = nullptr;
        std::vector<platform::Image*> discs;  // grows as points need them
        platform::Color color;
    };
    struct Chart {
        platform::GameObject* plot = nullptr;  // the plot rectangle, pivot at its centre
        PlotFrame frame;                       // in the plot's own coordinates
        std::vector<Series> series;            // one per operation, or the scores
        std::vector<platform::Image*> grid;
        std::vector<platform::TextLabel*> values;  // the grid lines' values, left of the plot
        std::vector<platform::TextLabel*> dates;   // under the plot
        platform::TextLabel* note = nullptr;       // shown instead of the plot when it has no point
        ChartAxis axis;                            // as last shown
    };

    platform::Scene* scene = nullptr;
    platform::GameObject* content = nullptr;   // everything but the empty state
    platform::TextLabel* emptyNote = nullptr;  // "Play a game ..."
    std::array<platform::TextLabel*, 5>
        figures{};  // in a row, best score, this week, in all, best level
    Chart accuracy, speed, scores;
    platform::Image* bestRing = nullptr;       // around the best game's disc
    platform::TextLabel* bestLabel = nullptr;  // its score

    // Lays the charts out for `progress` (kept for a change of grouping).
    void Show(const history::Progress& progress);
    void SetGrouping(history::Grouping grouping);
    history::Grouping grouping() const { return grouping_; }
    const history::Progress& shown() const { return progress_; }

private:
    void ShowLines(Chart& chart, const std::vector<history::SeriesPoint>& points, bool time);
    void ShowScores(const std::vector<history::GameScore>& games);
    void Axis(Chart& chart, const ChartAxis& axis, bool decimals);
    void Dates(Chart& chart, const std::vector<history::Millis>& times);
    platform::Image& Disc(Chart& chart, Series& series, size_t i);

    history::Progress progress_;
    history::Grouping grouping_ = history::Grouping::Days;
};

// Builds the charts under `panel` (a view filling the canvas), below its top bar.
OverTimeCharts& BuildOverTimeCharts(platform::Scene& s, platform::GameObject& panel);

// A date as the language in use writes a day and its month; a number with its decimal sign.
std::string ShortDate(int64_t localDay);
std::string AxisNumber(double value, bool decimals);

}  // namespace numerate::scene
