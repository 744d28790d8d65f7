// The game view: a running drill.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildGameView(SceneRefs& refs) {
    refs.panel(core::View::Game) = &MakePanel(*refs.scene, refs.views, "Game");
}

}  // namespace numerate::scene
