// The menu of the timed game: the four operation switches and the start button.
#include "drill/game_controller.h"
#include "platform/key_binding.h"
#include "scene/drill_scene.h"
#include "scene/fit_width.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildGameMenuView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "MenuGame");
    refs.panel(core::View::MenuGame) = &panel;
    drill::GameController& gc = *refs.gameController;

    // The view's title in the top bar, as on every view with one.
    platform::TextLabel& title = MakeLabel(s, &panel, "Title", "Timed game", {0.5f, 1}, {0, -theme::kTopBarHeight / 2},
                                           {1080 - 2 * 260, theme::kTopBarHeight}, theme::kTitleSize);
    Localize(title, "main_timed_game");
    FitToWidth(title, 48);

    Localize(MakeLabel(s, &panel, "Rules", "Answer quickly: each right answer refills the time bar.", {0.5f, 1},
                       {0, -320}, {960, 160}, theme::kBodySize, theme::kTextSecondary),
             "game_rules");
    Localize(MakeLabel(s, &panel, "OperationsCaption", "Operations", {0.5f, 0.5f}, {0, 170}, {960, 80},
                       theme::kBodySize, theme::kTextSecondary),
             "operations");
    // The switches in the middle of the screen, between the rules and the start button.
    BuildOperationSwitches(refs, panel, 1, 0);
    platform::Button& start = MakeButton(s, &panel, "Start", "Start", {0.5f, 0}, {0, 420}, {960, 180});
    Localize(*CaptionOf(start), "start_game");
    start.onClick.AddListener([&gc] { gc.StartGame(); });
    start.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Enter;
    gc.StartGameButton = &start;
}

}  // namespace numerate::scene
