// The multiplication-table view: the shaking title, a row of round digit push buttons 1 to
// 9, and the ten rows of the table of the chosen digit.
#include <string>

#include "engine/key_binding.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/button_push.h"
#include "ui/letter_animation.h"
#include "ui/multitable.h"

namespace numerate::scene {

namespace {

constexpr int kDigits = 9;
constexpr int kRows = 10;
constexpr float kDigitSize = 100;  // the round face
constexpr float kDigitHit = 140;   // the touch target around it
constexpr float kFaceRise = 4;     // the face sits this high over its base until pressed

ui::ButtonPush& MakeDigitButton(Scene& s, GameObject* row, int digit, float x) {
    // The root takes the presses (an invisible touch target); the base is the face's shadow.
    platform::Image& hit = MakeImage(s, row, "Digit" + std::to_string(digit), {0.5f, 0.5f}, {x, 0},
                                     {kDigitSize + 4, kDigitHit}, Color(0, 0, 0, 0));
    GameObject& root = hit.gameObject();
    MakeImage(s, &root, "Base", {0.5f, 0.5f}, {0, -kFaceRise}, {kDigitSize, kDigitSize},
              theme::kBackground, kDigitSize / 2)
        .raycastTarget = false;
    platform::Image& face = MakeImage(s, &root, "Content", {0.5f, 0.5f}, {0, kFaceRise},
                                      {kDigitSize, kDigitSize}, theme::kSurface, kDigitSize / 2);
    face.raycastTarget = false;
    MakeLabel(s, &face.gameObject(),
              {.name = "Label",
               .text = std::to_string(digit),
               .box = {.size = {kDigitSize, kDigitSize}},
               .fontSize = theme::kButtonSize});

    platform::Button& button = root.AddComponent<platform::Button>();
    // The push button shows its own state; no dimming while it is pressed.
    button.targetGraphic = nullptr;
    ui::ButtonPush& push = root.AddComponent<ui::ButtonPush>();
    push.content = &face.rect();
    push.thisImg = &face;
    push.pressedColor = theme::kAccent;
    push.pressedTextcolor = theme::kText;
    return push;
}

}  // namespace

void BuildMultitableView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Multitable");
    refs.panel(core::View::Multitable) = &panel;
    ui::Multitable& table = panel.AddComponent<ui::Multitable>();

    // The size of every view's title; a long name ("Multiplication table") shrinks to the bar.
    platform::TextLabel& title = MakeViewTitle(
        s, panel,
        {.text = "Multiplication table", .key = "multitable_title", .width = 1080 - 2 * 190});
    ui::LetterAnimation& jitter = title.gameObject().AddComponent<ui::LetterAnimation>();
    jitter.MeshAnimationMode = ui::AnimationMode::Jitter;
    jitter.CurveScale = 8;  // shifts of up to 2 units

    const float width = 1080 - 2 * theme::kMargin;
    MakeLabel(s, &panel,
              {.name = "Hint",
               .text = "Choose a number",
               .key = "multitable_hint",
               .box = {.anchor = kTop, .position = {0, -240}, .size = {width, 80}},
               .color = theme::kTextSecondary});

    GameObject& digits = MakeObject(s, &panel, "Digits", kTop, {0, -360}, {width, kDigitHit});
    // The faces spread edge to edge over the row.
    const auto faces = LayoutRow(
        {.size = {width, kDigitHit}, .gap = (width - kDigits * kDigitSize) / (kDigits - 1)},
        Repeat(kDigits, {.extent = kDigitSize}));
    for (int d = 1; d <= kDigits; ++d) {
        ui::ButtonPush& push =
            MakeDigitButton(s, &digits, d, faces[static_cast<size_t>(d - 1)].centre.x);
        table.DigBtns.push_back(&push);
        ui::Multitable* view = &table;
        push.gameObject().GetComponent<platform::Button>()->onClick.AddListener(
            [view, d] { view->UpdateTable(d); });
        // The digit keys choose the table, as the buttons do.
        push.gameObject().AddComponent<platform::KeyBinding>().key =
            static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) + d);
    }

    // The rows fill the space between the digit buttons and the footer.
    const auto rows = LayoutColumn(
        {.size = {1080, 1920}, .padding = {.bottom = theme::kFooterHeight, .top = 480}},
        Repeat(kRows, {.flex = 1, .cross = 560}));
    for (int i = 0; i < kRows; ++i) {
        Slot slot = rows[static_cast<size_t>(i)];
        slot.centre.x = 60;  // left-aligned so the "=" signs line up; the widest row centred
        table.ExpressionTxts.push_back(&MakeLabel(s, &panel,
                                                  {.name = "Row" + std::to_string(i + 1),
                                                   .box = In(slot, kTop),
                                                   .fontSize = 84,
                                                   .align = platform::HorizontalAlignment::Left}));
    }
}

}  // namespace numerate::scene
