// The tester overlay: the frame-rate counter in the top-right corner, a button that shows
// or hides the panel of developer actions, and the panel itself. Hidden outside tester
// mode; the counter component starts disabled so it only runs while the overlay is up.
#include "services/debug_controller.h"
#include "services/service.h"
#include "scene/services_parts.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildDebugOverlay(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& holder = s.CreateObject("Debug", refs.overlays);
    holder.rect().Stretch();
    auto& debug = holder.AddComponent<services::DebugController>();
    debug.SetEnabled(false);
    debug.m_refreshTime = 0.5f;
    debug.forceDebugMode = false;
    refs.debug = &debug;

    GameObject& canvas = s.CreateObject("DebugCanvas", &holder);
    canvas.rect().Stretch();
    debug.DebugCanvas = &canvas;

    // The counter and the panel switch sit in the top bar's right corner, clear of the back
    // button and of the centred view titles.
    const Vec2 topRight{1, 1};
    platform::Image& badge = MakeImage(s, &canvas, "Fps", topRight, {-100, -50}, {180, 84}, theme::kDim, 20);
    badge.raycastTarget = false;
    GameObject& fpsObject = MakeObject(s, &badge.gameObject(), "FpsText");
    fpsObject.rect().Stretch(6, 30, 6, 2);
    auto& fps = fpsObject.AddComponent<platform::PlainLabel>();
    fps.SetText("0");
    fps.SetFontSize(theme::kCaptionSize);
    fps.SetColor(theme::kGood);
    debug.fpsText = &fps;
    Localize(MakeLabel(s, &badge.gameObject(), "Caption", "Frames per second", {0.5f, 0}, {0, 16}, {176, 30}, 14,
                       theme::kTextSecondary),
             "debug_fps");

    platform::Button& tools = MakeButton(s, &canvas, "Tools", "Show or hide tools", topRight, {-100, -135},
                                         {180, 84}, theme::kSurfacePressed, 18);
    CaptionOf(tools)->rect().Stretch(10, 4, 10, 4);
    Localize(*CaptionOf(tools), "debug_show_buttons");
    tools.onClick.AddListener([&debug] { debug.D_SwitchPanelButtons(); });

    // The panel sits below the tools button (bottom 20 to 1420), so the button stays reachable;
    // as wide as the footer and as high as the main menu's buttons, it covers them whole
    // rather than leaving their edges showing.
    GameObject& panel = MakeImage(s, &canvas, "PanelButtons", {0.5f, 0}, {0, 20 + 700}, {960, 1400}, theme::kSurface,
                                  theme::kCornerRadius)
                            .gameObject();
    debug.PanelButtons = &panel;
    panel.SetActive(false);  // opened by the tools button
    Localize(MakeLabel(s, &panel, "Title", "Tester tools", {0.5f, 1}, {0, -75}, {800, 100}, theme::kTitleSize * 0.6f),
             "debug_title");

    services::Service* service = refs.service;
    struct Action {
        const char* name;
        const char* caption;
        const char* key;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"QuitApp", "Quit app", "debug_quit_app", [&debug] { debug.D_QuitApp(); }},
        {"ClearData", "Reset save", "debug_clear_data", [&debug] { debug.D_ClearData(false); }},
        {"ClearAll", "Reset save and preferences", "debug_clear_all", [&debug] { debug.D_ClearData(true); }},
        {"ClearPlayerPrefs", "Clear preferences", "debug_clear_player_prefs", [&debug] { debug.D_ClearPlayerPrefs(); }},
        {"ReloadScene", "Reload scene", "debug_reload_scene", [&debug] { debug.D_ReloadScene(); }},
        {"FireComplete", "End drill now", "debug_fire_complete", [&debug] { debug.D_FireComplete(); }},
        {"ClearStats", "Reset statistics", "debug_clear_stats", [&debug] { debug.D_ClearStats(); }},
        {"TesterOff", "Leave tester mode", "debug_tester_off",
         [service] { if (service) service->SetTesterModeActive(false); }},
    };
    float y = -190;
    for (const Action& a : actions) {
        platform::Button& b =
            MakeButton(s, &panel, a.name, a.caption, {0.5f, 1}, {0, y}, {800, 120}, theme::kSurfacePressed, 40);
        Localize(*CaptionOf(b), a.key);
        b.onClick.AddListener(a.run);
        y -= 150;
    }
}

void BuildDebugUnlock(SceneRefs& refs) {
    Scene& s = *refs.scene;
    // An invisible square in the top-right corner of the top bar, where nothing else takes
    // presses; the dialogs and the overlay are built later and lie over it.
    platform::Image& spot = MakeImage(s, refs.overlays, "DebugUnlock", {1, 1}, {-80, -90}, {160, 180},
                                      platform::Color(0, 0, 0, 0));
    auto& button = spot.gameObject().AddComponent<platform::Button>();
    button.navigable = false;  // hidden: the keyboard's focus passes it by
    services::Service* service = refs.service;
    button.onClick.AddListener([service] { if (service) service->DebugUnlockButton(); });
}

}  // namespace numerate::scene
