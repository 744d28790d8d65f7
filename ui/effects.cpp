// The shared short tweens of the interface.
#include "ui/effects.h"

#include "engine/scene.h"
#include "engine/tweens.h"
#include "platform/motion.h"

namespace numerate::ui {

using platform::Tweens;

void Effects::OnCreate() {
    instance = this;
    Effects* self = this;
    scene().OnDestroyed([self] {
        // Compares before clearing, so if another Effects has taken the slot by the time this
        // scene goes, its pointer stays.
        if (instance == self) instance = nullptr;
    });
}

void Effects::PunchScale(platform::RectTransform& target) {
    // Killed before the reset, as a tween still running could write the scale again after it. With
    // reduced motion the target simply rests at 1.
    Tweens::Kill(&target, false);
    target.localScale = {1, 1, 1};
    if (platform::Motion::Reduced()) return;
    Tweens::PunchScale(target, {0.15f, 0.15f, 0.15f}, 0.5f, 1, 1.0f);
}

void Effects::FadeScaleAppear(platform::RectTransform& target) {
    Tweens::Kill(&target, false);
    if (platform::Motion::Reduced()) {
        target.localScale = {1, 1, 1};
        return;
    }
    target.localScale = {0.8f, 0.8f, 0};
    Tweens::Scale(target, platform::Vec3{1, 1, 1}, 0.3f);
}

void Effects::ChangeColor(platform::Image& target, platform::Color color) {
    Tweens::Colour(target, color, 0.3f);
}

}  // namespace numerate::ui
