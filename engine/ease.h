// Easing functions of the tween runner: map a tween's linear progress 0..1 to the eased
// progress that interpolates its values.
#pragma once

namespace numerate::platform {

enum class Ease {
    Linear,
    InQuad,     // t^2
    OutQuad,    // 1 - (1 - t)^2; the runner's default ease
    InOutSine,  // (1 - cos(pi t)) / 2
    OutBack,    // 1 + (s + 1)(t - 1)^3 + s (t - 1)^2 with s = 1.70158: overshoots, then settles
};

// Eased progress of t. Exactly 0 for t <= 0 and exactly 1 for t >= 1, so a finished tween
// lands on its end value; in between OutBack goes above 1.
float Evaluate(Ease ease, float t);

}  // namespace numerate::platform
