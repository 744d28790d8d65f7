// The main menu: drifting background expressions behind everything, the animated title,
// and one big button per part of the app.
#include <iterator>
#include <string>

#include "engine/selectable.h"
#include "platform/motion.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/background_expressions.h"
#include "ui/letter_animation.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {

struct MenuEntry {
    const char* object;
    const char* caption;  // English, kept when a key is missing
    const char* key;
    const char* view;  // the View the button opens, by name
};

constexpr MenuEntry kEntries[] = {
    {"TimedGame", "Timed game", "main_timed_game", "MenuGame"},
    {"Learn", "Learn", "main_learn", "MenuLearn"},
    {"Multitable", "Multiplication table", "main_multitable", "Multitable"},
    {"Statistics", "Statistics", "main_statistics", "Statisctics"},
    {"Progress", "Progress", "main_progress", "Progress"},
};

// The title's rectangle ends 440 down; the buttons start a wider gap below it.
constexpr float kButtonsTop = 530;
// The reduced-motion switch's top: under the five buttons (160 high, 30 apart), 40 below.
constexpr float kMotionTop = kButtonsTop + 5 * 160 + 4 * 30 + 40;

}  // namespace

void BuildMainMenuView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "MenuMain");
    refs.panel(core::View::MenuMain) = &panel;

    // The typing buffer stays invisible; the expression shows at low opacity behind the rest.
    // In the free band between the last button and the footer, where nothing covers it.
    GameObject& ghost = MakeObject(s, &panel, "Ghost", kCentre, {0, -625}, {1000, 250});
    platform::PlainLabel& buffer = ghost.AddComponent<platform::PlainLabel>();
    buffer.SetColor({1, 1, 1, 0});
    MakeLabel(s, &ghost,
              {.name = "Expression",
               .box = {.size = {1000, 250}},
               .fontSize = 120,
               .color = Color(1, 1, 1, 0.15f)});
    ghost.AddComponent<ui::BackgroundExpressions>();

    const float width = 1080 - 2 * theme::kMargin;
    platform::TextLabel& title =
        MakeLabel(s, &panel,
                  {.name = "Title",
                   .text = "Numerate",
                   .key = "main_title",
                   .box = {.anchor = kTop, .position = {0, -330}, .size = {width, 220}},
                   .fontSize = 150});
    ui::LetterAnimation& wave = title.gameObject().AddComponent<ui::LetterAnimation>();
    wave.MeshAnimationMode = ui::AnimationMode::Wave;
    wave.CurveScale = 12;  // the curve peaks at 2 units: 24 on the canvas
    wave.animateColors = true;

    // The buttons from under the title down, one touch row apart.
    ui::MenuController* menus = refs.menuController;
    const auto slots = LayoutColumn(
        {.size = {1080, 1920}, .gap = 30, .padding = {.top = kButtonsTop}},
        Repeat(static_cast<int>(std::size(kEntries)), {.extent = 160, .cross = width}));
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const MenuEntry& e = kEntries[i];
        const std::string view = e.view;
        MakeButton(s, &panel,
                   {.name = e.object,
                    .caption = e.caption,
                    .key = e.key,
                    .box = In(slots[i], kTop),
                    .onClick = [menus, view] { menus->OpenView(view); }});
    }
    // Under them, the switch that turns the menus' slides, the drifting expressions and the
    // dancing letters into plain fades.
    MakeToggle(s, &panel,
               {.name = "ReducedMotion",
                .caption = "Reduced motion",
                .key = "reduced_motion",
                .box = {.anchor = kTop, .position = {0, -(kMotionTop + 60)}, .size = {width, 120}},
                .on = platform::Motion::Reduced(),
                .onValueChanged = [](bool on) { platform::Motion::SetReduced(on); }});
}

}  // namespace numerate::scene
