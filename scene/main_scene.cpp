// Assembles the scene from its parts in a fixed order.
#include "scene/main_scene.h"

#include "platform/motion.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

// Builds the whole object tree in one pass, passing a single SceneRefs from step to step, each of
// which reads what earlier steps stored there and adds its own. The stored motion choice is loaded
// first because the main menu's switch reads it while being built. The wiring and settings steps
// come last, as BuildMenuSettings searches finished panels for their controls. `refs` is a local,
// so nothing may keep a reference to it after the build.
void BuildMainScene(platform::Scene& scene) {
    platform::Motion::Refresh();  // the choice of the data folder in use
    SceneRefs refs;
    refs.scene = &scene;
    refs.systems = &scene.CreateObject("Systems");
    refs.canvas = &scene.CreateObject("Canvas");
    refs.canvas->rect().Stretch();

    BuildSystems(refs);
    BuildBackground(refs);
    refs.views = &scene.CreateObject("Views", refs.canvas);
    refs.views->rect().Stretch();
    BuildMainMenuView(refs);
    BuildGameMenuView(refs);
    BuildLearnMenuView(refs);
    BuildMultitableView(refs);
    BuildStatisticsView(refs);
    BuildGameView(refs);
    BuildLanguagesView(refs);
    BuildResultsView(refs);
    BuildProgressView(refs);
    BuildOverTimeView(refs);
    BuildPlayersViews(refs);
    refs.chrome = &scene.CreateObject("Chrome", refs.canvas);
    refs.chrome->rect().Stretch();
    BuildChrome(refs);
    refs.overlays = &scene.CreateObject("Overlays", refs.canvas);
    refs.overlays->rect().Stretch();
    BuildDialogs(refs);
    WireScene(refs);
    WireProgress(refs);
    BuildMenuSettings(refs);
    WirePlayers(refs);
}

}  // namespace numerate::scene
