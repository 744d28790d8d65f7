// The arithmetic of the charts over time: value scales with grid lines at round values, and
// where a point of a series lands in its plot rectangle. Pure: nothing here touches the scene.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace numerate::scene {

// A value axis from `min` to `max` with grid lines at every multiple of `step` between them.
struct ChartAxis {
    double min = 0;
    double max = 1;
    double step = 1;
    std::vector<double> ticks;  // ascending, min and max included when they are multiples
};

// An axis over [lo, hi] widened by a margin of a tenth of the range (at least `least`) and
// rounded out to steps of 1, 2, 2.5 or 5 times a power of ten, with about `lines` grid lines;
// it never goes below `floor` or above `ceiling`, and a single value gets a range around it.
ChartAxis NiceAxis(double lo, double hi, int lines = 4, std::optional<double> floor = std::nullopt,
                   std::optional<double> ceiling = std::nullopt, double least = 1);

// The plot rectangle of a chart in its own coordinates (y up) and the inset kept free at its
// edges, so that a point's disc on the axis's bounds stays inside it.
struct PlotFrame {
    platform::Rect rect;  // x, y: bottom-left
    float inset = 16;
};

// Point `index` of `count` (spread evenly from left to right, a single one in the middle)
// at `value` on the axis.
platform::Vec2 PlotPoint(const PlotFrame& frame, const ChartAxis& axis, size_t index, size_t count,
                         double value);
// The height of a value on the axis (a grid line's y).
float PlotY(const PlotFrame& frame, const ChartAxis& axis, double value);

// Up to `most` indices of `count` points to label along the bottom, first and last included,
// evenly spread.
std::vector<size_t> LabelledIndices(size_t count, size_t most = 5);

}  // namespace numerate::scene
