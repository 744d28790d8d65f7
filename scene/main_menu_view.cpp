// The main menu: drifting background expressions behind everything, the animated title,
// and one big button per part of the app.
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/chost_text.h"
#include "ui/menu_controller.h"
#include "ui/text_pro_animate.h"

namespace numerate::scene {

namespace {

struct MenuEntry {
    const char* object;
    const char* caption;  // English, kept when a key is missing
    const char* key;
    const char* view;     // the View the button opens, by name
};

constexpr MenuEntry kEntries[] = {
    {"TimedGame", "Timed game", "main_timed_game", "MenuGame"},
    {"Learn", "Learn", "main_learn", "MenuLearn"},
    {"Multitable", "Multiplication table", "main_multitable", "Multitable"},
    {"Statistics", "Statistics", "main_statistics", "Statisctics"},
};

}  // namespace

void BuildMainMenuView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "MenuMain");
    refs.panel(core::View::MenuMain) = &panel;

    // The typing buffer stays invisible; the expression shows at low opacity behind the rest.
    // In the free band between the last button and the footer, where nothing covers it.
    GameObject& ghost = MakeObject(s, &panel, "Ghost", {0.5f, 0.5f}, {0, -580}, {1000, 300});
    platform::PlainLabel& buffer = ghost.AddComponent<platform::PlainLabel>();
    buffer.SetColor({1, 1, 1, 0});
    MakeLabel(s, &ghost, "Expression", "", {0.5f, 0.5f}, {0, 0}, {1000, 300}, 120, Color(1, 1, 1, 0.15f));
    ghost.AddComponent<ui::ChostText>();

    platform::TextLabel& title = MakeLabel(s, &panel, "Title", "Numerate", {0.5f, 1}, {0, -330},
                                           {1080 - 2 * theme::kMargin, 220}, 150);
    Localize(title, "main_title");
    ui::TextProAnimate& wave = title.gameObject().AddComponent<ui::TextProAnimate>();
    wave.MeshAnimationMode = ui::AnimationMode::Wave;
    wave.CurveScale = 12;  // the curve peaks at 2 units: 24 on the canvas
    wave.animateColors = true;

    ui::MenuController* menus = refs.menuController;
    const float width = 1080 - 2 * theme::kMargin;
    const float height = 180;
    float y = -620;
    for (const MenuEntry& e : kEntries) {
        platform::Button& button = MakeButton(s, &panel, e.object, e.caption, {0.5f, 1}, {0, y}, {width, height});
        Localize(*CaptionOf(button), e.key);
        const std::string view = e.view;
        button.onClick.AddListener([menus, view] { menus->OpenView(view); });
        y -= height + theme::kGap;
    }
}

}  // namespace numerate::scene
