// The game view: a running drill. Time bar with score and level (games) or the 40 progress
// marks (learn drills), the question with its answer slot, and below either the four answer
// buttons or the keypad.
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/key_binding.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "scene/drill_display.h"
#include "scene/drill_pause.h"
#include "scene/question_line.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"

namespace numerate::scene {

using drill::GameController;
using platform::Vec2;

namespace {

// A grid of `rows` x `cols` cells of `cell`, `gap` apart both ways, centred in `size`.
std::vector<Slot> Grid(Vec2 size, int rows, int cols, Vec2 cell, Vec2 gap, float top = -1) {
    // Lays out a column of rows, then the cells across each row, so they come back in reading
    // order: index = row * cols + column, which the callers rely on. A negative top centres the
    // rows in the height; zero or more starts them that far below the upper edge. Across, the
    // cells are centred either way.
    const StackDef column{.size = size,
                          .gap = gap.y,
                          .padding = {.top = top < 0 ? 0 : top},
                          .justify = top < 0 ? Align::Center : Align::Start};
    std::vector<Slot> cells;
    for (const Slot& row : LayoutColumn(column, Repeat(rows, {.extent = cell.y})))
        for (const Slot& c :
             Within(row, LayoutRow({.size = row.size, .gap = gap.x, .justify = Align::Center},
                                   Repeat(cols, {.extent = cell.x, .cross = cell.y}))))
            cells.push_back(c);
    return cells;
}

// In a view 1080 wide the bar, 760 across and centred at -110, ends 270 right of the middle. The
// score block, 240 across and centred 150 in from the right edge, begins at that same 270, so
// widening one means moving the other.
void BuildTimeBar(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    gc.slider = &MakeSlider(s, &panel,
                            {.name = "TimeBar",
                             .box = {.anchor = kTop, .position = {-110, -260}, .size = {760, 36}},
                             .value = 1,
                             .interactable = false /* a clock, not a control */});

    platform::GameObject& block =
        MakeObject(s, &panel, "ScoreBlock", {1, 1}, {-150, -260}, {240, 160});
    gc.scoreTxt = &MakeLabel(s, &block,
                             {.name = "Score",
                              .text = "0",
                              .box = {.anchor = kTop, .position = {0, -50}, .size = {240, 100}},
                              .fontSize = 72});
    // The caption is right-aligned and ends at 60, the number is left-aligned from 70: the two
    // stay 10 apart however short the translated word is.
    MakeLabel(s, &block,
              {.name = "LevelCaption",
               .text = "Level",
               .key = "level",
               .box = {.anchor = kBottom, .position = {-30, 30}, .size = {180, 60}},
               .fontSize = theme::kCaptionSize,
               .color = theme::kTextSecondary,
               .align = platform::HorizontalAlignment::Right});
    gc.levelTxt = &MakeLabel(s, &block,
                             {.name = "Level",
                              .text = "1",
                              .box = {.anchor = kBottom, .position = {100, 30}, .size = {60, 60}},
                              .fontSize = theme::kCaptionSize,
                              .align = platform::HorizontalAlignment::Left});
    gc.ScoreBlock = &block;
}

// The marks take the same strip below the top edge as the time bar, so the counter is built hidden
// and the controller gets a pointer to it.
void BuildCounter(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    const Vec2 size{960, 180};
    platform::GameObject& counter = MakeObject(s, &panel, "Counter", kTop, {0, -290}, size);
    // The list holds plain pointers. Clearing it first keeps a second build from adding its marks
    // behind those of the earlier one.
    gc.Marks.clear();
    // A grid of 4 rows of 10 small dots from 8 below the top.
    const auto dots = Grid(size, 4, 10, {32, 32}, {58, 12}, 8);
    for (size_t i = 0; i < dots.size(); ++i) {
        const Box box = In(dots[i], kTop);
        // A radius of 16 is half the side of 32, which rounds the square into a disc. Four rows of
        // 32 with gaps of 12, starting at 8, end at 172 of the counter's 180.
        platform::Image& mark = MakeImage(s, &counter, "Mark" + std::to_string(i), box.anchor,
                                          box.position, box.size, theme::kText, 16);
        mark.raycastTarget = false;
        gc.Marks.push_back(&mark);
    }
    counter.SetActive(false);
    gc.Counter = &counter;
}

// Each choice is a coloured face with a label stretched over it. The label goes into gc.answers in
// the same order as the index its press reports, so entry i is the text of the button that calls
// AnswerButtonAction(i).
void BuildAnswerButtons(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    const Vec2 size{960, 960};
    platform::GameObject& group = MakeObject(s, &panel, "Answers", kBottom, {0, 560}, size);
    gc.answers.clear();
    const auto faces = Grid(size, 2, 2, {440, 440}, {40, 40});
    for (int i = 0; i < 4; ++i) {
        const Slot& slot = faces[static_cast<size_t>(i)];
        // The background image on the parent; the label's object carries the button.
        platform::Image& face =
            MakeImage(s, &group, "Answer" + std::to_string(i), kCentre, slot.centre, slot.size,
                      theme::kAnswerColors[i], theme::kCornerRadius);
        // BindKeys looks for these objects as "Answers/Answer0/Label" and so on, so the names of
        // the group, the face and the label have to change together with those paths.
        platform::GameObject& labelObject = s.CreateObject("Label", &face.gameObject());
        labelObject.rect().Stretch();
        platform::TextLabel& label = labelObject.AddComponent<platform::TextLabel>();
        label.SetText("?");
        label.SetFontSize(250);
        label.SetColor(theme::kText);
        // The button sits on the label's object, so the label itself has to catch the pointer;
        // stretched over the face, it makes the whole 440 square pressable.
        label.raycastTarget = true;
        platform::Button& button = labelObject.AddComponent<platform::Button>();
        button.targetGraphic = &face;
        // The index is captured by value, because the loop variable is gone by the time a press
        // comes.
        button.onClick.AddListener([&gc, i] { gc.AnswerButtonAction(i); });
        // Keys 1 to 4 pick the buttons in reading order (on a keyboard, while they are shown).
        labelObject.AddComponent<platform::KeyBinding>().key =
            static_cast<platform::Key>(static_cast<int>(platform::Key::Digit1) + i);
        // Each says its key in its corner.
        platform::TextLabel& hint =
            MakeLabel(s, &face.gameObject(),
                      {.name = "Key",
                       .text = std::to_string(i + 1),
                       .box = {.anchor = {0, 1}, .position = {44, -44}, .size = {60, 60}},
                       .fontSize = theme::kCaptionSize,
                       .color = theme::kText});
        // The hint lies over the button, so it lets the pointer through; otherwise a press on that
        // corner would land on the hint.
        hint.raycastTarget = false;
        // A right or wrong answer's mark in the other corner, while the check shows it.
        MakeLabel(s, &face.gameObject(),
                  {.name = "Mark",
                   .text = "",
                   .box = {.anchor = {1, 1}, .position = {-60, -60}, .size = {90, 90}},
                   .fontSize = 72});
        gc.answers.push_back(&label);
    }
    gc.Answers = &group;
}

// The keypad covers the same 960 square as the answer buttons, so it starts hidden while they
// start shown. Digits 1 to 4 belong to both sets, which is another reason to have only one of them
// on screen.
void BuildKeypad(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    const Vec2 size{960, 960};
    platform::GameObject& pad = MakeObject(s, &panel, "DigInput", kBottom, {0, 560}, size);
    // 3 x 4: 1-9, then backspace, 0.
    const auto keys = Grid(size, 4, 3, {290, 200}, {30, 30});
    // The cell is a place in reading order: digit d goes to cell d - 1, so 7 opens the third row.
    // Cells 9, 10 and 11 form the last row, with backspace, 0 and the skip button.
    auto key = [&](const std::string& name, const std::string& caption, size_t cell, float fontSize,
                   platform::Key k, std::function<void()> press) {
        MakeButton(s, &pad,
                   {.name = name,
                    .caption = caption,
                    .box = In(keys[cell]),
                    .face = theme::kSurface,
                    .fontSize = fontSize,
                    .shortcut = k,
                    .onClick = std::move(press)});
    };
    // Adding d to Digit0 gives the right key only while the digits are consecutive in the Key
    // enum.
    for (int d = 1; d <= 9; ++d)
        key("Key" + std::to_string(d), std::to_string(d), static_cast<size_t>(d - 1), 110,
            static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) + d),
            [&gc, d] { gc.InputAnswerDigit(d); });
    key("Backspace", "\uF55A" /* delete-left icon */, 9, 90, platform::Key::Backspace,
        [&gc] { gc.InputBackspace(); });
    key("Key0", "0", 10, 110, platform::Key::Digit0, [&gc] { gc.InputAnswerDigit(0); });
    // The first-time check can be left for ordinary practice (shown only then).
    platform::Button& skip = MakeButton(s, &pad,
                                        {.name = "Skip",
                                         .caption = "Skip",
                                         .key = "practice_check_skip",
                                         .box = In(keys[11]),
                                         .face = theme::kSurface,
                                         .fontSize = theme::kCaptionSize,
                                         .fitMin = 24,
                                         .onClick = [&gc] { gc.SkipPracticeCheck(); }});
    skip.gameObject().SetActive(false);
    pad.SetActive(false);
    gc.DigInput = &pad;
}

}  // namespace

