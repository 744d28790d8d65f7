// The builders of the scene's parts, one file each, called by BuildMainScene in this order.
#pragma once

#include <functional>
#include <string>

#include "scene/scene_refs.h"

namespace numerate::scene {

void BuildSystems(SceneRefs& refs);         // systems.cpp: the components on the systems object
void BuildBackground(SceneRefs& refs);      // background.cpp
void BuildMainMenuView(SceneRefs& refs);    // main_menu_view.cpp
void BuildGameMenuView(SceneRefs& refs);    // game_menu_view.cpp
void BuildLearnMenuView(SceneRefs& refs);   // learn_menu_view.cpp
void BuildMultitableView(SceneRefs& refs);  // multitable_view.cpp
void BuildStatisticsView(SceneRefs& refs);  // statistics_view.cpp
void BuildGameView(SceneRefs& refs);        // game_view.cpp
void BuildLanguagesView(SceneRefs& refs);   // languages_view.cpp
void BuildResultsView(SceneRefs& refs);     // results_view.cpp
void BuildProgressView(SceneRefs& refs);    // progress_view.cpp: the fluency map
void BuildOverTimeView(SceneRefs& refs);    // over_time_view.cpp
void BuildPlayersViews(SceneRefs& refs);    // players_view.cpp: who plays, and a player's edit
void BuildChrome(SceneRefs& refs);          // chrome.cpp: top bar, back button, footer
void BuildDialogs(SceneRefs& refs);         // dialogs.cpp: quit and rate dialogs, tester overlay
void BuildQuitDialog(SceneRefs& refs);      // quit_dialog.cpp, called by BuildDialogs
void BuildExitDialog(
    SceneRefs& refs);  // exit_dialog.cpp, called by BuildDialogs: Escape on the main menu
void BuildSaveNotice(SceneRefs& refs);  // save_notice_view.cpp, called by BuildDialogs, over them
// After every part exists: each subsystem sets the fields that point into other parts.
void WireScene(SceneRefs& refs);  // wiring.cpp
void WireMenus(SceneRefs& refs);  // menu_wiring.cpp: panels, back button, footer, quit dialog
// progress_view.cpp: the erase question over the fluency map.
void WireProgress(SceneRefs& refs);
// menu_settings.cpp: the menus' choices kept in the preferences, after every view is built.
void BuildMenuSettings(SceneRefs& refs);
// players_view.cpp: the player button of the main menu, the name in the top bar, the
// question before a player is removed; opens "Who's playing?" at start when several play.
void WirePlayers(SceneRefs& refs);
// players_view.cpp: "Who's playing?" is asked once a run; tests start each run afresh.
void ForgetPlayerChoice();
// erase_dialog.cpp: the erase question over the statistics.
void WireStatistics(SceneRefs& refs);

// An erase question (erase_dialog.cpp) over the panel, opened by the panel's "Erase" button
// and closed with it; "Erase" calls `erase`.
struct EraseQuestion {
    std::string name{};  // the dialog object's name under the overlays
    std::string title{};
    std::string titleKey{};
    std::string text{};
    std::string textKey{};
    std::function<void()> erase{};
};
platform::GameObject& MakeEraseQuestion(SceneRefs& refs, platform::GameObject& panel,
                                        const EraseQuestion& q);

}  // namespace numerate::scene
