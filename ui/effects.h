// The shared short tweens of the interface: the punch of the score and level labels, the
// grow-in of a new problem's labels, and an image's colour change.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "platform/math.h"

namespace numerate::ui {

class Effects : public platform::Component {
public:
    // Set by the creation step; null when the scene has none (and after the scene is gone).
    static inline Effects* instance = nullptr;

    // Stops the target's tweens, resets its scale to 1 and punches it by 0.15 for 0.5 s.
    void PunchScale(platform::RectTransform& target);
    // Stops the target's tweens and grows it from (0.8, 0.8, 0) to 1 over 0.3 s; it only
    // scales, the target's transparency is left alone.
    void FadeScaleAppear(platform::RectTransform& target);
    // Tweens the image's colour over 0.3 s.
    void ChangeColor(platform::Image& target, platform::Color color);

protected:
    void OnCreate() override;
};

}  // namespace numerate::ui
