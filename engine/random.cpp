// The generator behind Random: xoshiro256** with unbiased integer ranges.
#include "engine/random.h"

#include <algorithm>
#include <chrono>

namespace numerate::platform {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random() : Random(ClockSeed()) {}

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    for (uint64_t& word : state_) word = SplitMix(seed);
}

uint64_t Random::ClockSeed() {
    const auto wall =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t mix = wall ^ Rotl(mono, 32);
    return SplitMix(mix);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Reject the low values that would make some results more likely than others.
    const uint64_t threshold = (0 - span) % span;
    uint64_t x = Next();
    while (x < threshold) x = Next();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(x % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out, each step exact in a float.
    constexpr double kSteps = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(Next() >> 40) / kSteps);
}

float Random::Range(float a, float b) {
    const float t = Value();
    const float r = a + (b - a) * t;
    // a + (b - a) x 1 can land a rounding step past b.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

int ScriptedRandom::Range(int a, int b) {
    if (ints_.empty()) return Random::Range(a, b);
    const int v = ints_.front();
    ints_.pop_front();
    return v;
}

float ScriptedRandom::Range(float a, float b) {
    if (floats_.empty()) return Random::Range(a, b);
    const float v = floats_.front();
    floats_.pop_front();
    return v;
}

float ScriptedRandom::Value() {
    if (floats_.empty()) return Random::Value();
    const float v = floats_.front();
    floats_.pop_front();
    return v;
}

}  // namespace numerate::platform
