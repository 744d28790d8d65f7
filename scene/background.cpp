// The navy background behind every view.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildBackground(SceneRefs& refs) {
    MakeImage(*refs.scene, refs.canvas, "Background", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, theme::kBackground)
        .raycastTarget = false;
}

}  // namespace numerate::scene
