// The language choice.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildLanguagesView(SceneRefs& refs) {
    refs.panel(core::View::Languages) = &MakePanel(*refs.scene, refs.views, "Languages");
}

}  // namespace numerate::scene
