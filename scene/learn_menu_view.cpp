// The menu of the learn drill.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildLearnMenuView(SceneRefs& refs) {
    refs.panel(core::View::MenuLearn) = &MakePanel(*refs.scene, refs.views, "MenuLearn");
}

}  // namespace numerate::scene
