// Evaluation of animation curves.
#include "engine/curve.h"

#include <algorithm>
#include <cmath>

namespace numerate::platform {
namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// t moved into [first, first + span] by the wrap mode.
double Wrap(WrapMode mode, double t, double first, double span) {
    // A span of 0, when all keys share one time, also ends here, which keeps fmod from dividing by
    // zero.
    if (mode == WrapMode::Clamp || span <= 0) return std::clamp(t, first, first + span);
    if (mode == WrapMode::Loop) {
        double u = std::fmod(t - first, span);
        // fmod keeps the sign of t - first: with first 0 and span 2, t = -0.5 gives -0.5, moved up
        // to 1.5.
        if (u < 0) u += span;
        return first + u;
    }
    double u = std::fmod(t - first, 2 * span);
    if (u < 0) u += 2 * span;
    // The period is two spans, the second running backwards: with first 0 and span 2, t = 3 gives
    // 4 - 3 = 1.
    return first + (u > span ? 2 * span - u : u);
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys of equal time keep their given order; Evaluate at that time returns the last
    // one's value, which allows a jump.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

void AnimationCurve::AddKey(Keyframe key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, ByTime), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const double first = keys_.front().time;
    const double last = keys_.back().time;
    double t = time;
    if (t < first)
        t = Wrap(preWrapMode, t, first, last - first);
    else if (t > last)
        t = Wrap(postWrapMode, t, first, last - first);

    // The segment [a, b] with a.time <= t < b.time; t at the last key uses the last segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](double v, const Keyframe& k) { return v < k.time; });
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const double dt = static_cast<double>(b.time) - a.time;
    if (dt <= 0) return b.value;
    // Must come before the sum below, where an infinite tangent times a zero weight would give
    // NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const double s = (t - a.time) / dt;
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Flat keys (0, 0) and
    // (2, 10) at t = 1 give s = 0.5, h01 = 0.5 and the value 5.
    return static_cast<float>(h00 * a.value + h10 * dt * a.outTangent + h01 * b.value +
                              h11 * dt * b.inTangent);
}

}  // namespace numerate::platform
