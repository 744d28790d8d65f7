// Dialogs over the views: the quit and rate dialogs, and the tester overlay.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildDialogs(SceneRefs& refs) {
    BuildQuitDialog(refs);
}

}  // namespace numerate::scene
