// The always-active systems object: the components that must start at launch.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildSystems(SceneRefs& refs) {
    (void)refs;
}

}  // namespace numerate::scene
