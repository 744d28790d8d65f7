// The multiplication-table view.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildMultitableView(SceneRefs& refs) {
    refs.panel(core::View::Multitable) = &MakePanel(*refs.scene, refs.views, "Multitable");
}

}  // namespace numerate::scene
