// The menu of the learn drill: operation switches, number range, input mode, time limit per
// problem, and the starts of a learn drill and of a multiplication-table drill.
#include <string>

#include "drill/game_controller.h"
#include "platform/key_binding.h"
#include "scene/drill_scene.h"
#include "scene/fit_width.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

using drill::GameController;
using platform::Vec2;

namespace {

// A toggle in a group: the face image with a caption; its graphic (an accent underline) is
// shown while on.
platform::Toggle& MakeChoice(platform::Scene& s, platform::GameObject* parent, const std::string& name,
                             const std::string& caption, const std::string& key, Vec2 position, Vec2 size, platform::ToggleGroup& group,
                             bool on) {
    platform::Image& face = MakeImage(s, parent, name, {0.5f, 0.5f}, position, size, theme::kSurface,
                                      theme::kCornerRadius);
    platform::Image& selected = MakeImage(s, &face.gameObject(), "Selected", {0.5f, 0}, {0, 14}, {size.x - 60, 10},
                                          theme::kAccent, 5);
    selected.raycastTarget = false;
    Localize(MakeLabel(s, &face.gameObject(), "Label", caption, {0.5f, 0.5f}, {0, 6}, {size.x - 20, size.y - 30},
                       theme::kCaptionSize),
             key);
    platform::Toggle& toggle = face.gameObject().AddComponent<platform::Toggle>();
    toggle.targetGraphic = &face;
    toggle.graphic = &selected.gameObject();
    toggle.group = &group;
    toggle.SetIsOnWithoutNotify(on);
    selected.gameObject().SetActive(on);
    return toggle;
}

void BuildRangeChoice(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    Localize(MakeLabel(s, &panel, "RangeCaption", "Number range", {0.5f, 1}, {0, -585}, {960, 70}, theme::kBodySize,
                       theme::kTextSecondary),
             "range");
    platform::GameObject& row = MakeObject(s, &panel, "Range", {0.5f, 1}, {0, -700}, {960, 140});
    platform::ToggleGroup& group = row.AddComponent<platform::ToggleGroup>();
    static const char* const kCaptions[] = {"Very easy", "Easy", "Medium", "Hard"};
    const int levels = static_cast<int>(gc.RangeLevels.size());
    for (int i = 0; i < levels && i < 4; ++i) {
        platform::Toggle& toggle = MakeChoice(s, &row, "Level" + std::to_string(i), kCaptions[i],
                                              "range_level_" + std::to_string(i), {(static_cast<float>(i) - 1.5f) * 240, 0}, {228, 140}, group,
                                              i == gc.currentRangeLevel);
        toggle.onValueChanged.AddListener([&gc, i](bool on) {
            if (on) gc.SetRange(i);
        });
    }
}

void BuildInputModeChoice(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    Localize(MakeLabel(s, &panel, "InputCaption", "Answer with", {0.5f, 1}, {0, -845}, {960, 70}, theme::kBodySize,
                       theme::kTextSecondary),
             "input_mode");
    platform::GameObject& row = MakeObject(s, &panel, "InputMode", {0.5f, 1}, {0, -960}, {960, 140});
    platform::ToggleGroup& group = row.AddComponent<platform::ToggleGroup>();
    const bool random = gc.inputMode == GameController::InputMode::Random;
    platform::Toggle& r = MakeChoice(s, &row, "Random", "Random", "input_random", {-320, 0}, {300, 140}, group, random);
    r.onValueChanged.AddListener([&gc](bool on) { gc.ToggleRandom(on); });
    platform::Toggle& m = MakeChoice(s, &row, "Manual", "Typing", "input_typing", {0, 0}, {300, 140}, group,
                                     gc.inputMode == GameController::InputMode::Manual);
    m.onValueChanged.AddListener([&gc](bool on) { gc.ToggleManual(on); });
    platform::Toggle& t = MakeChoice(s, &row, "Test", "Buttons", "input_buttons", {320, 0}, {300, 140}, group,
                                     gc.inputMode == GameController::InputMode::Test);
    t.onValueChanged.AddListener([&gc](bool on) { gc.ToggleTest(on); });
}

void BuildTimeLimit(SceneRefs& refs, platform::GameObject& panel, GameController& gc) {
    platform::Scene& s = *refs.scene;
    Localize(MakeLabel(s, &panel, "TimeCaption", "Time per problem", {0.5f, 1}, {0, -1105}, {960, 70},
                       theme::kBodySize, theme::kTextSecondary),
             "time_limit");
    platform::Image& track = MakeImage(s, &panel, "TimeLimit", {0.5f, 1}, {-90, -1186}, {700, 24}, theme::kSurface, 12);
    platform::Slider& slider = track.gameObject().AddComponent<platform::Slider>();
    slider.minValue = 1;
    slider.maxValue = 11;  // 11: no limit
    slider.wholeNumbers = true;
    platform::GameObject& fill = s.CreateObject("Fill", &track.gameObject());
    fill.rect().Stretch();
    platform::Image& fillImage = fill.AddComponent<platform::Image>();
    fillImage.color = theme::kAccent;
    fillImage.cornerRadius = 12;
    fillImage.raycastTarget = false;
    slider.fillRect = &fill.rect();
    platform::Image& handle = MakeImage(s, &track.gameObject(), "Handle", {0, 0.5f}, {0, 0}, {72, 72}, theme::kText, 36);
    handle.raycastTarget = false;
    slider.handleRect = &handle.rect();
    slider.SetValueWithoutNotify(11);
    slider.onValueChanged.AddListener([&gc](float v) { gc.AnswerTimeSliderChange(v); });

    gc.answerTimeText = &MakeLabel(s, &panel, "TimeValue", "10s", {0.5f, 1}, {390, -1186}, {200, 100}, theme::kBodySize);
    gc.answerTimeText->gameObject().SetActive(false);
    // The no-limit symbol is an icon, the same in every language.
    gc.answerInfinityValue = &MakeLabel(s, &panel, "NoLimit", "\uF534" /* infinity icon */, {0.5f, 1}, {390, -1186}, {200, 100}, 80)
                                  .gameObject();
}

}  // namespace

