/*
 * Turns report data into pages of positioned items (boxes, labels, lines, discs and marks) without
 * drawing them. Two builders share the helpers: the player's report puts summary, figures and maps
 * on page one and next facts and charts on page two, while the class report is a landscape table
 * that runs over as many pages as its rows need. A running y goes down the page and each block
 * adds its own height, so changing a block's size means changing the step after it. Backgrounds
 * are appended before the text and marks that lie on them. Wording, numbers and dates mostly come
 * through Strings, with the English text passed beside each key.
 */
#include "report/report_layout.h"

#include <algorithm>
#include <cmath>

#include "core/operations.h"
#include "core/palette.h"
#include "history/local_day.h"
#include "history/reports.h"

namespace numerate::report {

namespace {

namespace pal = core::palette;

// Drops a swatch to its three colour channels. It is constexpr so that the ink below can be a
// compile-time constant taken from the palette.
constexpr Rgb Of(const pal::Swatch& s) {
    return {s.r, s.g, s.b};
}

// On paper: dark ink on white, the map's state colours as the game draws them.
constexpr Rgb kInk = Of(pal::kBackground);
constexpr Rgb kSecondary{0x55, 0x5E, 0x7A};
constexpr Rgb kRule{0xD5, 0xDA, 0xE8};
constexpr Rgb kCard{0xEE, 0xF1, 0xF8};
constexpr float kMargin = 36;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a state is added. The return after it is reached only by a value outside the enum.
Rgb StateColor(history::FactState s) {
    switch (s) {
        case history::FactState::New:
            return Of(pal::kNewOutline);
        case history::FactState::Learning:
            return Of(pal::kLearning);
        case history::FactState::Slipping:
            return Of(pal::kSlipping);
        case history::FactState::Fluent:
            return Of(pal::kFluent);
    }
    return kInk;
}

// An unknown operation gives "?" instead of a lookup in the operation table, so a label can always
// be built from the result.
const char* Sign(int32_t op) {
    return core::IsOperation(op) ? core::Operation(op).printSign : "?";
}

std::string StateName(history::FactState s, const Strings& t) {
    switch (s) {
        case history::FactState::New:
            return t.Get("fluency_new", "New");
        case history::FactState::Learning:
            return t.Get("fluency_learning", "Learning");
        case history::FactState::Slipping:
            return t.Get("fluency_slipping", "Slipping");
        case history::FactState::Fluent:
            return t.Get("fluency_fluent", "Fluent");
    }
    return "";
}

// The operation's name serves as the translation key and its title as the English text. An unknown
// id gives an empty title.
std::string OperationTitle(int32_t op, const Strings& t) {
    if (!core::IsOperation(op)) return "";
    return t.Get(core::Operation(op).name, core::Operation(op).title);
}

// Map coordinates are not the operands themselves: FactOperands turns row and column into left and
// right first, and the operation is applied to those. An unknown operation returns the row
// unchanged.
int64_t Result(int32_t op, int32_t x, int32_t y) {
    if (!core::IsOperation(op)) return x;
    const auto [left, right] = history::FactOperands(op, x, y);
    return core::Operation(op).apply(left, right);
}

Box FilledBox(float x, float y, float w, float h, float radius, Rgb fill) {
    Box b;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.radius = radius;
    b.fill = fill;
    return b;
}

Text Label(std::string text, float x, float y, float size, Rgb color, Align align = Align::Left,
           float maxWidth = 0) {
    return Text{std::move(text), x, y, size, color, align, maxWidth};
}

// A cell of the map or the legend: filled in its state's colour with its mark, or, new, an
// outline.
void Cell(Page& page, float x, float y, float size, history::FactState state) {
    // Radius and outline scale with the size, so the same shape serves the 19-unit map cells, the
    // 12-unit legend and the 14-unit chips.
    Box b = FilledBox(x, y, size, size, size * 0.2f, Rgb{});
    if (state == history::FactState::New) {
        b.filled = false;
        // The floor of 1 keeps small outlines visible: size 19 gives 1.33, while size 12 would
        // give 0.84 and is raised to 1.
        b.outline = std::max(1.0f, size * 0.07f);
        b.stroke = StateColor(state);
    } else {
        b.fill = StateColor(state);
    }
    page.items.emplace_back(b);
}

// Takes the document and a page index, not just a page, because it also records the grid's
// position in doc.maps. The block draws a title and score line, a heading row and column, then the
// ten by ten cells.
void MapBlock(Document& doc, size_t pageIndex, const OperationReport& r, float left, float top,
              const Strings& t) {
    Page& page = doc.pages[pageIndex];
    constexpr float kHead = 16, kCell = 19, kGap = 2, kPitch = kCell + kGap;
    const int32_t op = r.operationId;
    const bool table = core::ReadsAsTable(op);
    // Ten pitches include a gap after the last cell, which is taken off again: 16 + 2 + 210 - 2 =
    // 226. BuildReport works out the same width on its own in kMapWidth, so the two must change
    // together.
    const float width = kHead + kGap + 10 * kPitch - kGap;
    page.items.emplace_back(
        Label(OperationTitle(op, t), left, top + 11, 12, kInk, Align::Left, width - 70));
    page.items.emplace_back(Label(t.Format("report_map_score", "{0} of {1} fluent",
                                           {t.Number(r.fluent), t.Number(history::kFacts)}),
                                  left + width, top + 11, 9, kSecondary, Align::Right, 110));
    const float gridTop = top + 18;
    const float cellsLeft = left + kHead + kGap, cellsTop = gridTop + kHead + kGap;
    if (table)
        page.items.emplace_back(
            Label(Sign(op), left + kHead / 2, gridTop + kHead - 4, 9, kSecondary, Align::Centre));
    for (int32_t k = 1; k <= 10; ++k) {
        const std::string n = t.Number(k);
        // A table's columns are headed by the plain number. Other operations put the sign before
        // it, so that the heading reads as the number taken or divided by.
        page.items.emplace_back(Label(table ? n : std::string(Sign(op)) + n,
                                      cellsLeft + (k - 1) * kPitch + kCell / 2, gridTop + kHead - 4,
                                      8, kSecondary, Align::Centre, kCell));
        // Outside tables the row stands for the result, hence the "=" before its number.
        page.items.emplace_back(Label(table ? n : "=" + n, left + kHead / 2,
                                      cellsTop + (k - 1) * kPitch + kCell / 2 + 3, 8, kSecondary,
                                      Align::Centre, kHead));
    }
    for (int fact = 0; fact < history::kFacts; ++fact) {
        // Facts are numbered row by row from 0, while x and y count from 1: fact 37 is x = 4, y =
        // 8. The states array and every reader of it must keep this order.
        const int32_t x = fact / 10 + 1, y = fact % 10 + 1;
        const history::FactState s = r.states[static_cast<size_t>(fact)];
        const float cx = cellsLeft + (y - 1) * kPitch, cy = cellsTop + (x - 1) * kPitch;
        Cell(page, cx, cy, kCell, s);
        const Rgb on = s == history::FactState::New ? kInk : Of(pal::kOnState);
        // A table cell shows the result of its row and column. Otherwise the headings already give
        // the second operand and the result, so the cell shows the first operand: column 3 and row
        // 4 of subtraction show 7.
        const int64_t shown = table ? Result(op, x, y) : history::FactOperands(op, x, y).first;
        page.items.emplace_back(Label(t.Number(shown), cx + kCell / 2 - 1.5f, cy + kCell - 4.5f, 7,
                                      on, Align::Centre, kCell - 5));
        // A new fact has only its outline and number. The others get a mark in the upper right
        // corner as well, so that the state does not rest on colour alone.
        if (s != history::FactState::New)
            page.items.emplace_back(Mark{s, cx + kCell - 4, cy + 4, 5.5f, on});
    }
    // Records where the cells lie, so that a fact can be found again from its row and column: its
    // left edge is cellsLeft + (y - 1) * kPitch and its top is cellsTop + (x - 1) * kPitch.
    doc.maps.push_back({pageIndex, op, cellsLeft, cellsTop, kCell, kPitch});
}

// Splits the width into four equal entries, one for each state, drawn with the same Cell and Mark
// as the maps so that the key matches them.
void Legend(Page& page, float left, float y, float width, const Strings& t) {
    const float entry = width / 4;
    const history::FactState states[] = {history::FactState::New, history::FactState::Learning,
                                         history::FactState::Slipping, history::FactState::Fluent};
    for (int i = 0; i < 4; ++i) {
        const float x = left + i * entry;
        Cell(page, x, y, 12, states[i]);
        if (states[i] != history::FactState::New)
            page.items.emplace_back(Mark{states[i], x + 6, y + 6, 8, Of(pal::kOnState)});
        page.items.emplace_back(
            Label(StateName(states[i], t), x + 17, y + 9.5f, 9, kInk, Align::Left, entry - 22));
    }
}

struct ChartDef {
    std::string title;
    bool time = false;  // the median answer time, else the share of right answers
};

// Draws one line for each operation across the margins' full width. The axis is fixed first,
// because every later height goes through yOf, which depends on its top value. With no points only
// the empty grid and a message remain.
void Chart(Page& page, float top, float height, const ChartDef& chart,
           const std::vector<history::SeriesPoint>& points, int32_t days, const Strings& t) {
    const float left = kMargin, width = Document::kA4Width - 2 * kMargin;
    page.items.emplace_back(Label(chart.title, left, top + 11, 12, kInk, Align::Left, width));
    // The 34 units on the left hold the axis numbers. Of the height, 22 units above the plot go to
    // the title and 18 below it to the dates.
    const float plotLeft = left + 34, plotTop = top + 22, plotWidth = width - 34,
                plotHeight = height - 40;
    page.items.emplace_back(FilledBox(plotLeft, plotTop, plotWidth, plotHeight, 4, kCard));
    // The axis: 0 to 100 % in quarters, or 0 s to a round number of seconds above the slowest.
    double top_ = 100, step = 25;
    if (chart.time) {
        double most = 0;
        for (const history::SeriesPoint& p : points)
            for (const auto& m : p.medianSeconds)
                if (m) most = std::max(most, *m);
        // The step grows with the slowest median to keep the number of grid lines small: up to 2 s
        // it is 0.5, and above 25 s it is 10.
        step = most <= 2 ? 0.5 : most <= 4 ? 1 : most <= 10 ? 2 : most <= 25 ? 5 : 10;
        // Leaves about a tenth of headroom and rounds up to a whole step: a slowest median of 3.1
        // s has step 1 and gives ceil(3.41) = 4. The minimum of two steps keeps the top above zero
        // when there is no median, as yOf divides by it.
        top_ = std::max(step * 2, std::ceil(most * 1.1 / step) * step);
    }
    constexpr float kInset = 8;
    // Page coordinates grow downwards, so a value is subtracted from the bottom. The inset keeps
    // the discs and lines at 0 and at the top value off the plot's edge.
    auto yOf = [&](double v) {
        return plotTop + plotHeight - kInset -
               static_cast<float>(v / top_) * (plotHeight - 2 * kInset);
    };
    // The small tolerance keeps the top grid line even if repeated addition lands a hair above it.
    for (double v = 0; v <= top_ + 1e-9; v += step) {
        const float y = yOf(v);
        page.items.emplace_back(Line{{{plotLeft, y}, {plotLeft + plotWidth, y}}, 0.5f, kRule});
        page.items.emplace_back(Label(t.Decimal(v, chart.time && step < 1 ? 1 : 0), plotLeft - 4,
                                      y + 3, 8, kSecondary, Align::Right, 30));
    }
    if (points.empty()) {
        page.items.emplace_back(
            Label(t.Format("report_no_days", "No practice in the last {0} days", {t.Number(days)}),
                  plotLeft + plotWidth / 2, plotTop + plotHeight / 2 + 4, 10, kSecondary,
                  Align::Centre, plotWidth - 20));
        return;
    }
    const size_t n = points.size();
    auto xOf = [&](size_t i) {
        // A single point goes in the middle, which also avoids dividing by n - 1 = 0. More points
        // are spaced evenly by index, whatever time lies between their dates.
        if (n == 1) return plotLeft + plotWidth / 2;
        return plotLeft + kInset +
               static_cast<float>(i) / static_cast<float>(n - 1) * (plotWidth - 2 * kInset);
    };
    // The loop counter indexes both the operation table and each point's arrays, so they must hold
    // the operations in the same order.
    for (int op = 0; op < core::kOperationCount; ++op) {
        const Rgb color = Of(core::kOperationTable[op].line);
        Line run{{}, 1.6f, color};
        // Ends the current stretch of line. A stretch of one point adds no line and shows only as
        // its disc, and clearing the points lets the next stretch start afresh.
        auto flush = [&] {
            if (run.points.size() > 1) page.items.emplace_back(run);
            run.points.clear();
        };
        for (size_t i = 0; i < n; ++i) {
            const auto& v = chart.time ? points[i].medianSeconds[static_cast<size_t>(op)]
                                       : points[i].accuracy[static_cast<size_t>(op)];
            if (!v) {
                // A point without a value for this operation breaks the line, so that no segment
                // is drawn across the gap.
                flush();
                continue;
            }
            const float x = xOf(i), y = yOf(std::min(*v, top_));
            run.points.emplace_back(x, y);
            page.items.emplace_back(Disc{x, y, 2.2f, color});
        }
        flush();
    }
    // Up to five dates along the bottom, the first and the last among them.
    const size_t labels = std::min<size_t>(n, 5);
    for (size_t k = 0; k < labels; ++k) {
        // Integer arithmetic spreads the labels over the points: for ten points and five labels
        // the indices are 0, 2, 4, 6 and 9. The single-label case is apart because labels - 1
        // would be zero.
        const size_t i = labels == 1 ? 0 : k * (n - 1) / (labels - 1);
        // The first and last dates are aligned inwards from the plot's edges so that they do not
        // stick out. A lone date is centred under its lone point.
        const Align align = labels > 1 && k == 0            ? Align::Left
                            : labels > 1 && k == labels - 1 ? Align::Right
                                                            : Align::Centre;
        const float x = align == Align::Left    ? plotLeft
                        : align == Align::Right ? plotLeft + plotWidth
                                                : xOf(i);
        page.items.emplace_back(Label(t.ShortDate(points[i].key), x, plotTop + plotHeight + 11, 8,
                                      kSecondary, align, plotWidth / 5));
    }
}

}  // namespace

// Numbers are written with std::to_string, not through Strings, so a fact reads the same in every
// language.
std::string FactText(int32_t op, int32_t x, int32_t y) {
    const auto [left, right] = history::FactOperands(op, x, y);
    return std::to_string(left) + " " + Sign(op) + " " + std::to_string(right) + " = " +
           std::to_string(Result(op, x, y));
}

// Gives one line for each operation in the data: the count of fluent facts, then either the tables
// being worked on, or a closing phrase when all are fluent, or nothing more. It never returns an
// empty list, as a player without operations gets one line saying so.
std::vector<std::string> SummaryLines(const ReportData& data, const Strings& t) {
    static const char* const kKnowsKeys[] = {"report_knows_addition", "report_knows_subtraction",
                                             "report_knows_multiplication",
                                             "report_knows_division"};
    static const char* const kKnowsEnglish[] = {
        "Knows {0} of {1} addition facts", "Knows {0} of {1} subtraction facts",
        "Knows {0} of {1} multiplication facts", "Knows {0} of {1} division facts"};
    std::vector<std::string> lines;
    for (const OperationReport& r : data.operations) {
        // Both arrays are read at the id less one, so they must keep the same order and ids must
        // lie in 1 to 4: id 3 reads index 2, multiplication.
        const size_t i = static_cast<size_t>(r.operationId - 1);
        std::string line = t.Format(kKnowsKeys[i], kKnowsEnglish[i],
                                    {t.Number(r.fluent), t.Number(history::kFacts)});
        if (!r.workingOn.empty()) {
            std::string tables;
            for (size_t k = 0; k < r.workingOn.size(); ++k) {
                // The joining word goes only between tables, so 6 and 7 become "6s and 7s".
                if (k > 0) tables += t.Get("report_and", " and ");
                tables += t.Format("report_table", "{0}s", {t.Number(r.workingOn[k])});
            }
            line += t.Format("report_working_on", "; working on the {0}", {tables});
        } else if (r.fluent == history::kFacts) {
            line += t.Get("report_all_known", "; every one of them");
        }
        lines.push_back(line);
    }
    if (lines.empty()) lines.push_back(t.Get("report_nothing_yet", "No practice yet"));
    return lines;
}

// Builds page one from top to bottom, then page two if an operation has been practised. The data
// is taken as it stands, so the windows named in the captions must be the ones it was read with.
Document BuildReport(const ReportData& data, const Strings& t) {
    Document doc;
    doc.font = t.font();
    doc.title = t.Get("report_title", "Progress report");
    if (!data.playerName.empty()) doc.title += ": " + data.playerName;
    const float width = Document::kA4Width - 2 * kMargin;
    // The printed date is the local day of data.now, not of the clock, so it agrees with the
    // moment the figures were read for.
    const int64_t today = history::LocalDay(data.now);

    doc.pages.emplace_back();
    Page* page = &doc.pages.back();
    page->items.emplace_back(Label(t.Get("report_title", "Progress report"), kMargin, 58, 20, kInk,
                                   Align::Left, width - 150));
    page->items.emplace_back(
        Label(t.LongDate(today), kMargin + width, 58, 10, kSecondary, Align::Right, 145));
    page->items.emplace_back(Line{{{kMargin, 68}, {kMargin + width, 68}}, 0.75f, Of(pal::kAccent)});
    float y = 88;
    if (!data.playerName.empty()) {
        page->items.emplace_back(Label(data.playerName, kMargin, y, 14, kInk, Align::Left, width));
        // Without a name the summary moves up into its place, and everything below on this page
        // follows through y.
        y += 20;
    }
    for (const std::string& line : SummaryLines(data, t)) {
        page->items.emplace_back(Label(line, kMargin, y, 11, kInk, Align::Left, width));
        y += 15;
    }

    // The figures of the window.
    y += 2;
    struct Figure {
        std::string number, caption;
    } const figures[] = {
        {t.Number(data.daysPractised),
         t.Format("report_days_practised", "days practised in the last {0} days",
                  {t.Number(data.days)})},
        {t.Number(data.minutes),
         t.Format("report_minutes", "minutes in the last {0} days", {t.Number(data.days)})},
        {t.Number(data.daysInARow), t.Get("report_in_a_row", "days in a row")},
        {t.Number(data.answersInAll), t.Get("report_in_all", "problems in all")},
    };
    // Four equal boxes with three gaps of 8 between them fill the width exactly.
    const float column = (width - 3 * 8) / 4;
    for (size_t i = 0; i < std::size(figures); ++i) {
        const float x = kMargin + static_cast<float>(i) * (column + 8);
        page->items.emplace_back(FilledBox(x, y, column, 46, 5, kCard));
        page->items.emplace_back(
            Label(figures[i].number, x + column / 2, y + 23, 17, kInk, Align::Centre, column - 10));
        page->items.emplace_back(Label(figures[i].caption, x + column / 2, y + 38, 7.5f, kSecondary,
                                       Align::Centre, column - 8));
    }
    y += 46 + 20;

    // Without operations there are no maps, charts or second page, and the document ends after the
    // figures.
    if (data.operations.empty()) return doc;

    // The maps, two to a row.
    constexpr float kMapWidth = 16 + 2 + 10 * 21 - 2, kMapHeight = 18 + 16 + 2 + 10 * 21;
    // Centres the pair of maps between the margins, with a gap of 40. A single map still takes the
    // left place.
    const float gapX = 40, mapsLeft = kMargin + (width - 2 * kMapWidth - gapX) / 2;
    for (size_t i = 0; i < data.operations.size(); ++i) {
        // The remainder picks the column and the quotient the row: the third map, i = 2, starts
        // the second row on the left.
        const float x = mapsLeft + static_cast<float>(i % 2) * (kMapWidth + gapX);
        const float top = y + static_cast<float>(i / 2) * (kMapHeight + 14);
        MapBlock(doc, 0, data.operations[i], x, top, t);
    }
    page = &doc.pages.back();
    // Rounds up, so that three maps take two rows and the legend goes below the last one.
    const size_t mapRows = (data.operations.size() + 1) / 2;
    y += static_cast<float>(mapRows) * (kMapHeight + 14) + 2;
    Legend(*page, mapsLeft, y, 2 * kMapWidth + gapX, t);
    page->items.emplace_back(Label(
        t.Format("report_fluent_means",
                 "Fluent: answered right within {0} and likely to be known at the next session.",
                 {t.Format("fluency_seconds", "{0} s", {t.Decimal(data.fluencySeconds, 0)})}),
        kMargin, Document::kA4Height - 30, 8, kSecondary, Align::Left, width));

    // Page two: what to practise next and the charts.
    doc.pages.emplace_back();
    // The pointer must be taken again, since the old one refers to page one and adding a page may
    // have moved the pages.
    page = &doc.pages.back();
    y = 58;
    page->items.emplace_back(Label(t.Get("report_next", "Facts to work on next"), kMargin, y, 13,
                                   kInk, Align::Left, width));
    y += 12;
    if (data.next.empty()) {
        page->items.emplace_back(
            Label(t.Get("report_next_none", "Nothing waits: every fact answered so far is fluent."),
                  kMargin, y + 16, 10, kSecondary, Align::Left, width));
        y += 30;
    } else {
        // Five chips to a row with four gaps of 8, so the ten facts at most make two rows.
        const float chip = (width - 4 * 8) / 5;
        for (size_t i = 0; i < data.next.size(); ++i) {
            const NextFact& f = data.next[i];
            const float x = kMargin + static_cast<float>(i % 5) * (chip + 8);
            const float top = y + static_cast<float>(i / 5) * 30;
            page->items.emplace_back(FilledBox(x, top, chip, 24, 5, kCard));
            Cell(*page, x + 5, top + 5, 14, f.state);
            page->items.emplace_back(Mark{f.state, x + 12, top + 12, 9, Of(pal::kOnState)});
            page->items.emplace_back(Label(FactText(f.operationId, f.x, f.y), x + 24, top + 16, 10,
                                           kInk, Align::Left, chip - 28));
        }
        // Moves past the rows actually used, rounded up: seven facts take two rows, 60 units, and
        // 4 more.
        y += static_cast<float>((data.next.size() + 4) / 5) * 30 + 4;
    }
    y += 14;
    // Both charts are 250 high and y moves on by 262, which leaves 12 between them.
    Chart(*page, y, 250, {t.Get("over_time_accuracy", "Right answers (%)"), false},
          data.progress.days, data.days, t);
    y += 262;
    Chart(*page, y, 250, {t.Get("over_time_speed", "Median answer time (s)"), true},
          data.progress.days, data.days, t);
    y += 262;
    // The operations' lines.
    float x = kMargin;
    // The key lists every operation in the table, practised or not, in equal shares of the width
    // and in the colours Chart uses.
    const float entry = width / static_cast<float>(core::kOperationCount);
    for (const core::OperationInfo& op : core::kOperationTable) {
        page->items.emplace_back(Line{{{x, y - 3}, {x + 16, y - 3}}, 1.6f, Of(op.line)});
        page->items.emplace_back(Disc{x + 8, y - 3, 2.2f, Of(op.line)});
        page->items.emplace_back(Label(std::string(Sign(op.id)) + " " + OperationTitle(op.id, t),
                                       x + 20, y, 9, kInk, Align::Left, entry - 24));
        x += entry;
    }
    return doc;
}

// Lays out one operation for a whole class: a row for each child, a cell for each of ten tables
// and a total. The most missed facts follow the last row where they fit, otherwise on a page of
// their own.
Document BuildClassReport(const ClassData& data, const Strings& t) {
    Document doc;
    doc.width = Document::kA4Height;  // landscape
    doc.height = Document::kA4Width;
    doc.font = t.font();
    doc.title = t.Get("class_title", "Class report");
    const float width = doc.width - 2 * kMargin;
    const int32_t op = data.operationId;
    const bool byRow = core::ReadsAsTable(op);
    constexpr float kRowHeight = 20, kNameWidth = 170, kTotalWidth = 70;
    // The ten tables share what the name and total columns leave, so widening either narrows every
    // cell.
    const float column = (width - kNameWidth - kTotalWidth) / 10;
    const float tableTop = 100;
    // The cast drops a partial row, and one full row is given up to the headings. With a page
    // height of 595 it is 455 / 20 = 22, less one, so 21 children to a page.
    const size_t perPage =
        static_cast<size_t>((doc.height - tableTop - 40) / kRowHeight) - 1;  // the heading row
    // Repeats the title, date and column headings on each page. It must run right after a page is
    // added, before anything else is placed there.
    auto header = [&](Page& page) {
        page.items.emplace_back(Label(doc.title + ": " + OperationTitle(op, t), kMargin, 58, 20,
                                      kInk, Align::Left, width - 150));
        page.items.emplace_back(Label(t.LongDate(history::LocalDay(data.now)), kMargin + width, 58,
                                      10, kSecondary, Align::Right, 145));
        page.items.emplace_back(
            Line{{{kMargin, 68}, {kMargin + width, 68}}, 0.75f, Of(pal::kAccent)});
        page.items.emplace_back(Label(
            t.Format("class_children", "{0} children; a table is fluent when 8 of its 10 facts are",
                     {t.Number(static_cast<int64_t>(data.rows.size()))}),
            kMargin, 86, 10, kSecondary, Align::Left, width));
        // The column headings: 7 x ? for a row table, ? / 7 for a column one.
        const float y = tableTop + kRowHeight - 6;
        for (int32_t k = 1; k <= 10; ++k) {
            const std::string n = t.Number(k);
            page.items.emplace_back(
                Label(byRow ? n + " " + Sign(op) + " ?" : "? " + std::string(Sign(op)) + " " + n,
                      kMargin + kNameWidth + (k - 0.5f) * column, y, 9, kSecondary, Align::Centre,
                      column - 4));
        }
        page.items.emplace_back(Label(t.Get("fluency_fluent", "Fluent"), kMargin + width, y, 9,
                                      kSecondary, Align::Right, kTotalWidth - 4));
    };
    // The row loop adds pages only for rows, so an empty class needs its page here; the code after
    // the loop relies on there being a last page.
    if (data.rows.empty()) {
        doc.pages.emplace_back();
        header(doc.pages.back());
    }
    for (size_t i = 0; i < data.rows.size(); ++i) {
        if (i % perPage == 0) {
            doc.pages.emplace_back();
            header(doc.pages.back());
        }
        Page& page = doc.pages.back();
        const ClassRow& row = data.rows[i];
        // The 1 skips the heading row, so the first child on a page starts at 120.
        const float y = tableTop + kRowHeight * static_cast<float>(i % perPage + 1);
        // Shading follows the child's place in the class, not on the page, so the alternation
        // carries on across page breaks.
        if (i % 2 == 0) page.items.emplace_back(FilledBox(kMargin, y, width, kRowHeight, 3, kCard));
        page.items.emplace_back(
            Label(row.name, kMargin + 6, y + 14, 10, kInk, Align::Left, kNameWidth - 12));
        for (size_t k = 0; k < 10; ++k) {
            const ClassCell& cell = row.tables[k];
            const float x = kMargin + kNameWidth + static_cast<float>(k) * column + 3;
            // These cells are wider than high, so they are built here rather than by Cell, with
            // the same rule: new ones are outlined and the others filled.
            Box b = FilledBox(x, y + 2, column - 6, kRowHeight - 4, 3, Rgb{});
            if (cell.state == history::FactState::New) {
                b.filled = false;
                b.outline = 1;
                b.stroke = StateColor(cell.state);
            } else {
                b.fill = StateColor(cell.state);
            }
            page.items.emplace_back(b);
            const Rgb on = cell.state == history::FactState::New ? kSecondary : Of(pal::kOnState);
            if (cell.state != history::FactState::New)
                page.items.emplace_back(Mark{cell.state, x + 8, y + kRowHeight / 2, 8, on});
            // The mark takes the left end of the cell, so the count sits slightly right of centre
            // and is kept 24 narrower than the column.
            page.items.emplace_back(Label(t.Number(cell.fluent) + "/" + t.Number(10),
                                          x + column / 2 + 2, y + 14, 9, on, Align::Centre,
                                          column - 24));
        }
        page.items.emplace_back(Label(t.Number(row.fluent) + "/" + t.Number(history::kFacts),
                                      kMargin + width - 4, y + 14, 10, kInk, Align::Right,
                                      kTotalWidth - 8));
    }
    // The facts the class misses most, after the last row (or on a page of their own).
    float y = tableTop + kRowHeight * static_cast<float>((data.rows.size() % perPage) + 1) + 24;
    // A full last page has remainder 0, which would place the block right under the headings, over
    // the first rows. Setting y to the page height forces a new page below. An empty class also
    // has remainder 0 but no rows in the way, so it keeps its place.
    if (data.rows.size() % perPage == 0 && !data.rows.empty()) y = doc.height;  // page full
    const float needed = 16 + 2 * 30;
    // Compares the space for the heading and two rows of chips, 76 units, with what is left above
    // a bottom margin of 24.
    if (y + needed > doc.height - 24) {
        doc.pages.emplace_back();
        header(doc.pages.back());
        y = tableTop + 10;
    }
    Page& page = doc.pages.back();
    page.items.emplace_back(Label(t.Get("class_missed", "Facts the class misses most"), kMargin,
                                  y + 12, 13, kInk, Align::Left, width));
    y += 22;
    if (data.missed.empty()) {
        page.items.emplace_back(Label(t.Get("class_missed_none", "No fact missed yet."), kMargin,
                                      y + 14, 10, kSecondary, Align::Left, width));
    }
    // The same five-to-a-row division as in the player's report, here over the landscape width.
    const float chip = (width - 4 * 8) / 5;
    for (size_t i = 0; i < data.missed.size(); ++i) {
        const MissedFact& m = data.missed[i];
        const float x = kMargin + static_cast<float>(i % 5) * (chip + 8);
        const float top = y + static_cast<float>(i / 5) * 30;
        page.items.emplace_back(FilledBox(x, top, chip, 26, 5, kCard));
        page.items.emplace_back(
            Label(FactText(op, m.x, m.y), x + 6, top + 11, 10, kInk, Align::Left, chip - 12));
        page.items.emplace_back(Label(t.Format("class_misses", "{0} misses, {1} children",
                                               {t.Number(m.misses), t.Number(m.children)}),
                                      x + 6, top + 22, 7.5f, kSecondary, Align::Left, chip - 12));
    }
    return doc;
}

}  // namespace numerate::report
