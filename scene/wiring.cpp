// Fields that point from one part of the scene into another, set once every part exists.
#include "scene/services_parts.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void WireScene(SceneRefs& refs) {
    WireMenus(refs);
    WireServices(refs);
    WireStatistics(refs);
}

}  // namespace numerate::scene
