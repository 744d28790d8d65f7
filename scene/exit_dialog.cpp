// The exit question of the main menu: its button in the top bar's left corner (where other
// views have their back button) and Escape ask "Quit Numerate?"; Quit ends the program,
// Stay (or Escape again) closes the question.
#include "core/wired.h"
#include "engine/engine.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {
constexpr float kCardWidth = 960;
constexpr const char* kPowerGlyph = "\uF011";
}  // namespace

void BuildExitDialog(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& dialog = s.CreateObject("ExitDialog", refs.overlays);
    dialog.rect().Stretch();
    GameObject* self = &dialog;
    const ButtonDef answer{.fontSize = theme::kButtonSize - 6, .captionPadding = {12, 8, 12, 8}};
    ButtonDef quit = answer;
    quit.name = "Quit", quit.caption = "Quit", quit.key = "exit_quit",
    quit.face = theme::kSwitchOff;
    quit.onClick = [] { platform::Application::Quit(); };
    ButtonDef stay = answer;
    stay.name = "Stay", stay.caption = "Stay", stay.key = "quit_stay";
    stay.onClick = [self] { self->SetActive(false); };
    stay.shortcut = platform::Key::Escape;
    MakeDialog(
        s, dialog,
        {.cardSize = {kCardWidth, 520},
         .title = {.name = "Title",
                   .text = "Quit Numerate?",
                   .key = "exit_title",
                   .box = {.anchor = kTop, .position = {0, -130}, .size = {kCardWidth - 80, 160}},
                   .fontSize = theme::kTitleSize * 0.8f,
                   .fitMin = 40},
         .buttons = {quit, stay}});
    dialog.SetActive(false);

    // On the main menu's panel, so it fades with it; the back button takes its place elsewhere.
    GameObject* mainMenu = refs.panel(core::View::MenuMain);
    if (!NUMERATE_WIRED(mainMenu)) return;
    MakeButton(s, mainMenu,
               {.name = "Exit",
                .caption = kPowerGlyph,
                .key = {},
                .box = {.anchor = {0, 1},
                        .position = {10 + 75, -theme::kTopBarHeight / 2},
                        .size = {150, theme::kTouchHeight}},
                .face = theme::kSurface,
                .fontSize = theme::kCaptionSize + 10,
                .captionPadding = {8, 8, 8, 8},
                .shortcut = platform::Key::Escape,
                .onClick = [self] { self->SetActive(true); }});
}

}  // namespace numerate::scene
