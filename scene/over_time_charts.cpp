// The charts over time, built once and laid out again for each history shown. Points are
// evenly spaced in time order; a series leaves a gap where a point is missing, and its line
// never bridges one.
#include "scene/over_time_charts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/glyphs.h"
#include "core/operations.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "scene/fit_width.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {

using history::Millis;
using platform::Color;
using platform::Image;
using platform::TextLabel;

// An operation's colour, in its line and the legend (by id - 1).
Color OperationColor(size_t index) {
    // The index goes into the table unchecked. The chart lines and the legend both count from 0
    // and stop at the number of operations, which keeps it in range.
    return core::kOperationTable[index].line.color();
}
constexpr Color kGridColor = theme::kSwitchOff;  // #3A4260
constexpr float kGridWidth = 2;
constexpr float kLineWidth = 6;
constexpr float kDisc = 14;
constexpr float kLabelSize = 34;

// Layout, from the panel's top edge down (canvas units).
constexpr float kWidth = 1080 - 2 * theme::kMargin;  // 960
// Each block starts where the one above ends, plus a gap of 20. A taller figures card or choice
// row therefore pushes down what follows and takes its space from the charts.
constexpr float kFiguresTop = theme::kTopBarHeight + 20;
constexpr float kFiguresHeight = 180;
constexpr float kChoiceTop = kFiguresTop + kFiguresHeight + 20;
constexpr float kChoiceHeight = theme::kTouchHeight;
constexpr float kChartsTop = kChoiceTop + kChoiceHeight + 20;
constexpr float kChartGap = 20;
// The three cards share the height that is left after two gaps, so the lowest one ends 30 units
// above the bottom of the 1920-unit canvas.
constexpr float kChartHeight = (1920 - 30 - kChartsTop - 2 * kChartGap) / 3;
// Inside a chart card: its title above the plot, the values at its left, the dates below.
constexpr float kPlotLeft = 110, kPlotRight = 30, kPlotTop = 70, kPlotBottom = 60;

