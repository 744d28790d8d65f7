// Component helpers that reach the object and the scene.
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"

namespace numerate::platform {

RectTransform& Component::rect() const {
    return object_->rect();
}
Scene& Component::scene() const {
    return object_->scene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

// The flag is stored first, so the lifecycle steps run below already see the new value. In a scene
// that is not loaded, or on an object inactive in the hierarchy, only the flag changes.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene& s = scene();
    if (!s.loaded() || !object_->activeInHierarchy()) return;
    if (enabled) {
        // OnCreate has to precede the first OnEnable, so a component that has not had it gets it
        // here.
        if (!created_) s.RunCreate(this);
        s.RunEnable(this);
    } else {
        s.RunDisable(this);
    }
}

void Component::StartRoutine(Routine routine) {
    scene().StartRoutine(this, std::move(routine));
}
void Component::StopAllRoutines() {
    scene().StopRoutines(this);
}
void Component::Invoke(std::function<void()> fn, float delay) {
    scene().AddTimedCall(this, std::move(fn), delay);
}
void Component::CancelInvokes() {
    scene().CancelTimedCalls(this);
}

}  // namespace numerate::platform