void BuildLearnMenuView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "MenuLearn");
    refs.panel(core::View::MenuLearn) = &panel;
    GameController& gc = *refs.gameController;

    // The view's title in the top bar, as on every view with one.
    platform::TextLabel& title = MakeLabel(s, &panel, "Title", "Learn", {0.5f, 1}, {0, -theme::kTopBarHeight / 2},
                                           {1080 - 2 * 260, theme::kTopBarHeight}, theme::kTitleSize);
    Localize(title, "main_learn");
    FitToWidth(title, 48);

    Localize(MakeLabel(s, &panel, "OperationsCaption", "Operations", {0.5f, 1}, {0, -255}, {960, 70},
                       theme::kBodySize, theme::kTextSecondary),
             "operations");
    BuildOperationSwitches(refs, panel, 2, 555);
    BuildRangeChoice(refs, panel, gc);
    BuildInputModeChoice(refs, panel, gc);
    BuildTimeLimit(refs, panel, gc);

    platform::Button& start = MakeButton(s, &panel, "Start", "Start", {0.5f, 0}, {0, 558}, {960, 160});
    Localize(*CaptionOf(start), "start_learn");
    start.onClick.AddListener([&gc] { gc.StartLearn(false); });
    start.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Enter;
    gc.StartLearnButton = &start;
    platform::Button& table = MakeButton(s, &panel, "StartTable", "Times table drill", {0.5f, 0}, {0, 373},
                                         {960, 150}, theme::kSurface);
    // The longest caption ("Тренировка таблицы умножения") stays on one line.
    CaptionOf(table)->SetFontSize(theme::kButtonSize - 8);
    Localize(*CaptionOf(table), "learn_multitable");
    table.onClick.AddListener([&gc] { gc.StartLearn(true); });
}

}  // namespace numerate::scene