// Looks the key up at the time of the call, so text set during a later layout follows the language
// then in use. The English text is returned when there is no Language instance or it has no value
// for the key.
std::string Text(const std::string& key, const std::string& english) {
    if (i18n::Language::instance)
        if (auto value = i18n::Language::instance->GetString(key)) return *value;
    return english;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again and cannot loop for ever. The searched text must not be empty, since an empty
// one matches at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Makes a label without any text. It serves numbers, dates and notes, whose text is set when a
// history is laid out.
TextLabel& Plain(Scene& s, GameObject* parent, std::string name, Vec2 position, Vec2 size,
                 float fontSize, Color color = theme::kTextSecondary,
                 platform::HorizontalAlignment align = platform::HorizontalAlignment::Center) {
    return MakeLabel(s, parent,
                     {.name = std::move(name),
                      .key = "",
                      .box = {.position = position, .size = size},
                      .fontSize = fontSize,
                      .color = color,
                      .align = align});
}

// Makes a card and the fixed stock of objects that later layouts move, show and hide. The returned
// chart holds plain pointers to objects created in the scene. The order of creation matters,
// because later objects of the plot lie over earlier ones.
OverTimeCharts::Chart MakeChart(Scene& s, GameObject& panel, const std::string& name, float top,
                                const char* title, const char* key, int lines) {
    OverTimeCharts::Chart chart;
    Image& card = MakeImage(s, &panel, name, kTop, {0, -top - kChartHeight / 2},
                            {kWidth, kChartHeight}, theme::kSurface, theme::kCornerRadius);
    card.raycastTarget = false;
    MakeLabel(s, &card.gameObject(),
              {.name = "Title",
               .text = title,
               .key = key,
               .box = {.anchor = kTop,
                       .position = {0, -kPlotTop / 2},
                       .size = {kWidth - 60, kPlotTop - 10}},
               .fontSize = theme::kCaptionSize,
               .fitMin = 26});
    // The plot is the card less its four margins: 960 - 110 - 30 = 820 units wide. As the left
    // margin is the larger one, the centre lies right of the card's middle, at -480 + 110 + 410 =
    // 40.
    const Vec2 size{kWidth - kPlotLeft - kPlotRight, kChartHeight - kPlotTop - kPlotBottom};
    const Vec2 centre{-kWidth / 2 + kPlotLeft + size.x / 2,
                      kChartHeight / 2 - kPlotTop - size.y / 2};
    GameObject& plot = MakeObject(s, &card.gameObject(), "Plot", kCentre, centre, size);
    chart.plot = &plot;
    // The frame is measured from the plot's centre, with x and y at its lower left corner, so x
    // runs from -410 to 410. Positions computed from it can be given directly to children anchored
    // at the centre.
    chart.frame.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    chart.frame.inset = 20;
    // The grid lines first, under the axes, the lines and the discs.
    for (int i = 0; i < 8; ++i) {
        // Eight grid lines and value labels are made hidden. Axis() shows one pair per tick, so
        // this number is also the most ticks that a chart can display.
        Image& line = MakeImage(s, &plot, "Grid" + std::to_string(i), kCentre, {0, 0},
                                {size.x, kGridWidth}, kGridColor);
        line.raycastTarget = false;
        line.gameObject().SetActive(false);
        chart.grid.push_back(&line);
        chart.values.push_back(&Plain(s, &plot, "Value" + std::to_string(i), {0, 0},
                                      {kPlotLeft - 16, 52}, kLabelSize, theme::kTextSecondary,
                                      platform::HorizontalAlignment::Right));
        chart.values.back()->gameObject().SetActive(false);
    }
    MakeImage(s, &plot, "AxisY", kCentre, {-size.x / 2, 0}, {kGridWidth, size.y}, kGridColor)
        .raycastTarget = false;
    MakeImage(s, &plot, "AxisX", kCentre, {0, -size.y / 2}, {size.x, kGridWidth}, kGridColor)
        .raycastTarget = false;
    for (int i = 0; i < lines; ++i) {
        OverTimeCharts::Series series;
        GameObject& line =
            MakeObject(s, &plot, "Line" + std::to_string(i + 1), kCentre, {0, 0}, size);
        series.line = &line.AddComponent<platform::Stroke>();
        series.line->width = kLineWidth;
        // A chart with a single line uses the accent colour. With more lines, line i belongs to
        // operation i + 1 and has the colour that the legend shows for it.
        series.color = lines == 1 ? theme::kAccent : OperationColor(static_cast<size_t>(i));
        series.line->color = series.color;
        chart.series.push_back(std::move(series));
    }
    // The discs of a full series, so that opening the view makes no object.
    for (OverTimeCharts::Series& series : chart.series)
        for (size_t i = 0; i < history::kSeriesLength; ++i) {
            Image& disc = MakeImage(s, &plot, "Point", kCentre, {0, 0}, {kDisc, kDisc},
                                    series.color, kDisc / 2);
            disc.raycastTarget = false;
            disc.gameObject().SetActive(false);
            series.discs.push_back(&disc);
        }
    for (int i = 0; i < 4; ++i) {  // four dates leave room for the widest ones
        // The label's centre is 32 units under the plot and its height is 52, so it covers 6 to 58
        // units below the edge and fits the bottom margin of 60.
        chart.dates.push_back(&Plain(s, &plot, "Date" + std::to_string(i), {0, -size.y / 2 - 32},
                                     {170, 52}, kLabelSize));
        chart.dates.back()->gameObject().SetActive(false);
    }
    // The note covers the plot less 20 units at each side and stays hidden until a layout finds
    // nothing to draw.
    chart.note = &Plain(s, &plot, "Note", {0, 0}, {size.x - 40, size.y - 40}, theme::kCaptionSize);
    chart.note->SetWordWrap(true);
    chart.note->gameObject().SetActive(false);
    return chart;
}

}  // namespace

