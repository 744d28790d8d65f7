// The tester overlay: the frame-rate counter in the top-right corner, a button that shows
// or hides the panel of developer actions, and the panel itself. Hidden outside tester
// mode; the counter component starts disabled so it only runs while the overlay is up.
#include <iterator>

#include "core/wired.h"
#include "scene/services_parts.h"
#include "scene/widgets.h"
#include "services/debug_controller.h"
#include "services/service.h"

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
    platform::Image& badge =
        MakeImage(s, &canvas, "Fps", topRight, {-100, -50}, {180, 84}, theme::kDim, 20);
    badge.raycastTarget = false;
    GameObject& fpsObject = MakeObject(s, &badge.gameObject(), "FpsText");
    fpsObject.rect().Stretch(6, 30, 6, 2);
    auto& fps = fpsObject.AddComponent<platform::PlainLabel>();
    fps.SetText("0");
    fps.SetFontSize(theme::kCaptionSize);
    fps.SetColor(theme::kGood);
    debug.fpsText = &fps;
    MakeLabel(s, &badge.gameObject(),
              {.name = "Caption",
               .text = "Frames per second",
               .key = "debug_fps",
               .box = {.anchor = kBottom, .position = {0, 16}, .size = {176, 30}},
               .fontSize = 14,
               .color = theme::kTextSecondary});

    MakeButton(s, &canvas,
               {.name = "Tools",
                .caption = "Show or hide tools",
                .key = "debug_show_buttons",
                .box = {.anchor = topRight, .position = {-100, -135}, .size = {180, 84}},
                .face = theme::kSurfacePressed,
                .fontSize = 18,
                .captionPadding = {10, 4, 10, 4},
                .onClick = [&debug] { debug.D_SwitchPanelButtons(); }});

    // The panel sits below the tools button (bottom 20 to 1420), so the button stays reachable;
    // as wide as the footer and as high as the main menu's buttons, it covers them whole
    // rather than leaving their edges showing.
    GameObject& panel = MakeImage(s, &canvas, "PanelButtons", {0.5f, 0}, {0, 20 + 700}, {960, 1400},
                                  theme::kSurface, theme::kCornerRadius)
                            .gameObject();
    debug.PanelButtons = &panel;
    panel.SetActive(false);  // opened by the tools button
    MakeLabel(s, &panel,
              {.name = "Title",
               .text = "Tester tools",
               .key = "debug_title",
               .box = {.anchor = kTop, .position = {0, -75}, .size = {800, 100}},
               .fontSize = theme::kTitleSize * 0.6f});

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
        {"ClearAll", "Reset save and preferences", "debug_clear_all",
         [&debug] { debug.D_ClearData(true); }},
        {"ClearPlayerPrefs", "Clear preferences", "debug_clear_player_prefs",
         [&debug] { debug.D_ClearPlayerPrefs(); }},
        {"ReloadScene", "Reload scene", "debug_reload_scene", [&debug] { debug.D_ReloadScene(); }},
        {"FireComplete", "End drill now", "debug_fire_complete",
         [&debug] { debug.D_FireComplete(); }},
        {"ClearStats", "Reset statistics", "debug_clear_stats", [&debug] { debug.D_ClearStats(); }},
        {"TesterOff", "Leave tester mode", "debug_tester_off",
         [service] {
             if (NUMERATE_WIRED(service)) service->SetTesterModeActive(false);
         }},
    };
    // A column under the title, from 130 below the panel's top edge.
    const auto slots =
        LayoutColumn({.size = {960, 1400}, .gap = 30, .padding = {.top = 130}},
                     Repeat(static_cast<int>(std::size(actions)), {.extent = 120, .cross = 800}));
    for (size_t i = 0; i < std::size(actions); ++i) {
        const Action& a = actions[i];
        MakeButton(s, &panel,
                   {.name = a.name,
                    .caption = a.caption,
                    .key = a.key,
                    .box = In(slots[i], kTop),
                    .face = theme::kSurfacePressed,
                    .fontSize = 40,
                    .onClick = a.run});
    }
}

void BuildDebugUnlock(SceneRefs& refs) {
    Scene& s = *refs.scene;
    // An invisible square in the top-right corner of the top bar, where nothing else takes
    // presses; the dialogs and the overlay are built later and lie over it.
    platform::Image& spot = MakeImage(s, refs.overlays, "DebugUnlock", {1, 1}, {-80, -90},
                                      {160, 180}, platform::Color(0, 0, 0, 0));
    auto& button = spot.gameObject().AddComponent<platform::Button>();
    button.navigable = false;  // hidden: the keyboard's focus passes it by
    services::Service* service = refs.service;
    button.onClick.AddListener([service] {
        if (NUMERATE_WIRED(service)) service->DebugUnlockButton();
    });
}

}  // namespace numerate::scene
