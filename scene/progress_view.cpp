// The fluency view ("Progress"): a tab per operation with its score, the 10 x 10 map of its
// basic facts coloured by state with row and column headings, the legend, the detail of a
// pressed fact, the practice menu's fluency time, and the practice and erase buttons (the
// erase asks first).
#include <functional>
#include <string>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "core/wired.h"
#include "engine/component.h"
#include "engine/focus.h"
#include "history/history_recorder.h"
#include "scene/fit_width.h"
#include "scene/fluency_map.h"
#include "scene/report_dialog.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {

// With a height of 120, the tabs begin 20 units below the top bar and end 140 below it, which
// leaves 30 before the map's heading row at 170.
constexpr float kTabsY = -theme::kTopBarHeight - 80;  // centre of the tab row
constexpr float kTabHeight = 120;
constexpr float kCell = 76;
constexpr float kCellGap = 8;
constexpr float kMarkSize = 26;                         // a cell's state mark
constexpr float kHead = 56;                             // heading column and row
constexpr float kGridTop = theme::kTopBarHeight + 170;  // top of the heading row
// The heading column and ten cells, each with the gap before it: 56 + 10 * 84 = 896.
constexpr float kGridWidth = kHead + 10 * (kCell + kCellGap);
constexpr float kGridLeft = -kGridWidth / 2;
// From one cell's start to the next: 76 + 8 = 84.
constexpr float kPitch = kCell + kCellGap;
constexpr float kRowsTop = kGridTop + kHead + kCellGap;
// The last row has no gap after it, so one is taken off. From kGridTop this is 56 + 8 + 840 - 8 =
// 896, the same as the width, which makes the map square.
constexpr float kGridBottom = kRowsTop + 10 * kPitch - kCellGap;
// From here down the page hangs on the map's lower edge. Measured from it, the legend takes 20 to
// 80, the detail 85 to 285 and the fluency time 285 to 395, so a taller row must push the later
// ones down. The values are negative because they are used under a top anchor.
constexpr float kLegendY = -(kGridBottom + 50);
constexpr float kDetailY = -(kGridBottom + 185);
constexpr float kFluencyY = -(kGridBottom + 340);
constexpr float kButtonsY = 100;  // from the bottom edge, as on the statistics view

}  // namespace

