// The pause of a running drill, its button in the top bar and its card.
#include "scene/drill_pause.h"

#include "core/wired.h"
#include "engine/input.h"
#include "engine/label.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {
constexpr const char* kPauseGlyph = "\uF04C";
constexpr const char* kPlayGlyph = "\uF04B";
// The card leaves the time bar, the score and the marks in sight above it: frozen, they
// show that the drill only waits.
constexpr float kCardTop = 400;
// Left of the hidden tester-unlock spot, which takes the top bar's last 160 units.
constexpr float kButtonX = -160 - 10 - 75;
}  // namespace

bool DrillPause::Running() const {
    return NUMERATE_WIRED(drill && menus) && drill->isPlaying &&
           menus->currentView == core::View::Game;
}

bool DrillPause::paused() const {
    return NUMERATE_WIRED(drill) && drill->paused;
}

void DrillPause::Toggle() {
    if (paused()) {
        Resume();
    } else {
        Pause();
    }
}

void DrillPause::Pause() {
    if (!Running()) return;
    byPlayer_ = true;
    Apply();
}

void DrillPause::Resume() {
    byPlayer_ = false;
    Apply();
}

void DrillPause::Leave() {
    if (!NUMERATE_WIRED(menus)) return;
    // The same path as the quit dialog's Leave: the dialog is open, the back step leaves.
    if (menus->QuitDialog && !menus->QuitDialog->activeSelf()) menus->QuitDialog->SetActive(true);
    menus->BackButton();
}

void DrillPause::HoldForDialog(bool shown) {
    byDialog_ = shown;
    Apply();
}

void DrillPause::OnUpdate() {
    if (!Running()) {
        byPlayer_ = false;
    } else if (platform::Input::state().focusLost) {
        byPlayer_ = true;  // as desktop games do: nothing runs on while the player is elsewhere
    }
    Apply();
}

void DrillPause::Apply() {
    const bool on = Running() && (byPlayer_ || byDialog_);
    if (!NUMERATE_WIRED(drill && card && buttons && buttonGlyph)) return;
    drill->paused = on;
    if (card->activeSelf() != on) card->SetActive(on);
    // Under the quit dialog one question is enough.
    if (buttons->activeSelf() == byDialog_) buttons->SetActive(!byDialog_);
    const char* glyph = on ? kPlayGlyph : kPauseGlyph;
    if (buttonGlyph->text() != glyph) buttonGlyph->SetText(glyph);
}

void PauseWhileShown::OnEnable() {
    if (NUMERATE_WIRED(pause)) pause->HoldForDialog(true);
}

void PauseWhileShown::OnDisable() {
    if (NUMERATE_WIRED(pause)) pause->HoldForDialog(false);
}

void BuildDrillPause(SceneRefs& refs, platform::GameObject& panel) {
    Scene& s = *refs.scene;
    // On an object that stays active, so it sees a drill left behind a menu.
    DrillPause& pause = s.CreateObject("DrillPause", refs.systems).AddComponent<DrillPause>();
    pause.drill = refs.gameController;
    pause.menus = refs.menuController;

    DrillPause* self = &pause;
    platform::Button& button =
        MakeButton(s, &panel,
                   {.name = "Pause",
                    .caption = kPauseGlyph,
                    .key = {},
                    .box = {.anchor = {1, 1},
                            .position = {kButtonX, -theme::kTopBarHeight / 2},
                            .size = {150, theme::kTouchHeight}},
                    .face = theme::kSurface,
                    .captionPadding = {8, 8, 8, 8},
                    .shortcut = platform::Key::P,
                    .onClick = [self] { self->Toggle(); }});
    pause.buttonGlyph = CaptionOf(button);

    GameObject& card = s.CreateObject("PauseCard", &panel);
    card.rect().Stretch(0, 0, 0, kCardTop);
    const float w = 960;
    Dialog dialog =
        MakeDialog(s, card,
                   {.cardSize = {w, 520},
                    .title = {.name = "Title",
                              .text = "Paused",
                              .key = "pause_title",
                              .box = {.anchor = kTop, .position = {0, -130}, .size = {w - 80, 160}},
                              .fontSize = theme::kTitleSize * 0.8f,
                              .fitMin = 40},
                    .text = {},
                    .buttons = {{.name = "Leave",
                                 .caption = "Leave",
                                 .key = "quit_leave",
                                 .box = {},
                                 .face = theme::kSwitchOff,
                                 .fontSize = theme::kButtonSize - 6,
                                 .captionPadding = {12, 8, 12, 8},
                                 .fitMin = 36,
                                 .shortcut = {},
                                 .onClick = [self] { self->Leave(); }},
                                {.name = "Resume",
                                 .caption = "Resume",
                                 .key = "pause_resume",
                                 .box = {},
                                 .fontSize = theme::kButtonSize - 6,
                                 .captionPadding = {12, 8, 12, 8},
                                 .fitMin = 36,
                                 .shortcut = platform::Key::Enter,
                                 .onClick = [self] { self->Resume(); }}}});
    pause.buttons = dialog.card;
    dialog.buttons[1]->focusOnOpen = true;  // Resume
    // The question and the answers stay hidden, not dimmed.
    if (GameObject* dim = card.FindChild("Dim"))
        dim->GetComponent<platform::Image>()->color = theme::kBackground;
    card.SetActive(false);
    pause.card = &card;
}

}  // namespace numerate::scene
