// The menu of the learn drill: operation switches, number range, input mode, time limit per
// problem, and the starts of a learn drill and of a multiplication-table drill.
#include <algorithm>
#include <string>

#include "scene/drill_scene.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"

namespace numerate::scene {

using drill::GameController;
using platform::Vec2;

namespace {

// The view's sections from the top bar down, each a caption over its control, and the two
// start buttons from the bottom up, clear of the footer.
constexpr float kCaptionHeight = 70;
constexpr float kCaptionGap = 10;  // between a caption and its control
constexpr float kButtonsBottom =
    298;  // the lower start button's bottom edge above the canvas bottom
// The values index the slots of the section column in BuildLearnMenuView, so their order must
// match the order of its items: kInputMode is 2 and takes the third slot.
enum Section { kOperations, kRange, kInputMode, kTimeLimit };

// A section's caption and control, top to bottom.
struct SectionSlots {
    Slot caption;
    Slot control;
};

// Cuts a section into a caption strip and a control that takes the rest: a section 290 high gives
// 70 to the caption, 10 to the gap and 210 to the control. A section must be higher than 80, or
// nothing is left for the control.
SectionSlots Split(const Slot& section) {
    // LayoutColumn places both rows relative to the section's own centre; Within shifts them into
    // the section's parent, so they can be placed straight in the panel. Neither row sets `cross`,
    // so both get the section's full width.
    const auto rows =
        Within(section, LayoutColumn({.size = section.size, .gap = kCaptionGap},
                                     {{.extent = kCaptionHeight},
                                      {.extent = section.size.y - kCaptionHeight - kCaptionGap}}));
    return {rows[0], rows[1]};
}

// `slot` must be relative to the panel, as Split returns it, because the label becomes a direct
// child of the panel.
void Caption(platform::Scene& s, platform::GameObject& panel, const Slot& slot, const char* name,
             const char* text, const char* key) {
    MakeLabel(s, &panel,
              {.name = name,
               .text = text,
               .key = key,
               .box = In(slot, kTop),
               .color = theme::kTextSecondary});
}

// The toggles are children of a row object of their own. The names "Range" and "Level0" onwards
// form the paths by which BuildMenuSettings finds them; after a rename here that lookup gives null
// and the kept range is no longer restored.
void BuildRangeChoice(platform::Scene& s, platform::GameObject& panel, const SectionSlots& slots,
                      GameController& gc) {
    Caption(s, panel, slots.caption, "RangeCaption", "Number range", "range");
    const Box box = In(slots.control, kTop);
    platform::GameObject& row = MakeObject(s, &panel, "Range", box.anchor, box.position, box.size);
    platform::ToggleGroup& group = row.AddComponent<platform::ToggleGroup>();
    static const char* const kCaptions[] = {"Very easy", "Easy", "Medium", "Hard"};
    // kCaptions has four entries, so the cap keeps its index in bounds when the controller has
    // more levels; with fewer levels, fewer toggles are made.
    const int levels = std::min(static_cast<int>(gc.RangeLevels.size()), 4);
    // Four toggles take 4 * 228 + 3 * 12 = 948 units and three take 708; Center keeps either set
    // in the middle of the row. The slots are relative to the row, which is the toggles' parent,
    // so Within is not needed.
    const auto choices = LayoutRow({.size = box.size, .gap = 12, .justify = Align::Center},
                                   Repeat(levels, {.extent = 228}));
    for (int i = 0; i < levels; ++i) {
        MakeToggle(s, &row,
                   {.name = "Level" + std::to_string(i),
                    .caption = kCaptions[i],
                    .key = "range_level_" + std::to_string(i),
                    .box = In(choices[static_cast<size_t>(i)]),
                    .group = &group,
                    .on = i == gc.currentRangeLevel,
                    .onValueChanged = [&gc, i](bool on) {
                        // Only a level going on sets the range; without the test, a level going
                        // off would set its own index.
                        if (on) gc.SetRange(i);
                    }});
    }
}

// gc.inputMode is read once, to choose the toggle that starts on. The callbacks hand both states
// to the controller, off as well as on, unlike those of the range. BuildMenuSettings finds these
// toggles by the row's name and their own.
void BuildInputModeChoice(platform::Scene& s, platform::GameObject& panel,
                          const SectionSlots& slots, GameController& gc) {
    Caption(s, panel, slots.caption, "InputCaption", "Answer with", "input_mode");
    const Box box = In(slots.control, kTop);
    platform::GameObject& row =
        MakeObject(s, &panel, "InputMode", box.anchor, box.position, box.size);
    platform::ToggleGroup& group = row.AddComponent<platform::ToggleGroup>();
    const auto choices = LayoutRow({.size = box.size, .gap = 20, .justify = Align::Center},
                                   Repeat(3, {.extent = 300}));
    using Mode = GameController::InputMode;
    MakeToggle(s, &row,
               {.name = "Random",
                .caption = "Random",
                .key = "input_random",
                .box = In(choices[0]),
                .group = &group,
                .on = gc.inputMode == Mode::Random,
                .onValueChanged = [&gc](bool on) { gc.ToggleRandom(on); }});
    MakeToggle(s, &row,
               {.name = "Manual",
                .caption = "Typing",
                .key = "input_typing",
                .box = In(choices[1]),
                .group = &group,
                .on = gc.inputMode == Mode::Manual,
                .onValueChanged = [&gc](bool on) { gc.ToggleManual(on); }});
    MakeToggle(s, &row,
               {.name = "Test",
                .caption = "Buttons",
                .key = "input_buttons",
                .box = In(choices[2]),
                .group = &group,
                .on = gc.inputMode == Mode::Test,
                .onValueChanged = [&gc](bool on) { gc.ToggleTest(on); }});
}

// The slider and both value labels are direct children of the panel. BuildMenuSettings looks the
// slider up there by the name "TimeLimit".
void BuildTimeLimit(platform::Scene& s, platform::GameObject& panel, const SectionSlots& slots,
                    GameController& gc) {
    Caption(s, panel, slots.caption, "TimeCaption", "Time per problem", "time_limit");
    // The track, then the value (or the no-limit sign) at its right.
    const Slot line{slots.control.centre, {1080, slots.control.size.y}, slots.control.parentSize};
    // The line is as wide as the canvas, so the left padding counts from the canvas edge and not
    // from the section's. Track, gap and value take 700 + 30 + 200 = 930, which leaves 150 for
    // that padding before the value would run past the right edge.
    const auto parts = Within(
        line,
        LayoutRow({.size = line.size, .gap = 30, .padding = {.left = theme::kMargin + theme::kGap}},
                  {{.extent = 700, .cross = 24}, {.extent = 200, .cross = 100}}));
    MakeSlider(s, &panel,
               {.name = "TimeLimit",
                .box = In(parts[0], kTop),
                .minValue = 1,
                .maxValue = 11 /* 11: no limit */,
                .value = 11,
                .wholeNumbers = true,
                .handleSize = 72,
                .onValueChanged = [&gc](float v) { gc.AnswerTimeSliderChange(v); }});

    // The seconds and the no-limit sign share parts[1], so only one of them should be active at a
    // time. The controller gets a pointer to each.
    gc.answerTimeText =
        &MakeLabel(s, &panel, {.name = "TimeValue", .text = "10s", .box = In(parts[1], kTop)});
    // The slider starts at 11, no limit, so the seconds start hidden and the sign starts visible.
    gc.answerTimeText->gameObject().SetActive(false);
    // The no-limit symbol is an icon, the same in every language.
    gc.answerInfinityValue = &MakeLabel(s, &panel,
                                        {.name = "NoLimit",
                                         .text = "\uF534" /* infinity icon */,
                                         .box = In(parts[1], kTop),
                                         .fontSize = 80})
                                  .gameObject();
}

}  // namespace

// Lays out two independent columns over the canvas, sections from the top and start buttons from
// the bottom, and fills them from `refs`. refs.scene, refs.views and refs.gameController must be
// set before the call. The callbacks hold the controller by reference, so it must outlive the
// controls.
void BuildLearnMenuView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "MenuLearn");
    refs.panel(core::View::MenuLearn) = &panel;
    GameController& gc = *refs.gameController;

    MakeViewTitle(s, panel, {.text = "Learn", .key = "main_learn"});

    const float width = 1080 - 2 * theme::kMargin;
    // Each extent is caption, gap and control: 70 + 10 + 210 = 290, then 220, 220 and 152. A
    // taller control moves the sections below it but not the start buttons, so check that the two
    // columns stay apart.
    const auto sections = LayoutColumn(
        {.size = {1080, 1920},
         .gap = theme::kGap,
         .padding = {.top = theme::kTopBarHeight + theme::kGap}},
        {{.extent = kCaptionHeight + kCaptionGap + 210, .cross = width},   // operation faces
         {.extent = kCaptionHeight + kCaptionGap + 140, .cross = width},   // range choices
         {.extent = kCaptionHeight + kCaptionGap + 140, .cross = width},   // input choices
         {.extent = kCaptionHeight + kCaptionGap + 72, .cross = width}});  // slider handle
    const SectionSlots operations = Split(sections[kOperations]);
    Caption(s, panel, operations.caption, "OperationsCaption", "Operations", "operations");
    // The switches get only the height of their centre, measured from the panel's centre, and no
    // box.
    BuildOperationSwitches(refs, panel, 2, operations.control.centre.y);
    BuildRangeChoice(s, panel, Split(sections[kRange]), gc);
    BuildInputModeChoice(s, panel, Split(sections[kInputMode]), gc);
    BuildTimeLimit(s, panel, Split(sections[kTimeLimit]), gc);

    // End pushes the pair down onto the bottom padding. The pair takes 160 + 30 + 150 = 340 of the
    // 1920 - 298 = 1622 units, so it is moved down by 1282; the lower button ends 298 above the
    // canvas bottom and the upper one 478.
    const auto buttons =
        LayoutColumn({.size = {1080, 1920},
                      .gap = 30,
                      .padding = {.bottom = kButtonsBottom},
                      .justify = Align::End},
                     {{.extent = 160, .cross = width}, {.extent = 150, .cross = width}});
    platform::Button& start = MakeButton(s, &panel,
                                         {.name = "Start",
                                          .caption = "Start",
                                          .key = "start_learn",
                                          .box = In(buttons[0], kBottom),
                                          .shortcut = platform::Key::Enter,
                                          .onClick = [&gc] { gc.StartLearn(false); }});
    // Of the two start buttons, only this one is handed to the controller.
    gc.StartLearnButton = &start;
    // The longest caption ("Тренировка таблицы умножения") stays on one line.
    MakeButton(s, &panel,
               {.name = "StartTable",
                .caption = "Times table drill",
                .key = "learn_multitable",
                .box = In(buttons[1], kBottom),
                .face = theme::kSurface,
                .fontSize = theme::kButtonSize - 8,
                .onClick = [&gc] { gc.StartLearn(true); }});
}

}  // namespace numerate::scene
