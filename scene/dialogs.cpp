// Over the views: the quit and rate dialogs, the tester overlay, and the save notice.
#include "scene/services_parts.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildDialogs(SceneRefs& refs) {
    BuildDebugUnlock(refs);
    BuildQuitDialog(refs);
    BuildExitDialog(refs);
    BuildRateDialog(refs);
    BuildDebugOverlay(refs);
    BuildSaveNotice(refs);
}

}  // namespace numerate::scene