// Fills the language's pattern with the parts of the date. For the 5th of March the default
// pattern "{d} {mon}" becomes "5 Mar", while a pattern "{d}.{mm}." would give "5.03.".
std::string ShortDate(int64_t localDay) {
    const history::CivilDate date = history::DateOfDay(localDay);
    std::string pattern = Text("date_day_month", "{d} {mon}");
    const std::string months =
        Text("months_short", "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec");
    // The month's number is the fallback, kept when the language's list of names ends before this
    // month is reached.
    std::string month = std::to_string(date.month);
    size_t start = 0;
    for (int m = 1; m <= 12; ++m) {
        const size_t end = months.find('|', start);
        if (m == date.month) {
            // For March the loop has passed "Jan|" and "Feb|", so start is 8 and end is 11, which
            // cuts out "Mar". The last name has no separator after it and runs to the end of the
            // list.
            month =
                months.substr(start, end == std::string::npos ? std::string::npos : end - start);
            break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string mm = (date.month < 10 ? "0" : "") + std::to_string(date.month);
    // The closing brace is part of each token, so "{m}" does not match inside "{mm}" or "{mon}".
    ReplaceAll(pattern, "{mon}", month);
    ReplaceAll(pattern, "{mm}", mm);
    ReplaceAll(pattern, "{m}", std::to_string(date.month));
    ReplaceAll(pattern, "{d}", std::to_string(date.day));
    return pattern;
}

// Whole numbers are written without a fraction even on an axis with decimals, and the small
// tolerance catches a tick such as 2.9999999999 that arithmetic left just beside 3. Without
// decimals the value is rounded to the nearest whole number.
std::string AxisNumber(double value, bool decimals) {
    if (!decimals || std::abs(value - std::round(value)) < 1e-9)
        return platform::FormatInt(std::llround(value));
    // At most two decimals are kept: 1.234 becomes 123.4, then 123, then 1.23. The point is then
    // exchanged for the language's decimal sign, for example "1,23".
    std::string text = platform::FormatGeneral(std::round(value * 100) / 100);
    ReplaceAll(text, ".", Text("number_decimal", "."));
    return text;
}

OverTimeCharts& BuildOverTimeCharts(Scene& s, GameObject& panel) {
    // Everything except the empty note goes under this object, so switching it off hides the
    // figures, the choice and the charts at once. The note hangs on the panel itself and can stay
    // visible then.
    GameObject& content = MakeObject(s, &panel, "Charts", kCentre, {0, 0}, {1080, 1920});
    OverTimeCharts& charts = content.AddComponent<OverTimeCharts>();
    // Disc() needs the scene later, to make more discs when a series outgrows its stock.
    charts.scene = &s;
    charts.content = &content;

    // The figures: five columns of one card, each a number over its caption.
    Image& card = MakeImage(s, &content, "Figures", kTop, {0, -kFiguresTop - kFiguresHeight / 2},
                            {kWidth, kFiguresHeight}, theme::kSurface, theme::kCornerRadius);
    card.raycastTarget = false;
    // The position in this table is the index into charts.figures, and Show() writes its values by
    // the same index. Reordering the rows here means reordering the SetText calls there. The
    // number of rows must also stay within the array of five.
    struct Figure {
        const char* name;
        const char* caption;
        const char* key;
    } const figures[] = {
        {"InARow", "Days in a row", "over_time_in_a_row"},
        {"ThisWeek", "This week", "over_time_this_week"},
        {"InAll", "Problems in all", "over_time_in_all"},
        {"BestScore", "Best score", "stat_best_score"},
        {"BestLevel", "Best level", "stat_best_level"},
    };
    // With 10 units free at each end of the card, a column is (960 - 20) / 5 = 188 wide. The
    // centres run from -376 for the first column to 376 for the last.
    const float column = (kWidth - 20) / 5;
    for (size_t i = 0; i < std::size(figures); ++i) {
        const float x = -kWidth / 2 + 10 + column * (static_cast<float>(i) + 0.5f);
        TextLabel& number = Plain(s, &card.gameObject(), figures[i].name, {x, 44},
                                  {column - 10, 84}, 56, theme::kText);
        FitToWidth(number, 30);
        charts.figures[i] = &number;
        TextLabel& caption = MakeLabel(s, &card.gameObject(),
                                       {.name = std::string(figures[i].name) + "Caption",
                                        .text = figures[i].caption,
                                        .key = figures[i].key,
                                        .box = {.position = {x, -42}, .size = {column - 10, 84}},
                                        .fontSize = 28,
                                        .color = theme::kTextSecondary});
        caption.SetWordWrap(true);
    }

    // Days or sessions, and the legend of the operations beside the choice.
    GameObject& choice = MakeObject(s, &content, "Choice", kTop,
                                    {0, -kChoiceTop - kChoiceHeight / 2}, {kWidth, kChoiceHeight});
    platform::ToggleGroup& group = choice.AddComponent<platform::ToggleGroup>();
    OverTimeCharts* target = &charts;
    // Days starts switched on because grouping_ also starts as Days. A callback for it before any
    // other choice therefore finds the grouping unchanged and returns without touching the charts.
    MakeToggle(s, &choice,
               {.name = "Days",
                .caption = "Days",
                .key = "over_time_days",
                .box = {.position = {-kWidth / 2 + 120, 0}, .size = {240, kChoiceHeight}},
                .group = &group,
                .on = true,
                .onValueChanged = [target](bool on) {
                    if (on) target->SetGrouping(history::Grouping::Days);
                }});
    MakeToggle(s, &choice,
               {.name = "Sessions",
                .caption = "Sessions",
                .key = "over_time_sessions",
                .box = {.position = {-kWidth / 2 + 380, 0}, .size = {240, kChoiceHeight}},
                .group = &group,
                .onValueChanged = [target](bool on) {
                    // Choosing one toggle switches the other off, and the callbacks act on the
                    // switched-on one alone, so a change of choice does not lay the charts out
                    // twice.
                    if (on) target->SetGrouping(history::Grouping::Sessions);
                }});
    // The legend takes the right-hand 420 units of the row, from 60 to 480 about its centre. The
    // Sessions toggle ends at 20, which leaves a gap of 40 between them.
    GameObject& legend =
        MakeObject(s, &choice, "Legend", kCentre, {kWidth / 2 - 210, 0}, {420, kChoiceHeight});
    const float legendPitch = 420.0f / core::kOperationCount;
    for (int i = 0; i < core::kOperationCount; ++i) {
        const float x = -210 + legendPitch * (static_cast<float>(i) + 0.5f);
        const Color color = OperationColor(static_cast<size_t>(i));
        // The glyph's box spans x - 47 to x + 3 and the swatch x + 6 to x + 42, so the pair needs
        // about 90 units of the pitch. The swatch is as thick as a chart line, as a sample of it.
        MakeLabel(s, &legend,
                  {.name = "Glyph" + std::to_string(i + 1),
                   .text = core::kOperationTable[i].glyph,
                   .box = {.position = {x - 22, 0}, .size = {50, 60}},
                   .fontSize = 44,
                   .color = color});
        MakeImage(s, &legend, "Swatch" + std::to_string(i + 1), kCentre, {x + 24, 0},
                  {36, kLineWidth}, color, kLineWidth / 2)
            .raycastTarget = false;
    }

    // The first two charts get one series per operation, which lets ShowLines() use a series'
    // index as the operation's index. The scores chart has one series, the one that ShowScores()
    // fills.
    charts.accuracy = MakeChart(s, content, "Accuracy", kChartsTop, "Right answers (%)",
                                "over_time_accuracy", core::kOperationCount);
    charts.speed = MakeChart(s, content, "Speed", kChartsTop + kChartHeight + kChartGap,
                             "Median answer time (s)", "over_time_speed", core::kOperationCount);
    charts.scores = MakeChart(s, content, "Scores", kChartsTop + 2 * (kChartHeight + kChartGap),
                              "Timed game: score per game", "over_time_scores", 1);
    // The ring and its label belong to the scores plot, so that chart must exist first. The ring
    // is 34 units across around a disc of 14, which leaves the disc visible inside it.
    charts.bestRing = &MakeImage(s, charts.scores.plot, "Best", kCentre, {0, 0},
                                 {kDisc + 20, kDisc + 20}, theme::kText, (kDisc + 20) / 2);
    charts.bestRing->ringThickness = 4;
    charts.bestRing->raycastTarget = false;
    charts.bestRing->gameObject().SetActive(false);
    charts.bestLabel =
        &Plain(s, charts.scores.plot, "BestScore", {0, 0}, {160, 52}, kLabelSize, theme::kText);
    charts.bestLabel->gameObject().SetActive(false);

    // The empty state takes the place of everything else.
    charts.emptyNote = &MakeLabel(s, &panel,
                                  {.name = "Empty",
                                   .text = "Play a game to see your progress here",
                                   .key = "over_time_empty",
                                   .box = {.size = {kWidth, 300}},
                                   .fontSize = theme::kBodySize,
                                   .color = theme::kTextSecondary});
    charts.emptyNote->SetWordWrap(true);
    charts.emptyNote->gameObject().SetActive(false);
    return charts;
}

void OverTimeCharts::SetGrouping(history::Grouping grouping) {
    if (grouping == grouping_) return;
    grouping_ = grouping;
    // Passes the stored history back in, so a change of grouping needs nothing from the caller.
    Show(progress_);
}

void OverTimeCharts::Show(const history::Progress& progress) {
    // SetGrouping() passes progress_ itself, and then there is nothing to copy. Any other history
    // is copied, so the caller's object need not outlive the call.
    if (&progress != &progress_) progress_ = progress;
    const bool empty = progress_.empty();
    content->SetActive(!empty);
    emptyNote->gameObject().SetActive(empty);
    // The hidden charts keep their previous contents. That does no harm, because the next history
    // that is not empty sets the figures and all three charts again.
    if (empty) return;

    const history::ProgressFigures& f = progress_.figures;
    figures[0]->SetText(platform::FormatInt(f.daysInARow));
    figures[1]->SetText(platform::FormatInt(f.thisWeek));
    figures[2]->SetText(platform::FormatInt(f.inAll));
    // The test is for the presence of a best score and not for its value, so a best score of 0 is
    // shown as 0 and a dash means that there is none.
    figures[3]->SetText(f.bestScore ? platform::FormatInt(*f.bestScore) : "-");
    figures[4]->SetText(f.bestLevel ? platform::FormatInt(*f.bestLevel) : "-");

    // The grouping changes the accuracy and speed charts. The scores have one point per game under
    // either choice.
    const auto& points = grouping_ == history::Grouping::Days ? progress_.days : progress_.sessions;
    ShowLines(accuracy, points, false);
    ShowLines(speed, points, true);
    ShowScores(progress_.games);
}

// Returns disc i and first makes as many as are missing. Callers ask for 0, 1, 2 and so on, and
// place and show each one, so a newly made disc is not left at the plot's centre.
platform::Image& OverTimeCharts::Disc(Chart& chart, Series& series, size_t i) {
    while (series.discs.size() <= i) {
        Image& disc = MakeImage(*scene, chart.plot, "Point", kCentre, {0, 0}, {kDisc, kDisc},
                                series.color, kDisc / 2);
        disc.raycastTarget = false;
        series.discs.push_back(&disc);
    }
    return *series.discs[i];
}

void OverTimeCharts::Axis(Chart& chart, const ChartAxis& axis, bool decimals) {
    // Kept for Dates(), which reads chart.axis, so Axis() has to run before it in each layout.
    chart.axis = axis;
    for (size_t i = 0; i < chart.grid.size(); ++i) {
        // Lines without a tick are hidden, so an axis with no ticks clears the whole grid. Ticks
        // beyond the available lines are not drawn.
        const bool shown = i < axis.ticks.size();
        chart.grid[i]->gameObject().SetActive(shown);
        chart.values[i]->gameObject().SetActive(shown);
        if (!shown) continue;
        const float y = PlotY(chart.frame, axis, axis.ticks[i]);
        chart.grid[i]->rect().anchoredPosition = {0, y};
        // With the plot's left edge at -410 the label's centre is at -469. Its width of 94 puts
        // the right-aligned text's edge at -422, which is 12 units short of the axis.
        chart.values[i]->rect().anchoredPosition = {chart.frame.rect.x - kPlotLeft / 2 - 4, y};
        chart.values[i]->SetText(AxisNumber(axis.ticks[i], decimals));
    }
}

void OverTimeCharts::Dates(Chart& chart, const std::vector<Millis>& times) {
    const std::vector<size_t> shown = LabelledIndices(times.size(), chart.dates.size());
    for (size_t i = 0; i < chart.dates.size(); ++i) {
        TextLabel& label = *chart.dates[i];
        label.gameObject().SetActive(i < shown.size());
        if (i >= shown.size()) continue;
        // Takes the same index and count as the point itself, so the date stands under its disc.
        // Just the x is used, and the axis minimum merely fills the value's place.
        const Vec2 p = PlotPoint(chart.frame, chart.axis, shown[i], times.size(), chart.axis.min);
        // Kept under the plot: the first and last dates would hang past its corners.
        const float half = chart.frame.rect.w / 2 - 70;
        // The limit is 410 - 70 = 340. A date at 340 with its box of 170 ends at 425, a little
        // past the plot but inside the card, whose edge is at 440.
        label.rect().anchoredPosition = {std::clamp(p.x, -half, half), chart.frame.rect.y - 32};
        label.SetText(ShortDate(history::LocalDay(times[shown[i]])));
    }
}

void OverTimeCharts::ShowLines(Chart& chart, const std::vector<history::SeriesPoint>& points,
                               bool time) {
    auto valueOf = [time](const history::SeriesPoint& p, size_t op) {
        return time ? p.medianSeconds[op] : p.accuracy[op];
    };
    // One range is taken over all operations, so their lines share a scale and can be compared.
    // The first value found sets both ends: 80, 95, 60 gives lo 80, 80, 60 and hi 80, 95, 95. Both
    // stay empty when no point has a value.
    std::optional<double> lo, hi;
    for (const history::SeriesPoint& p : points)
        for (size_t op = 0; op < static_cast<size_t>(core::kOperationCount); ++op)
            if (auto v = valueOf(p, op)) {
                lo = std::min(lo.value_or(*v), *v);
                hi = std::max(hi.value_or(*v), *v);
            }
    const bool any = lo.has_value();
    chart.note->gameObject().SetActive(!any);
    if (!any)
        chart.note->SetText(
            Text("over_time_few_answers", "A point needs five answers of an operation"));
    // The fallback limits give NiceAxis() numbers to work with when there is no value. That axis
    // is not shown, as an empty one is passed to Axis() in its place.
    const ChartAxis axis = time
                               ? NiceAxis(lo.value_or(0), hi.value_or(1), 4, 0.0, std::nullopt, 0.5)
                               : NiceAxis(lo.value_or(0), hi.value_or(100), 4, 0.0, 100.0, 10);
    Axis(chart, any ? axis : ChartAxis{.ticks = {}}, time);
    for (size_t op = 0; op < chart.series.size(); ++op) {
        Series& series = chart.series[op];
        series.line->segments.clear();
        // Counts the discs in use, which differs from the point's index once a value is missing.
        // With values at points 0, 1 and 3, discs 0 to 2 are used and the single segment joins
        // points 0 and 1.
        size_t used = 0;
        std::optional<Vec2> previous;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto v = valueOf(points[i], op);
            if (!v) {
                // Forgetting the last position is what breaks the line. The next value starts a
                // new stretch, and its x still comes from i, so the gap keeps its width.
                previous.reset();
                continue;
            }
            const Vec2 at = PlotPoint(chart.frame, axis, i, points.size(), *v);
            if (previous) series.line->segments.emplace_back(*previous, at);
            previous = at;
            Image& disc = Disc(chart, series, used++);
            disc.gameObject().SetActive(true);
            disc.rect().anchoredPosition = at;
        }
        // Discs left over from a longer history or another grouping are hidden and kept for reuse.
        for (size_t i = used; i < series.discs.size(); ++i)
            series.discs[i]->gameObject().SetActive(false);
    }
    // The dates cover every point, including those without a value, because the positions count
    // them too. When the note is shown the list is empty and no date is wanted.
    std::vector<Millis> times;
    for (const history::SeriesPoint& p : points) times.push_back(p.start);
    Dates(chart, any ? times : std::vector<Millis>{});
}

void OverTimeCharts::ShowScores(const std::vector<history::GameScore>& games) {
    Chart& chart = scores;
    const bool any = !games.empty();
    chart.note->gameObject().SetActive(!any);
    if (!any)
        chart.note->SetText(Text("over_time_no_games", "Play a timed game to see its scores here"));
    // The low end stays at 0, so heights compare from zero: scores of 40, 120 and 90 give the
    // range 0 to 120.
    int32_t lo = 0, hi = 0;
    for (const history::GameScore& g : games) hi = std::max(hi, g.score);
    const ChartAxis axis = NiceAxis(lo, hi, 4, 0.0, std::nullopt, 10);
    Axis(chart, any ? axis : ChartAxis{.ticks = {}}, false);
    Series& series = chart.series[0];
    series.line->segments.clear();
    std::vector<Millis> times;
    for (size_t i = 0; i < games.size(); ++i) {
        const Vec2 at = PlotPoint(chart.frame, axis, i, games.size(), games[i].score);
        // Every game has a score, so the line has no gaps and disc i belongs to game i. A single
        // game gives a disc and no segment.
        if (i > 0)
            series.line->segments.emplace_back(
                PlotPoint(chart.frame, axis, i - 1, games.size(), games[i - 1].score), at);
        Image& disc = Disc(chart, series, i);
        disc.gameObject().SetActive(true);
        disc.rect().anchoredPosition = at;
        times.push_back(games[i].started);
    }
    for (size_t i = games.size(); i < series.discs.size(); ++i)
        series.discs[i]->gameObject().SetActive(false);
    // The result is an index into this same list. Without a best game the ring and its label are
    // hidden, which also clears those of an earlier history.
    const auto best = history::BestGame(games);
    bestRing->gameObject().SetActive(best.has_value());
    bestLabel->gameObject().SetActive(best.has_value());
    if (best) {
        const Vec2 at = PlotPoint(chart.frame, axis, *best, games.size(), games[*best].score);
        bestRing->rect().anchoredPosition = at;
        // Above the disc, or below it when the disc is near the top; kept inside the plot.
        const float half = chart.frame.rect.w / 2 - 80;
        // The label is centred 40 units above the disc, and 26 is half its height. It moves below
        // when its upper edge would pass the plot's top, that is, when the disc is less than 66
        // units from it.
        const float y =
            at.y + 40 + 26 > chart.frame.rect.y + chart.frame.rect.h ? at.y - 40 : at.y + 40;
        // The limit is 410 - 80 = 330, and 80 is half the label's width, so a score at either end
        // stops exactly at the plot's edge.
        bestLabel->rect().anchoredPosition = {std::clamp(at.x, -half, half), y};
        bestLabel->SetText(platform::FormatInt(games[*best].score));
    }
    Dates(chart, times);
}

}  // namespace numerate::scene
