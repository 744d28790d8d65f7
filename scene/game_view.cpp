// The game view: a running drill. Time bar with score and level (games) or the 40 progress
// marks (learn drills), the question with its answer slot, and below either the four answer
// buttons or the keypad.
#include <string>

#include "drill/game_controller.h"
#include "platform/input.h"
#include "platform/key_binding.h"
#include "platform/rect_transform.h"
#include "platform/selectable.h"
#include "scene/drill_display.h"
#include "scene/drill_pause.h"
#include "scene/question_line.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

using drill::GameController;
using platform::Vec2;

namespace {

void BuildTimeBar(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    platform::Image& back = MakeImage(s, &panel, "TimeBar", {0.5f, 1}, {-110, -260}, {760, 36}, theme::kSurface, 18);
    back.raycastTarget = false;
    platform::Slider& slider = back.gameObject().AddComponent<platform::Slider>();
    slider.minValue = 0;
    slider.maxValue = 1;
    slider.interactable = false;  // a clock, not a control
    platform::GameObject& fill = s.CreateObject("Fill", &back.gameObject());
    fill.rect().Stretch();
    platform::Image& fillImage = fill.AddComponent<platform::Image>();
    fillImage.color = theme::kAccent;
    fillImage.cornerRadius = 18;
    fillImage.raycastTarget = false;
    slider.fillRect = &fill.rect();
    slider.SetValueWithoutNotify(1);
    gc.slider = &slider;

    platform::GameObject& block = MakeObject(s, &panel, "ScoreBlock", {1, 1}, {-150, -260}, {240, 160});
    gc.scoreTxt = &MakeLabel(s, &block, "Score", "0", {0.5f, 1}, {0, -50}, {240, 100}, 72);
    Localize(MakeLabel(s, &block, "LevelCaption", "Level", {0.5f, 0}, {-30, 30}, {180, 60}, theme::kCaptionSize,
                       theme::kTextSecondary, platform::HorizontalAlignment::Right),
             "level");
    gc.levelTxt = &MakeLabel(s, &block, "Level", "1", {0.5f, 0}, {100, 30}, {60, 60}, theme::kCaptionSize,
                             theme::kText, platform::HorizontalAlignment::Left);
    gc.ScoreBlock = &block;
}

void BuildCounter(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& counter = MakeObject(s, &panel, "Counter", {0.5f, 1}, {0, -290}, {960, 180});
    gc.Marks.clear();
    // A grid of 4 rows of 10 small dots.
    for (int i = 0; i < 40; ++i) {
        const int row = i / 10;
        const int col = i % 10;
        platform::Image& mark = MakeImage(s, &counter, "Mark" + std::to_string(i), {0.5f, 1},
                                          {(static_cast<float>(col) - 4.5f) * 90, -24 - static_cast<float>(row) * 44},
                                          {32, 32}, theme::kText, 16);
        mark.raycastTarget = false;
        gc.Marks.push_back(&mark);
    }
    counter.SetActive(false);
    gc.Counter = &counter;
}

void BuildAnswerButtons(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& group = MakeObject(s, &panel, "Answers", {0.5f, 0}, {0, 560}, {960, 960});
    gc.answers.clear();
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -240.0f : 240.0f;
        const float y = (i < 2) ? 240.0f : -240.0f;
        // The background image on the parent; the label's object carries the button.
        platform::Image& face = MakeImage(s, &group, "Answer" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {440, 440},
                                          theme::kAnswerColors[i], theme::kCornerRadius);
        platform::GameObject& labelObject = s.CreateObject("Label", &face.gameObject());
        labelObject.rect().Stretch();
        platform::TextLabel& label = labelObject.AddComponent<platform::TextLabel>();
        label.SetText("?");
        label.SetFontSize(250);
        label.SetColor(theme::kText);
        label.raycastTarget = true;
        platform::Button& button = labelObject.AddComponent<platform::Button>();
        button.targetGraphic = &face;
        button.onClick.AddListener([&gc, i] { gc.AnswerButtonAction(i); });
        // Keys 1 to 4 pick the buttons in reading order (on a keyboard, while they are shown).
        labelObject.AddComponent<platform::KeyBinding>().key = static_cast<platform::Key>(
            static_cast<int>(platform::Key::Digit1) + i);
        // Each says its key in its corner.
        platform::TextLabel& hint = MakeLabel(s, &face.gameObject(), "Key", std::to_string(i + 1), {0, 1}, {44, -44},
                                              {60, 60}, theme::kCaptionSize, Color(1, 1, 1, 0.6f));
        hint.raycastTarget = false;
        gc.answers.push_back(&label);
    }
    gc.Answers = &group;
}

void BuildKeypad(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& pad = MakeObject(s, &panel, "DigInput", {0.5f, 0}, {0, 560}, {960, 960});
    // 3 x 4: 1-9, then backspace, 0.
    const Vec2 keySize{290, 200};
    auto position = [](int row, int col) { return Vec2{(static_cast<float>(col) - 1) * 320, 345 - static_cast<float>(row) * 230}; };
    for (int d = 1; d <= 9; ++d) {
        const int row = (d - 1) / 3;
        const int col = (d - 1) % 3;
        platform::Button& key = MakeButton(s, &pad, "Key" + std::to_string(d), std::to_string(d), {0.5f, 0.5f},
                                           position(row, col), keySize, theme::kSurface, 110);
        key.onClick.AddListener([&gc, d] { gc.InputAnswerDigit(d); });
        key.gameObject().AddComponent<platform::KeyBinding>().key =
            static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) + d);
    }
    platform::Button& back = MakeButton(s, &pad, "Backspace", "\uF55A" /* delete-left icon */, {0.5f, 0.5f}, position(3, 0), keySize,
                                        theme::kSurface, 90);
    back.onClick.AddListener([&gc] { gc.InputBackspace(); });
    back.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Backspace;
    platform::Button& zero = MakeButton(s, &pad, "Key0", "0", {0.5f, 0.5f}, position(3, 1), keySize, theme::kSurface, 110);
    zero.onClick.AddListener([&gc] { gc.InputAnswerDigit(0); });
    zero.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Digit0;
    pad.SetActive(false);
    gc.DigInput = &pad;
}

}  // namespace

void BuildGameView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "Game");
    refs.panel(core::View::Game) = &panel;
    GameController& gc = *refs.gameController;

    BuildTimeBar(refs, panel, gc);
    BuildCounter(refs, panel, gc);
    // The question centred in the upper half, the answer slot right after it: one line,
    // centred as a pair, smaller for long problems.
    gc.question = &MakeLabel(s, &panel, "Question", "", {0.5f, 1}, {-150, -640}, {960, 300}, theme::kQuestionSize,
                             theme::kText, platform::HorizontalAlignment::Right);
    gc.inputTxt = &MakeLabel(s, &panel, "Input", "?", {0.5f, 1}, {390, -640}, {480, 300}, theme::kQuestionSize,
                             theme::kAccent, platform::HorizontalAlignment::Left);
    gc.question->SetWordWrap(false);
    gc.inputTxt->SetWordWrap(false);
    QuestionLine& line = panel.AddComponent<QuestionLine>();
    line.question = gc.question;
    line.input = gc.inputTxt;
    line.width = 1080 - 2 * theme::kMargin;
    line.baseSize = theme::kQuestionSize;
    BuildAnswerButtons(refs, panel, gc);
    BuildKeypad(refs, panel, gc);
    BuildDrillDisplay(refs, panel);
    BuildDrillPause(refs, panel);
}

}  // namespace numerate::scene
