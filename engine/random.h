// Random numbers of a scene: uniform integer and real draws from a seedable generator, and a
// scripted stand-in that lets a test pin the sequence of draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace numerate::platform {

// A seedable generator (xoshiro256**, seeded through splitmix64): the same seed gives the
// same sequence on every machine, because the draws do not go through the standard
// library's distributions. Methods are virtual so a test can substitute draws.
class Random {
public:
    // Seeded from the clock (ClockSeed()).
    Random();
    explicit Random(uint64_t seed);
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    // Uniform over a ... b-1; yields a when b <= a.
    virtual int Range(int a, int b);
    // Uniform over a ... b, both included (b ... a when b < a).
    virtual float Range(float a, float b);
    // Uniform over 0 ... 1, both included.
    virtual float Value();

    void Seed(uint64_t seed);
    // A seed from the system clock (wall and monotonic time mixed); differs from run to run.
    static uint64_t ClockSeed();

private:
    uint64_t Next();
    uint64_t state_[4];
};

// Draws come from queues first: Range(int, int) takes the next queued integer, Range(float,
// float) and Value() take the next queued float, each exactly as queued (a scripted value is
// not checked against the bounds of the call, so a test can also feed a bad one). When a
// queue is empty the draw falls back to the seeded generator.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(uint64_t seed = 1) : Random(seed) {}

    void PushInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void PushFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }
    std::size_t PendingInts() const { return ints_.size(); }
    std::size_t PendingFloats() const { return floats_.size(); }

    int Range(int a, int b) override;
    float Range(float a, float b) override;
    float Value() override;

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
};

}  // namespace numerate::platform
