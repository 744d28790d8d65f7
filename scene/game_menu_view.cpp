// The menu of the timed game: the operations' switches and the start button.
#include "scene/drill_scene.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"

namespace numerate::scene {

// Builds the menu's panel and ties its controls to the game controller: the answer-style toggles
// write gc.typedGame and the start button calls StartGame. The operations' switches come from
// BuildOperationSwitches. The handlers hold the controller by reference, so it has to outlive
// these controls.
void BuildGameMenuView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "MenuGame");
    refs.panel(core::View::MenuGame) = &panel;
    drill::GameController& gc = *refs.gameController;

    MakeViewTitle(s, panel, {.text = "Timed game", .key = "main_timed_game"});
    MakeLabel(s, &panel,
              {.name = "Rules",
               .text = "Answer quickly: each right answer refills the time bar.",
               .key = "game_rules",
               .box = {.anchor = kTop, .position = {0, -320}, .size = {960, 160}},
               .color = theme::kTextSecondary});
    MakeLabel(s, &panel,
              {.name = "OperationsCaption",
               .text = "Operations",
               .key = "operations",
               .box = {.position = {0, 170}, .size = {960, 80}},
               .color = theme::kTextSecondary});
    // The switches in the middle of the screen, between the rules and the start button.
    BuildOperationSwitches(refs, panel, 1, 0);
    // How the game is answered: by the four buttons, or typed on the keypad.
    MakeLabel(s, &panel,
              {.name = "AnswerCaption",
               .text = "Answer with",
               .key = "game_answer_with",
               .box = {.position = {0, -210}, .size = {960, 80}},
               .color = theme::kTextSecondary});
    // The toggles are 430 wide and centred at -225 and 225, so they span -440 to -10 and 10 to
    // 440: 20 apart, inside a row of 960.
    platform::GameObject& row =
        MakeObject(s, &panel, "AnswerStyle", kCentre, {0, -330}, {960, 140});
    platform::ToggleGroup& group = row.AddComponent<platform::ToggleGroup>();
    // Both starting states are read from the same flag, one of them negated, so exactly one toggle
    // of the group begins on and it agrees with the controller.
    MakeToggle(s, &row,
               {.name = "Buttons",
                .caption = "Buttons",
                .key = "game_answer_buttons",
                .box = {.position = {-225, 0}, .size = {430, 140}},
                .group = &group,
                .on = !gc.typedGame,
                .onValueChanged = [&gc](bool on) {
                    // Only the toggle being switched on writes the flag. A call with false is
                    // ignored, so the result doesn't depend on which toggle reports its change
                    // first.
                    if (on) gc.typedGame = false;
                }});
    MakeToggle(s, &row,
               {.name = "Keypad",
                .caption = "Keypad",
                .key = "game_answer_keypad",
                .box = {.position = {225, 0}, .size = {430, 140}},
                .group = &group,
                .on = gc.typedGame,
                .onValueChanged = [&gc](bool on) {
                    if (on) gc.typedGame = true;
                }});
    // The name counts as well as the pointer: BindKeys finds this button by the path "Start" under
    // the panel.
    gc.StartGameButton =
        &MakeButton(s, &panel,
                    {.name = "Start",
                     .caption = "Start",
                     .key = "start_game",
                     .box = {.anchor = kBottom, .position = {0, 420}, .size = {960, 180}},
                     .shortcut = platform::Key::Enter,
                     .onClick = [&gc] { gc.StartGame(); }});
}

}  // namespace numerate::scene
