// Destructors of tweenable controls tell the tween runner that their target is gone.
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/tween_targets.h"

namespace numerate::platform {
Image::~Image() {
    TweenTargetDestroyed(this);
}
CanvasGroup::~CanvasGroup() {
    TweenTargetDestroyed(this);
}
}  // namespace numerate::platform
