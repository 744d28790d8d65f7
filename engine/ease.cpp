// Easing functions of the tween runner.
#include "engine/ease.h"

#include <cmath>
#include <numbers>

namespace numerate::platform {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad: {
            float u = 1.0f - t;
            // Fast at first, then slowing: t = 0.5 already gives 1 - 0.25 = 0.75.
            return 1.0f - u * u;
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1.0f;
            // u runs from -1 to 0. At t = 0.5 the cubic term is about -0.338 and the square term
            // 0.425, so the result is about 1.088, past the end value.
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
    }
    return t;
}

}  // namespace numerate::platform
