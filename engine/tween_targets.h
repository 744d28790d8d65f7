// Tween targets tell the scene's tween runner when they are destroyed, so that a running
// tween is dropped instead of touching freed memory.
#pragma once

namespace numerate::platform {
void TweenTargetDestroyed(const void* target);
}
