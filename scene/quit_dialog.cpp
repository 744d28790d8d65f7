// The quit dialog over the game view: the first back press in a drill shows it; "Leave"
// takes the back step, "Stay" closes it and the drill goes on.
#include "platform/key_binding.h"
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
    // The dim covers the whole canvas and takes the presses meant for the view below.
    MakeImage(s, &dialog, "Dim", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, theme::kDim);
    GameObject& card = MakeImage(s, &dialog, "Card", {0.5f, 0.5f}, {0, 0}, {kCardWidth, 520}, theme::kSurface,
                                 theme::kCornerRadius)
                           .gameObject();
    Localize(MakeLabel(s, &card, "Title", "Leave the drill?", {0.5f, 1}, {0, -130}, {kCardWidth - 80, 160}, theme::kTitleSize * 0.8f),
             "quit_title");

    const float w = (kCardWidth - 3 * theme::kGap) / 2;
    const float x = (w + theme::kGap) / 2;
    platform::Button& leave = MakeButton(s, &card, "Leave", "Leave", {0.5f, 0}, {-x, 130}, {w, theme::kTouchHeight},
                                         theme::kSwitchOff);
    platform::Button& stay =
        MakeButton(s, &card, "Stay", "Stay", {0.5f, 0}, {x, 130}, {w, theme::kTouchHeight}, theme::kAccent);

    // Half-width buttons: a slightly smaller caption keeps the longest ("Weitermachen") whole.
    for (platform::Button* b : {&leave, &stay}) {
        CaptionOf(*b)->SetFontSize(theme::kButtonSize - 6);
        CaptionOf(*b)->rect().Stretch(12, 8, 12, 8);
    }
    Localize(*CaptionOf(leave), "quit_leave");
    Localize(*CaptionOf(stay), "quit_stay");

    ui::MenuController* menus = refs.menuController;
    leave.onClick.AddListener([menus] { menus->BackButton(); });
    GameObject* self = &dialog;
    stay.onClick.AddListener([self] { self->SetActive(false); });
    // The back key answers an open dialog the cautious way, as desktop dialogs do.
    stay.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Escape;
    // The drill stands still while the player decides.
    dialog.AddComponent<PauseWhileShown>().pause = s.FindComponent<DrillPause>();
    refs.quitDialog = &dialog;
}

}  // namespace numerate::scene
