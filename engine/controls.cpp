// Destructors of tweenable controls tell the tween runner that their target is gone.
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/tween_targets.h"

namespace numerate::platform {
Image::~Image() {
    TweenTargetDestroyed(this);
}
CanvasGroup::~CanvasGroup() {
    TweenTargetDestroyed(this);
}
}  // namespace numerate::platform
