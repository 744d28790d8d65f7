// The menu of the timed game.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildGameMenuView(SceneRefs& refs) {
    refs.panel(core::View::MenuGame) = &MakePanel(*refs.scene, refs.views, "MenuGame");
}

}  // namespace numerate::scene