// Builds the view and fills the controller's pointers on the way, so the order counts:
// QuestionLine needs both labels, and the lookup of the skip button needs the keypad.
void BuildGameView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "Game");
    // BindKeys reaches the view's controls through this slot, so it has to run after this
    // function; with a null panel it would log a warning for each control and bind none.
    refs.panel(core::View::Game) = &panel;
    GameController& gc = *refs.gameController;

    BuildTimeBar(refs, panel, gc);
    BuildCounter(refs, panel, gc);
    // The question centred in the upper half, the answer slot right after it: one line,
    // centred as a pair, smaller for long problems.
    gc.question = &MakeLabel(s, &panel,
                             {.name = "Question",
                              .box = {.anchor = kTop, .position = {-150, -640}, .size = {960, 300}},
                              .fontSize = theme::kQuestionSize,
                              .align = platform::HorizontalAlignment::Right});
    gc.inputTxt = &MakeLabel(s, &panel,
                             {.name = "Input",
                              .text = "?",
                              .box = {.anchor = kTop, .position = {390, -640}, .size = {480, 300}},
                              .fontSize = theme::kQuestionSize,
                              .color = theme::kAccent,
                              .align = platform::HorizontalAlignment::Left});
    // With wrapping on, a long problem could break into a second line, and the pair has to stay on
    // one.
    gc.question->SetWordWrap(false);
    gc.inputTxt->SetWordWrap(false);
    QuestionLine& line = panel.AddComponent<QuestionLine>();
    line.question = gc.question;
    line.input = gc.inputTxt;
    // The pair may use the width of 1080 less a margin on each side. The base size is the one both
    // labels were made with.
    line.width = 1080 - 2 * theme::kMargin;
    line.baseSize = theme::kQuestionSize;
    BuildAnswerButtons(refs, panel, gc);
    BuildKeypad(refs, panel, gc);
    // The banner of the first-time check, between the marks and the question.
    platform::TextLabel& banner =
        MakeLabel(s, &panel,
                  {.name = "CheckBanner",
                   .text = "Quick check: what do you know already?",
                   .key = "practice_check",
                   .box = {.anchor = kTop, .position = {0, -430}, .size = {960, 80}},
                   .fontSize = theme::kCaptionSize,
                   .color = theme::kTextSecondary,
                   .fitMin = 24});
    // Its strip runs from 390 to 470 below the top: 10 clear of the counter, which ends at 380,
    // and 20 clear of the question's box, which begins at 490.
    banner.gameObject().SetActive(false);
    PracticeCheckBanner& check = panel.AddComponent<PracticeCheckBanner>();
    check.drill = &gc;
    check.banner = &banner.gameObject();
    // BuildKeypad sets DigInput, so it has to come before this line. If the child isn't found,
    // check.skip keeps its default.
    if (platform::GameObject* skip = gc.DigInput->FindChild("Skip")) check.skip = skip;
    BuildDrillDisplay(refs, panel);
    BuildDrillPause(refs, panel);
}

}  // namespace numerate::scene
