// The main menu.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildMainMenuView(SceneRefs& refs) {
    refs.panel(core::View::MenuMain) = &MakePanel(*refs.scene, refs.views, "MenuMain");
}

}  // namespace numerate::scene