// Lays out the view and gives the FluencyMap component a pointer to each widget it has to update;
// the presses call back into that component. Nothing here reads the history. The dialog for
// erasing and the Report button come later, in WireProgress.
void BuildProgressView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Progress");
    refs.panel(core::View::Progress) = &panel;
    // Narrower than other views' titles: the Report button sits at its right, left of the
    // tester unlock's corner.
    MakeViewTitle(s, panel, {.text = "Progress", .key = "progress_title", .width = 1080 - 2 * 320});
    FluencyMap& map = panel.AddComponent<FluencyMap>();
    map.game = refs.gameController;
    map.recorder = refs.history;
    map.newColor = theme::kNewOutline;
    map.learningColor = theme::kLearning;
    map.slippingColor = theme::kSlipping;
    map.fluentColor = theme::kFluent;
    // A new fact's cell is an outline and the other states are fills, so their captions need
    // different colours. The legend below makes the same choice for its marks.
    map.onNewColor = theme::kText;
    map.onStateColor = theme::kOnState;
    map.headOn = theme::kAccent;
    map.headOff = Color(0, 0, 0, 0);
    map.headTextOn = theme::kText;
    map.headTextOff = theme::kTextSecondary;
    map.tabOn = theme::kAccent;
    map.tabOff = theme::kSurface;
    // The callbacks keep this pointer by value, since they run long after this function's
    // references have gone.
    FluencyMap* self = &map;

    // Tabs.
    constexpr int32_t kTabCount = core::kOperationCount;
    // What is left of the row after the 20-unit gaps, shared equally. It follows kOperationCount,
    // so another operation makes the tabs narrower instead of overflowing the row.
    const float tabWidth = (1080 - 2 * theme::kMargin - (kTabCount - 1) * 20) / kTabCount;
    GameObject& tabs =
        MakeObject(s, &panel, "Tabs", kTop, {0, kTabsY}, {1080 - 2 * theme::kMargin, kTabHeight});
    for (int i = 0; i < kTabCount; ++i) {
        // Operations are numbered from 1 while the map's arrays start at 0: the first tab fills
        // slot 0 and selects operation 1.
        const int32_t op = i + 1;
        const core::OperationInfo& info = core::Operation(op);
        platform::Button& tab =
            MakeButton(s, &tabs,
                       {.name = info.object,
                        .caption = std::string(info.glyph) + "  0",
                        .box = {.anchor = {0, 0.5f},
                                .position = {tabWidth / 2 + i * (tabWidth + 20), 0},
                                .size = {tabWidth, kTabHeight}},
                        .face = theme::kSurface,
                        .fontSize = 56,
                        .captionPadding = {12, 8, 12, 8},
                        .fitMin = 36,
                        .onClick = [self, op] { self->SelectOperation(op); }});
        // Stored by tab position, not by operation number, so slot i belongs to operation i + 1.
        map.tabFaces[static_cast<size_t>(i)] = tab.targetGraphic;
        map.tabCaptions[static_cast<size_t>(i)] = CaptionOf(tab);
    }

    // The map: column headings (y) along the top, row headings (x) down the left.
    GameObject& grid = MakeObject(s, &panel, "Map", kTop, {0, -(kGridTop + kGridBottom) / 2},
                                  {kGridWidth, kGridBottom - kGridTop});
    // One stop of the keyboard order: the arrows move by row and column, Enter shows a fact.
    // (The corner and the column headings read as its first row, each row's heading first.)
    grid.AddComponent<platform::FocusGrid>().columns = 11;
    const float gridTop =
        (kGridBottom - kGridTop) / 2;  // the grid object's top edge, from its centre
    // The centre of a column, measured from the grid's centre. Column 0 is at -448 + 56 + 8 + 38 =
    // -346 and column 9 at 410, whose right edge, 448, is the edge of the grid.
    auto cellX = [](int column) {
        return kGridLeft + kHead + kCellGap + column * kPitch + kCell / 2;
    };
    // The same downwards, with y growing upwards: row 0 is at 448 - 64 - 38 = 346 and row 9 at
    // -410.
    auto cellY = [gridTop](int row) {
        return gridTop - (kHead + kCellGap) - row * kPitch - kCell / 2;
    };
    // The headings are buttons: a press chooses (or drops) its row or column for Practise;
    // the corner chooses every fact again.
    auto heading = [&](const std::string& name, Vec2 position, Vec2 size,
                       std::function<void()> press) -> platform::Button& {
        // The face starts transparent and the caption empty. Both are handed to the map below,
        // which has the colours for a heading that is on or off.
        platform::Button& b = MakeButton(s, &grid,
                                         {.name = name,
                                          .caption = "",
                                          .box = {.position = position, .size = size},
                                          .face = Color(0, 0, 0, 0),
                                          .fontSize = 34,
                                          .captionPadding = {2, 2, 2, 2},
                                          .fitMin = 18,
                                          .onClick = std::move(press)});
        if (b.targetGraphic) b.targetGraphic->cornerRadius = 14;
        if (platform::TextLabel* caption = CaptionOf(b)) caption->SetColor(theme::kTextSecondary);
        return b;
    };
    // Makes the headings for one column and one row in each pass. The arrays and positions count
    // from 0, while ToggleColumn and ToggleRow take the number from 1 to 10.
    for (int k = 0; k < 10; ++k) {
        platform::Button& column =
            heading("Column" + std::to_string(k + 1), {cellX(k), gridTop - kHead / 2},
                    {kCell, kHead}, [self, k] { self->ToggleColumn(k + 1); });
        map.columnHeads[static_cast<size_t>(k)] = CaptionOf(column);
        map.columnFaces[static_cast<size_t>(k)] = column.targetGraphic;
        platform::Button& row =
            heading("Row" + std::to_string(k + 1), {kGridLeft + kHead / 2, cellY(k)},
                    {kHead, kCell}, [self, k] { self->ToggleRow(k + 1); });
        map.rowHeads[static_cast<size_t>(k)] = CaptionOf(row);
        map.rowFaces[static_cast<size_t>(k)] = row.targetGraphic;
    }
    // Only the caption is kept, so unlike the other headings the corner has no face that the map
    // could colour.
    map.corner = CaptionOf(heading("Corner", {kGridLeft + kHead / 2, gridTop - kHead / 2},
                                   {kHead, kHead}, [self] { self->ChooseAll(); }));
    // A fact's index holds its row in the tens and its column in the units. Fact 37 has x = 3 and
    // y = 7: it is named "Cell4_8" and stands in the fourth row and eighth column, at (242, 94).
    for (int fact = 0; fact < history::kFacts; ++fact) {
        const int x = fact / 10, y = fact % 10;
        // Note the exchange in the position: y, the column, gives the horizontal place and x, the
        // row, the vertical one. Swapping them would mirror the map against its headings.
        platform::Button& cell =
            MakeButton(s, &grid,
                       {.name = "Cell" + std::to_string(x + 1) + "_" + std::to_string(y + 1),
                        .caption = "",
                        .box = {.position = {cellX(y), cellY(x)}, .size = {kCell, kCell}},
                        .face = theme::kNewOutline,
                        .fontSize = 30,
                        .captionPadding = {4, 0, 14, 18},
                        .fitMin = 18,
                        .onClick = [self, fact] { self->ShowDetail(fact); }});
        if (cell.targetGraphic) cell.targetGraphic->cornerRadius = 16;
        // The face, the caption and the mark are stored under the same fact index that a press
        // passes to ShowDetail, so the three arrays must be filled together.
        map.cells[static_cast<size_t>(fact)] = cell.targetGraphic;
        map.cellTexts[static_cast<size_t>(fact)] = CaptionOf(cell);
        // The state's mark in the top right corner, over the caption's free line.
        platform::TextLabel& mark =
            MakeLabel(s, &cell.gameObject(),
                      {.name = "Mark",
                       .text = "",
                       .box = {.anchor = {1, 1},
                               .position = {-kMarkSize / 2 - 5, -kMarkSize / 2 - 5},
                               .size = {kMarkSize, kMarkSize}},
                       .fontSize = kMarkSize - 4});
        map.cellMarks[static_cast<size_t>(fact)] = &mark;
    }

    // Legend: a swatch and a name per state.
    struct LegendEntry {
        // Names the entry's objects in the scene: "New" gives the swatch "NewSwatch" and the label
        // "New".
        const char* object;
        const char* english;
        const char* key;
        history::FactState state;
        Color color;
    };
    // Each colour must match the one given to the map above for the same state, or the legend
    // would explain colours that the cells do not have. The loop and the entry width below count
    // on four entries.
    const LegendEntry legend[] = {
        {"New", "New", "fluency_new", history::FactState::New, theme::kNewOutline},
        {"Learning", "Learning", "fluency_learning", history::FactState::Learning,
         theme::kLearning},
        {"Slipping", "Slipping", "fluency_slipping", history::FactState::Slipping,
         theme::kSlipping},
        {"Fluent", "Fluent", "fluency_fluent", history::FactState::Fluent, theme::kFluent}};
    const float legendWidth = 1080 - 2 * theme::kMargin;
    GameObject& legendRow = MakeObject(s, &panel, "Legend", kTop, {0, kLegendY}, {legendWidth, 60});
    const float entryWidth = legendWidth / 4;
    for (int i = 0; i < 4; ++i) {
        const float left = -legendWidth / 2 + i * entryWidth;
        // Drawn as the cells are: an outline, or a fill with the state's mark.
        platform::Image& swatch = MakeImage(s, &legendRow, std::string(legend[i].object) + "Swatch",
                                            kCentre, {left + 25, 0}, {44, 44}, legend[i].color, 10);
        // The ring turns the swatch into an outline, and the text colour replaces the one meant
        // for filled cells.
        const bool isNew = legend[i].state == history::FactState::New;
        if (isNew) swatch.ringThickness = 4;
        MakeLabel(s, &swatch.gameObject(),
                  {.name = "Mark",
                   .text = FluencyMap::StateMark(legend[i].state),
                   .box = {.size = {44, 44}},
                   .fontSize = 28,
                   .color = isNew ? theme::kText : theme::kOnState});
        // The swatch covers 3 to 47 units from the entry's left edge. The name starts at 62 and
        // ends 10 short of the next entry.
        MakeLabel(s, &legendRow,
                  {.name = legend[i].object,
                   .text = legend[i].english,
                   .key = legend[i].key,
                   .box = {.position = {left + 62 + (entryWidth - 72) / 2, 0},
                           .size = {entryWidth - 72, 60}},
                   .fontSize = 34,
                   .align = platform::HorizontalAlignment::Left,
                   .fitMin = 20});
    }

    // The pressed fact.
    map.detail =
        &MakeLabel(s, &panel,
                   {.name = "Detail",
                    .text = "Press a fact to see how it goes",
                    .key = "",
                    .box = {.anchor = kTop, .position = {0, kDetailY}, .size = {legendWidth, 200}},
                    .fontSize = 32,
                    .fitMin = 24});

    // The fluency time of the practice drill and the map.
    GameObject& fluency =
        MakeObject(s, &panel, "FluencyTime", kTop, {0, kFluencyY}, {legendWidth, 110});
    // Covers the first 300 units of the row; the toggles start at 320.
    MakeLabel(s, &fluency,
              {.name = "Caption",
               .text = "Fluent within",
               .key = "fluency_time",
               .box = {.anchor = {0, 0.5f}, .position = {150, 0}, .size = {300, 110}},
               .fontSize = 36,
               .color = theme::kTextSecondary,
               .align = platform::HorizontalAlignment::Left,
               .fitMin = 22});
    // Ties the four toggles together as one choice.
    platform::ToggleGroup& group = fluency.AddComponent<platform::ToggleGroup>();
    constexpr int kChoices[] = {2, 3, 5, 10};
    // Four toggles and the three gaps of 16 between them fill the row from 320 to its right edge.
    const float toggleWidth = (legendWidth - 320 - 3 * 16) / 4;
    for (int i = 0; i < 4; ++i) {
        const int seconds = kChoices[i];
        platform::Toggle& toggle =
            MakeToggle(s, &fluency,
                       {.name = "Seconds" + std::to_string(seconds),
                        .caption = std::to_string(seconds) + " s",
                        .box = {.anchor = {0, 0.5f},
                                .position = {320 + toggleWidth / 2 + i * (toggleWidth + 16), 0},
                                .size = {toggleWidth, 110}},
                        .group = &group,
                        .on = seconds == 3,
                        .onValueChanged = [self, seconds](bool on) {
                            // The handler is called with false when a toggle goes off. Only the
                            // one going on carries the new time, so the other call is ignored.
                            if (on) self->SetFluencySeconds(seconds);
                        }});
        // By position in kChoices, not by seconds: slot 2 is the 5-second toggle.
        map.fluencyToggles[static_cast<size_t>(i)] = &toggle;
        // "2 s", "2 с", "2秒": written by the map in the language in use, in its font.
        if (platform::GameObject* label = toggle.gameObject().FindChild("Label"))
            if (auto* text = label->GetComponent<platform::TextLabel>()) {
                Localize(*text, "");
                map.fluencyCaptions[static_cast<size_t>(i)] = text;
            }
    }

    // Practise, the charts over time, and erase.
    const float buttonWidth = (legendWidth - 2 * theme::kGap) / 3;
    platform::Button& practise =
        MakeButton(s, &panel,
                   {.name = "Practise",
                    .caption = "Practise",
                    .key = "practise",
                    .box = {.anchor = kBottom,
                            .position = {-(buttonWidth + theme::kGap), kButtonsY},
                            .size = {buttonWidth, theme::kTouchHeight}},
                    .fitMin = 30,
                    // With no ring, Enter starts the practice, as on the drill menus.
                    .shortcut = platform::Key::Enter,
                    .onClick = [self] { self->Practise(); }});
    ui::MenuController* menus = refs.menuController;
    platform::Button& overTime = MakeButton(s, &panel,
                                            {.name = "OverTime",
                                             .caption = "Over time",
                                             .key = "over_time_title",
                                             .box = {.anchor = kBottom,
                                                     .position = {0, kButtonsY},
                                                     .size = {buttonWidth, theme::kTouchHeight}},
                                             .face = theme::kSurface,
                                             .fitMin = 30,
                                             .onClick = [menus] {
                                                 // Checked at the press because the pointer was taken
                                                 // from refs without a check when the view was built.
                                                 if (NUMERATE_WIRED(menus))
                                                     menus->OpenView(core::View::OverTime, false);
                                             }});
    // Has no action of its own here. WireProgress passes the panel to MakeEraseQuestion, so that
    // the history is not erased without a question.
    platform::Button& erase =
        MakeButton(s, &panel,
                   {.name = "Erase",
                    .caption = "Erase history",
                    .key = "erase_history",
                    .box = {.anchor = kBottom,
                            .position = {buttonWidth + theme::kGap, kButtonsY},
                            .size = {buttonWidth, theme::kTouchHeight}},
                    .face = theme::kSwitchOff,
                    .captionPadding = {12, 8, 12, 8},
                    .fitMin = 22});
    // The three read as one row: one size for their captions, whatever each one needs.
    GameObject& sizes = s.CreateObject("ButtonSizes", &panel);
    // Needs the captions of all three buttons, so it comes after the last of them is made.
    sizes.AddComponent<SameSize>().labels = {CaptionOf(practise), CaptionOf(overTime),
                                             CaptionOf(erase)};
}

// Runs after BuildProgressView, which registers the panel, and once the overlay layer exists. If
// either is absent it returns, and the view has neither the erase question nor the Report button.
void WireProgress(SceneRefs& refs) {
    GameObject* panel = refs.panel(core::View::Progress);
    if (!NUMERATE_WIRED(panel && refs.overlays)) return;
    FluencyMap* map = panel->GetComponent<FluencyMap>();
    MakeEraseQuestion(refs, *panel,
                      {.name = "EraseHistoryDialog",
                       .title = "Erase the practice history?",
                       .titleKey = "erase_history_title",
                       .text = "Every answer kept for the fluency map and the practice drill will "
                               "be deleted. This cannot be undone.",
                       .textKey = "erase_history_text",
                       .erase = [map] {
                           // The map was looked up when the dialog was wired and may be null, in
                           // which case confirming erases nothing.
                           if (map) map->EraseHistory();
                       }});
    BuildReportButton(refs, *panel);
}

}  // namespace numerate::scene
