// The statistics view.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildStatisticsView(SceneRefs& refs) {
    refs.panel(core::View::Statisctics) = &MakePanel(*refs.scene, refs.views, "Statisctics");
}

}  // namespace numerate::scene
