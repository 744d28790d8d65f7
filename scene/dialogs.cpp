// Dialogs over the views: the quit and rate dialogs, and the tester overlay.
#include "scene/services_parts.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildDialogs(SceneRefs& refs) {
    BuildDebugUnlock(refs);
    BuildQuitDialog(refs);
    BuildRateDialog(refs);
    BuildDebugOverlay(refs);
}

}  // namespace numerate::scene
