// Scales and plot positions of the charts over time.
#include "scene/chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace numerate::scene {

namespace {

// The round step nearest above range / lines: 1, 2, 2.5 or 5 times a power of ten.
double RoundStep(double range, int lines) {
    // The range must be above zero for the logarithm. A range of 12 over 4 lines gives raw 3 and
    // power 1, so the step is 5.
    const double raw = range / std::max(1, lines);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

}  // namespace

ChartAxis NiceAxis(double lo, double hi, int lines, std::optional<double> floor,
                   std::optional<double> ceiling, double least) {
    if (lo > hi) std::swap(lo, hi);
    // Equal bounds still get a span: 7 and 7 with least 1 become 6.5 to 7.5.
    const double margin = std::max((hi - lo) / 10, least / 2);
    double from = lo - margin, to = hi + margin;
    if (floor) from = std::max(from, *floor);
    if (ceiling) to = std::min(to, *ceiling);
    if (to <= from) to = from + least;
    ChartAxis axis;
    axis.step = RoundStep(to - from, lines);
    // Rounds outward to whole steps; the 1e-9 stops rounding noise from adding a step when a bound
    // is already a multiple. From 0 to 10 with 4 lines, the widened -1 to 11 becomes -5 to 15.
    axis.min = std::floor(from / axis.step + 1e-9) * axis.step;
    axis.max = std::ceil(to / axis.step - 1e-9) * axis.step;
    // Rounding outward can pass the limits again. A limit need not be a multiple of the step: with
    // ceiling 12 and step 5 the last tick is 10.
    if (floor) axis.min = std::max(axis.min, *floor);
    if (ceiling) axis.max = std::min(axis.max, *ceiling);
    // Keeps the span above zero, since PlotY divides by it.
    if (axis.max <= axis.min) axis.max = axis.min + axis.step;
    // Starts at the first multiple inside the axis and turns a near-zero sum into exactly 0.
    for (double v = std::ceil(axis.min / axis.step - 1e-9) * axis.step;
         v <= axis.max + axis.step * 1e-9; v += axis.step)
        axis.ticks.push_back(std::abs(v) < axis.step * 1e-9 ? 0.0 : v);
    return axis;
}

float PlotY(const PlotFrame& frame, const ChartAxis& axis, double value) {
    const float inner = frame.rect.h - 2 * frame.inset;
    // Not clamped: a value outside the axis lands outside the inset area.
    const double t = (value - axis.min) / (axis.max - axis.min);
    return frame.rect.y + frame.inset + static_cast<float>(t) * inner;
}

platform::Vec2 PlotPoint(const PlotFrame& frame, const ChartAxis& axis, size_t index, size_t count,
                         double value) {
    const float inner = frame.rect.w - 2 * frame.inset;
    const float t = count <= 1 ? 0.5f : static_cast<float>(index) / static_cast<float>(count - 1);
    return {frame.rect.x + frame.inset + t * inner, PlotY(frame, axis, value)};
}

std::vector<size_t> LabelledIndices(size_t count, size_t most) {
    std::vector<size_t> out;
    if (count == 0 || most == 0) return out;
    if (count <= most) {
        for (size_t i = 0; i < count; ++i) out.push_back(i);
        return out;
    }
    // The spread below divides by most - 1.
    if (most == 1) return {count - 1};
    for (size_t k = 0; k < most; ++k) {
        // Integer division rounded to nearest: 10 points with 5 labels give 0, 2, 5, 7, 9.
        const size_t i = (k * (count - 1) + (most - 1) / 2) / (most - 1);
        if (out.empty() || out.back() != i) out.push_back(i);
    }
    return out;
}

}  // namespace numerate::scene
