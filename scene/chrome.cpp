// The top bar with the back button, and the footer row of buttons.
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildChrome(SceneRefs& refs) {
    (void)refs;
}

}  // namespace numerate::scene
