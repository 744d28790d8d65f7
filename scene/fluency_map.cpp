// The fluency view's behaviour.
#include "scene/fluency_map.h"

#include <cstdio>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "core/wired.h"
#include "history/history_recorder.h"
#include "history/local_day.h"
#include "history/reports.h"
#include "i18n/language.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/prefs.h"
#include "ui/game_controller.h"

namespace numerate::scene {

namespace {

// Shows the practice history as a ten by ten grid of facts for one operation at a time and lets
// the player choose rows and columns to practise. Refresh brings fluency_ up to date for every
// operation; Paint draws from it, the selected operation and the stored choice, without reading
// the history. The choice lives in the preferences as one bit mask for rows and one for columns
// per operation, so a toggle writes there and then repaints. ShowDetail and ShowChoice write to
// the same label, so the later call replaces the earlier text.
constexpr int kFluencyChoices[] = {2, 3, 5, 10};
constexpr float kNewRing = 4;
constexpr const char* kGlyphStar = "\uF005";  // the outline of a new fact's cell

const char* Glyph(int32_t op) {
    return core::Operation(op).glyph;
}

// The result of the fact (x, y): the sum or product, or the x a subtraction or division
// leaves.
int32_t Result(int32_t op, int32_t x, int32_t y) {
    // The left operand is worked out first and the operation applied to it: for the subtraction
    // fact (3, 7) that is 10, and 10 - 7 gives 3 again.
    const core::OperationInfo& info = core::Operation(op);
    return info.apply(info.factLeft(x, y), y);
}

}  // namespace

const char* FluencyMap::StateMark(history::FactState state) {
    switch (state) {
        case history::FactState::New:
            return "";
        case history::FactState::Learning:
            return core::kGlyphHalf;
        case history::FactState::Slipping:
            return core::kGlyphArrowDown;
        case history::FactState::Fluent:
            return core::kGlyphCheck;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new state is left out.
    return "";
}

std::string FluencyMap::StateName(history::FactState state) const {
    switch (state) {
        case history::FactState::New:
            return Text("fluency_new", "New");
        case history::FactState::Learning:
            return Text("fluency_learning", "Learning");
        case history::FactState::Slipping:
            return Text("fluency_slipping", "Slipping");
        case history::FactState::Fluent:
            return Text("fluency_fluent", "Fluent");
    }
    return {};
}

// Falls back to the English text both when no language object exists and when it has no string for
// the key.
std::string FluencyMap::Text(const char* key, const char* english) const {
    if (!i18n::Language::instance) return english;
    return i18n::Language::instance->GetString(key).value_or(english);
}

void FluencyMap::Refresh() {
    const double seconds = history::FluencySeconds();
    const bool haveHistory = NUMERATE_WIRED(recorder) && recorder->HasHistory();
    // Taken once, so that all operations are judged for the same moment.
    const history::Millis now = history::NowMillis();
    // Unchanged since the last read (the same answers, the same fluency time): the facts are
    // judged again for the time now, without reading and fitting them anew.
    const auto mark = haveHistory ? recorder->ChangeMark() : std::nullopt;
    // An empty mark never counts as unchanged, even against an empty readMark_, so without a
    // history the old slots are cleared below.
    const bool unchanged = mark && mark == readMark_ && seconds == readSeconds_;
    for (int32_t op = 1; op <= core::kOperationCount; ++op) {
        std::optional<history::OperationFluency>& slot = fluency_[static_cast<size_t>(op - 1)];
        // The slot is tested too: an operation whose last read failed is empty and gets read again
        // although the mark is the same.
        if (unchanged && slot) {
            history::Rejudge(*slot, seconds, now);
            continue;
        }
        // Emptied before the read, so a missing history or a failed read leaves no old facts
        // behind; Paint then shows every fact as new and a score of 0.
        slot.reset();
        if (!haveHistory) continue;
        std::string error;
        slot = recorder->ReadFluency(op, seconds, now, &error);
        if (!slot) platform::Log::Warning("The practice history could not be read: " + error);
    }
    // The captions and the toggles below pair with kFluencyChoices by index, so neither list may
    // be longer than its four entries.
    for (size_t i = 0; i < fluencyCaptions.size(); ++i) {
        if (!NUMERATE_WIRED(fluencyCaptions[i])) continue;
        std::string caption = Text("fluency_seconds", "{0} s");
        // A translation without the placeholder is shown as it stands; the 3 is the length of
        // "{0}".
        if (const size_t at = caption.find("{0}"); at != std::string::npos)
            caption.replace(at, 3, platform::FormatInt(kFluencyChoices[i]));
        fluencyCaptions[i]->SetText(caption);
    }
    // This mark was taken before the reads, so answers recorded in between make the next Refresh
    // read again instead of being missed.
    readMark_ = mark;
    readSeconds_ = seconds;
    // Each toggle is set from the time in use, so at most one is on, and none when the time is not
    // among the choices. The handlers are not notified, as this only shows the setting.
    for (size_t i = 0; i < fluencyToggles.size(); ++i)
        if (NUMERATE_WIRED(fluencyToggles[i]))
            fluencyToggles[i]->SetIsOnWithoutNotify(kFluencyChoices[i] ==
                                                    static_cast<int>(seconds));
    Paint();
    ShowChoice();
}

void FluencyMap::SelectOperation(int32_t op) {
    // operationId_ - 1 indexes fluency_ without a further check, so an unknown operation must not
    // get past here.
    if (!core::IsOperation(op)) return;
    operationId_ = op;
    Paint();
    ShowChoice();
}

void FluencyMap::Paint() {
    // All tabs are redone, not just the selected one, because a refresh can change any score and a
    // selection changes two faces.
    for (int32_t op = 1; op <= core::kOperationCount; ++op) {
        const size_t i = static_cast<size_t>(op - 1);
        const auto& f = fluency_[i];
        if (NUMERATE_WIRED(tabCaptions[i]))
            tabCaptions[i]->SetText(std::string(Glyph(op)) + "  " +
                                    platform::FormatInt(f ? f->Score() : 0) +
                                    // Every fact of the operation fluent: a star of its own.
                                    (f && f->Score() == history::kFacts
                                         ? std::string("<size=70%>  ") + kGlyphStar + "</size>"
                                         : std::string()));
        if (NUMERATE_WIRED(tabFaces[i])) tabFaces[i]->color = op == operationId_ ? tabOn : tabOff;
    }
    const auto& f = fluency_[static_cast<size_t>(operationId_ - 1)];
    // Addition and multiplication read as tables: row x, column y, the result in the cell.
    // Subtraction and division would show the same result along a row, so their cells show
    // the number taken from, the column what is taken or divided by and the row the result:
    // "10 - 7" is the 10 in the column headed "- 7", in the row headed "= 3".
    const bool table = core::ReadsAsTable(operationId_);
    for (int fact = 0; fact < history::kFacts; ++fact) {
        // The index counts along the rows: fact 67 is x = 7, y = 8, and back again (7 - 1) * 10 +
        // (8 - 1) = 67.
        const int32_t x = fact / 10 + 1, y = fact % 10 + 1;
        const history::FactState state =
            f ? f->facts[static_cast<size_t>(fact)].state : history::FactState::New;
        if (platform::Image* cell = cells[static_cast<size_t>(fact)]; NUMERATE_WIRED(cell)) {
            // Set for each state, not only for new facts, since the same cell is reused for other
            // operations and a fact can be new again after an erase.
            cell->ringThickness = state == history::FactState::New ? kNewRing : 0;
            switch (state) {
                case history::FactState::New:
                    cell->color = newColor;
                    break;
                case history::FactState::Learning:
                    cell->color = learningColor;
                    break;
                case history::FactState::Slipping:
                    cell->color = slippingColor;
                    break;
                case history::FactState::Fluent:
                    cell->color = fluentColor;
                    break;
            }
        }
        const platform::Color textColor =
            state == history::FactState::New ? onNewColor : onStateColor;
        if (platform::TextLabel* text = cellTexts[static_cast<size_t>(fact)];
            NUMERATE_WIRED(text)) {
            text->SetText(
                platform::FormatInt(table ? Result(operationId_, x, y)
                                          : history::FactOperands(operationId_, x, y).first));
            text->SetColor(textColor);
        }
        if (platform::TextLabel* mark = cellMarks[static_cast<size_t>(fact)];
            NUMERATE_WIRED(mark)) {
            mark->SetText(StateMark(state));
            mark->SetColor(textColor);
        }
    }
    const std::string sign = Glyph(operationId_);
    // Subtraction and division carry the sign in their column heads instead, so the corner stays
    // empty for them.
    if (NUMERATE_WIRED(corner)) corner->SetText(table ? sign : "");
    const int rows = Rows(), columns = Columns();
    for (size_t k = 0; k < 10; ++k) {
        // Bit k stands for row or column k + 1. The shift binds tighter than the &, so a row mask
        // of 66 (bits 1 and 6) lights rows 2 and 7.
        const bool row = rows >> k & 1, column = columns >> k & 1;
        if (NUMERATE_WIRED(rowFaces[k])) rowFaces[k]->color = row ? headOn : headOff;
        if (NUMERATE_WIRED(columnFaces[k])) columnFaces[k]->color = column ? headOn : headOff;
        if (NUMERATE_WIRED(rowHeads[k])) rowHeads[k]->SetColor(row ? headTextOn : headTextOff);
        if (NUMERATE_WIRED(columnHeads[k]))
            columnHeads[k]->SetColor(column ? headTextOn : headTextOff);
    }
    for (int32_t k = 1; k <= 10; ++k) {
        if (NUMERATE_WIRED(rowHeads[static_cast<size_t>(k - 1)]))
            rowHeads[static_cast<size_t>(k - 1)]->SetText(table ? platform::FormatInt(k)
                                                                : "=" + platform::FormatInt(k));
        if (NUMERATE_WIRED(columnHeads[static_cast<size_t>(k - 1)]))
            columnHeads[static_cast<size_t>(k - 1)]->SetText(table ? platform::FormatInt(k)
                                                                   : sign + platform::FormatInt(k));
    }
}

// Describes one fact of the selected operation by its grid index; an index outside the grid leaves
// the label as it was. The state comes from the last Refresh, while the answer counts are read
// from the history on each call.
void FluencyMap::ShowDetail(int fact) {
    if (!NUMERATE_WIRED(detail) || fact < 0 || fact >= history::kFacts) return;
    const int32_t x = fact / 10 + 1, y = fact % 10 + 1;
    const auto [left, right] = history::FactOperands(operationId_, x, y);
    std::string text = drill::GameController::QuestionText(left, operationId_, right) +
                       platform::FormatInt(Result(operationId_, x, y));
    const auto& f = fluency_[static_cast<size_t>(operationId_ - 1)];
    text +=
        "    " + StateName(f ? f->facts[static_cast<size_t>(fact)].state : history::FactState::New);
    std::optional<history::FactDetail> d;
    if (NUMERATE_WIRED(recorder)) {
        std::string error;
        d = recorder->ReadFactDetail(operationId_, x, y, &error);
    }
    // The test for zero answers also protects the division in the percentage below.
    if (!d || d->answered == 0) {
        text += "\n" + Text("fluency_never", "Not answered yet");
    } else {
        char line[160];
        // Adding 0.5 before the cast rounds to the nearest whole percent: 2 right of 3 gives 66.7
        // + 0.5, cut to 67, shown as "67% (2/3)".
        std::snprintf(line, sizeof line, "%d%% (%d/%d)",
                      static_cast<int>(100.0 * d->right / d->answered + 0.5), d->right,
                      d->answered);
        text += "\n" + Text("fluency_right", "Right") + ": " + line;
        // The median is optional even for an answered fact; without one its part of the line is
        // left out.
        if (d->medianSeconds) {
            std::snprintf(line, sizeof line, "%.1f", *d->medianSeconds);
            std::string median = Text("fluency_seconds", "{0} s");
            if (const size_t at = median.find("{0}"); at != std::string::npos)
                median.replace(at, 3, line);
            text += "    " + Text("fluency_median", "Median time") + ": " + median;
        }
        text += "\n" + Text("fluency_last", "Last answered") + ": " +
                history::IsoDate(history::LocalDay(d->lastAsked));
        // What the memory model makes of it now, in words a parent reads at a glance.
        // (at the next session, a day on: a fact answered a minute ago is known now).
        if (f) {
            // Counted from the moment the facts were last judged, not from this call, so the
            // forecast belongs to the same judgement as the state shown above it.
            const double recall =
                history::Retrievability(f->facts[static_cast<size_t>(fact)].memory,
                                        f->judgedAt + history::kNextSessionMillis);
            text += "\n" + Text("fluency_likely", "Likely to know it tomorrow") + ": " +
                    platform::FormatInt(static_cast<int32_t>(recall * 100 + 0.5)) + "%";
        }
    }
    detail->SetText(text);
}

void FluencyMap::SetFluencySeconds(int seconds) {
    // Stored before Refresh, which asks history::FluencySeconds for the time instead of taking it
    // as an argument. A time that differs from readSeconds_ makes it read the operations anew.
    platform::Prefs::SetInt(history::kFluencySecondsPref, seconds);
    Refresh();
}

std::string FluencyMap::RowsPref(int32_t op) {
    // The operation's number is part of the stored key, as in "practice_rows_1", so renumbering
    // operations or changing the prefix would detach choices already saved.
    return "practice_rows_" + std::to_string(op);
}

std::string FluencyMap::ColumnsPref(int32_t op) {
    return "practice_columns_" + std::to_string(op);
}

int FluencyMap::Rows() const {
    // Only the low ten bits have a row, so others in the stored value are dropped. A missing
    // preference reads as 0, no row chosen.
    return platform::Prefs::GetInt(RowsPref(operationId_), 0) & 0x3FF;
}

int FluencyMap::Columns() const {
    return platform::Prefs::GetInt(ColumnsPref(operationId_), 0) & 0x3FF;
}

void FluencyMap::ToggleRow(int x) {
    if (x < 1 || x > 10) return;
    // The XOR flips one row and keeps the rest: row 7 is bit 6, or 64, so a mask of 2 becomes 66
    // and a second press makes it 2 again. The range check above keeps the shift within the mask.
    platform::Prefs::SetInt(RowsPref(operationId_), Rows() ^ (1 << (x - 1)));
    Paint();
    ShowChoice();
}

void FluencyMap::ToggleColumn(int y) {
    if (y < 1 || y > 10) return;
    platform::Prefs::SetInt(ColumnsPref(operationId_), Columns() ^ (1 << (y - 1)));
    Paint();
    ShowChoice();
}

// Clears both masks instead of setting every bit: an empty choice is what Practise treats as the
// whole operation.
void FluencyMap::ChooseAll() {
    if (Rows() != 0) platform::Prefs::SetInt(RowsPref(operationId_), 0);
    if (Columns() != 0) platform::Prefs::SetInt(ColumnsPref(operationId_), 0);
    Paint();
    ShowChoice();
}

core::PracticeFacts FluencyMap::ChosenFacts() const {
    core::PracticeFacts facts;
    const int rows = Rows(), columns = Columns();
    // A fact is in when its row or its column is chosen. Row 7 with column 8 gives 10 + 10 - 1 =
    // 19 facts, as 7 and 8 meet in one cell. With nothing chosen the set is empty, not full.
    for (int fact = 0; fact < history::kFacts; ++fact)
        if ((rows >> (fact / 10) & 1) || (columns >> (fact % 10) & 1))
            facts.set(static_cast<size_t>(fact));
    return facts;
}

void FluencyMap::ShowChoice() {
    if (!NUMERATE_WIRED(detail)) return;
    const int rows = Rows(), columns = Columns();
    if (rows == 0 && columns == 0) {
        detail->SetText(Text("fluency_hint", "Press a fact to see how it goes"));
        return;
    }
    // "7 × ?, ? × 8": each chosen row and column as the facts it holds.
    const bool table = core::ReadsAsTable(operationId_);
    const std::string sign = std::string(" ") + Glyph(operationId_) + " ";
    std::string list;
    // Puts the separator before each item but the first, so rows and columns join into one list
    // whichever of them is empty.
    auto add = [&list](const std::string& item) { list += (list.empty() ? "" : ",  ") + item; };
    // Rows come first. Row 7 of multiplication reads "7 × ?", while row 3 of subtraction, where a
    // row is a result, reads "? - ? = 3" with the operation's own sign.
    for (int k = 1; k <= 10; ++k)
        if (rows >> (k - 1) & 1)
            add(table ? platform::FormatInt(k) + sign + "?"
                      : "?" + sign + "? = " + platform::FormatInt(k));
    for (int k = 1; k <= 10; ++k)
        if (columns >> (k - 1) & 1) add("?" + sign + platform::FormatInt(k));
    std::string text = Text("practice_chosen", "Practise: {0}");
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, list);
    detail->SetText(text);
}

void FluencyMap::Practise() {
    if (!NUMERATE_WIRED(game)) return;
    const core::PracticeFacts facts = ChosenFacts();
    // An empty set goes to the overload without facts, so practice without a choice is not started
    // with a list of nothing.
    if (facts.none())
        game->StartPractice(operationId_);
    else
        game->StartPractice(operationId_, facts);
}

void FluencyMap::EraseHistory() {
    // The writer empties the file on its own thread; the map's reads wait for it.
    if (NUMERATE_WIRED(recorder)) recorder->EraseHistory();
    // Needed because Paint draws from fluency_, which still holds the facts read before the erase.
    Refresh();
}

}  // namespace numerate::scene
