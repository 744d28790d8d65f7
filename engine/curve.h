// Animation curves: a value over time given by keys with tangents, evaluated by cubic
// Hermite interpolation, with a wrap mode before the first and after the last key.
#pragma once

#include <initializer_list>
#include <vector>

namespace numerate::platform {

// One key of a curve. The tangents are slopes (value per unit of time) on either side of
// the key; 0 gives a flat key, an infinite tangent holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// What the curve does outside the span of its keys: Clamp holds the value of the end key,
// Loop repeats the span, PingPong repeats it alternately forwards and backwards.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The value at time t. No keys: 0; one key: its value. At a key's time the key's value
    // exactly.
    float Evaluate(float t) const;

    // Inserts a key in time order (after any key of the same time).
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    WrapMode preWrapMode = WrapMode::Clamp;   // before the first key
    WrapMode postWrapMode = WrapMode::Clamp;  // after the last key

private:
    std::vector<Keyframe> keys_;  // ordered by time
};

}  // namespace numerate::platform
