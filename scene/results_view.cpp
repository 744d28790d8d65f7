// The results of a learn drill.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildResultsView(SceneRefs& refs) {
    refs.panel(core::View::Results) = &MakePanel(*refs.scene, refs.views, "Results");
}

}  // namespace numerate::scene
