// The quit dialog over the game view: the first back press in a drill shows it; "Leave"
// takes the back step, "Stay" closes it and the drill goes on.
#include "scene/drill_pause.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {
constexpr float kCardWidth = 960;  // two buttons wide enough for the longest captions
}  // namespace

void BuildQuitDialog(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& dialog = s.CreateObject("QuitDialog", refs.overlays);
    dialog.rect().Stretch();
    ui::MenuController* menus = refs.menuController;
    GameObject* self = &dialog;
    // Half-width buttons: a slightly smaller caption keeps the longest ("Weitermachen") whole.
    const ButtonDef answer{.fontSize = theme::kButtonSize - 6, .captionPadding = {12, 8, 12, 8}};
    ButtonDef leave = answer;
    leave.name = "Leave", leave.caption = "Leave", leave.key = "quit_leave",
    leave.face = theme::kSwitchOff;
    leave.onClick = [menus] { menus->BackButton(); };
    ButtonDef stay = answer;
    stay.name = "Stay", stay.caption = "Stay", stay.key = "quit_stay";
    stay.onClick = [self] { self->SetActive(false); };
    // The back key answers an open dialog the cautious way, as desktop dialogs do.
    stay.shortcut = platform::Key::Escape;
    MakeDialog(
        s, dialog,
        {.cardSize = {kCardWidth, 520},
         .title = {.name = "Title",
                   .text = "Leave the drill?",
                   .key = "quit_title",
                   .box = {.anchor = kTop, .position = {0, -130}, .size = {kCardWidth - 80, 160}},
                   .fontSize = theme::kTitleSize * 0.8f},
         .buttons = {leave, stay}});
    // The drill stands still while the player decides.
    dialog.AddComponent<PauseWhileShown>().pause = s.FindComponent<DrillPause>();
    refs.quitDialog = &dialog;
}

}  // namespace numerate::scene
