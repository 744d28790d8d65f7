// The tween runner: values of scene objects (positions, scales, colours, alphas, fill
// amounts, typed-in text) driven from a start to an end value over game time, advanced
// once per frame. Main thread only, like everything that touches the scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ease.h"
#include "platform/math.h"

namespace numerate::platform {

class Component;

// What a tween animates, only used as a key: to stop every tween of a target and to drop
// them when the target is destroyed. Never dereferenced by the runner.
using TweenTarget = const void*;

// How a looping tween begins its next pass: Restart jumps back to the start value, Yoyo
// runs every second pass backwards (end to start).
enum class LoopType { Restart, Yoyo };

// A value type the runner can interpolate, packed into up to four floats. Specialised for
// float, Vec2, Vec3 and Color; a specialisation gives kSize, Pack and Unpack.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr int kSize = 1;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(const float* in) { return in[0]; }
};
template <>
struct TweenValue<Vec2> {
    static constexpr int kSize = 2;
    static void Pack(Vec2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vec2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct TweenValue<Vec3> {
    static constexpr int kSize = 3;
    static void Pack(Vec3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vec3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct TweenValue<Color> {
    static constexpr int kSize = 4;
    static void Pack(Color c, float* out) {
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
    }
    static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

// The value type a getter returns.
template <typename Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class TweenRunner;

// A weak reference to one tween, returned by every factory for fluent set-up:
//   runner.To(key, get, set, 0.9f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(...);
// Every call is a no-op once the tween has completed or been stopped, so a handle may be
// kept indefinitely. It must not outlive its runner.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // loops: number of passes (0 and 1 both mean one pass), -1 (any negative) endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs after every advance that moved the tween, after its value has been written.
    TweenHandle& OnUpdate(std::function<void()> callback);
    // Runs once, after the final update of the last pass; never for endless tweens unless
    // they are stopped with completion.
    TweenHandle& OnComplete(std::function<void()> callback);

    // The tween changes only what this component draws: while the component's object is
    // inactive it changes nothing on the screen (so the loop need not draw for it).
    TweenHandle& ShownBy(const Component* component);

    // True while the tween is waiting to run or running.
    bool IsActive() const;
    // Stops this tween alone; see TweenRunner::Kill for what completing means.
    void Kill(bool complete = false);

private:
    friend class TweenRunner;
    TweenHandle(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}
    TweenRunner* runner_ = nullptr;
    uint64_t id_ = 0;
};

class TweenRunner {
public:
    // Writes the interpolated value, `size` floats, to the target.
    using Apply = std::function<void(const float* values)>;
    using TextSetter = std::function<void(const std::string& text)>;

    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Tweens a value from what `get()` returns now to `end` over `duration` seconds of game
    // time, writing it through `set(value)` on every advance. The start value is read once,
    // here. Keep `set` small (a lambda capturing a pointer) so no allocation is needed.
    template <typename Getter, typename Setter>
    TweenHandle To(TweenTarget target, Getter&& get, Setter&& set, TweenValueOf<Getter> end,
                   float duration);

    // Punches a value (a scale, typically): from its start it swings out by `punch` and
    // springs back. The number of swings is vibrato x duration (at least 2); the amplitude
    // shrinks by an equal step per swing; with elasticity 1 every second swing goes to the
    // other side of the start, with 0 it only returns to the start, values between scale
    // that overshoot. The last swing ends exactly at the start value. The ease shapes
    // every single swing.
    template <typename Getter, typename Setter>
    TweenHandle Punch(TweenTarget target, Getter&& get, Setter&& set, TweenValueOf<Getter> punch,
                      float duration, int vibrato = 10, float elasticity = 1.0f);

    // Types `text` in from the empty text: at eased progress p the setter receives the first
    // round(p x n) code points of the n code points of the UTF-8 text. The setter runs on
    // the first advance and then whenever the shown part changes.
    TweenHandle TypeText(TweenTarget target, TextSetter set, std::string text, float duration);

    // Untyped core of the factories above: `size` (1 to 4) floats from `start` to `end`.
    TweenHandle Add(TweenTarget target, int size, const float* start, const float* end,
                    float duration, Apply apply);
    TweenHandle AddPunch(TweenTarget target, int size, const float* start, const float* punch,
                         float duration, int vibrato, float elasticity, Apply apply);

    // Advances every tween by dt seconds of game time (negative counts as 0). Tweens
    // created meanwhile (also inside callbacks of this advance) start at the next advance.
    // A tween completes once its elapsed time reaches its total duration less 1e-6 s, so
    // 18 frames of 1/60 s complete a 0.3 s tween; duration 0 completes at the next advance.
    void Advance(float dt);

    // Stops every tween of the target and returns how many. Without completing, values stay
    // where they are and no callback runs. With completing, each jumps to its final value
    // (the start value after an even number of yoyo passes; the end value for endless
    // tweens), then its update and completion callbacks run.
    int Kill(TweenTarget target, bool complete = false);

    // Drops every tween of a target that is going away, without writing to it or running a
    // callback. Controls call this from their destructors.
    void OnTargetDestroyed(TweenTarget target);

    // Drops every tween without callbacks (scene teardown).
    void Clear();

    bool IsTweening(TweenTarget target) const;
    // Tweens waiting to run or running.
    size_t Count() const;
    // Seconds of game time during which no tween changes the screen or ends a pass (its
    // callbacks): 0 while any runs that may be seen, a large number when none runs.
    double UnseenFor() const;

    // Ease given to tweens created from now on; OutQuad unless changed.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }

private:
    friend class TweenHandle;
    struct Tween;

    Tween* Find(uint64_t id);
    const Tween* Find(uint64_t id) const;
    TweenHandle Insert(Tween&& tween);
    void Step(size_t index, double dt);
    void Finish(std::vector<Tween>& list, size_t index);
    void KillOne(uint64_t id, bool complete);
    void Compact();

    std::vector<Tween> running_;  // advanced by Advance; ordered by id
    std::vector<Tween> pending_;  // created since the last advance; ordered by id
    uint64_t nextId_ = 1;
    int depth_ = 0;       // > 0 while callbacks may run: lists are only marked, never shrunk
    bool dirty_ = false;  // some tween is marked dead
    Ease defaultEase_ = Ease::OutQuad;
};

template <typename Getter, typename Setter>
TweenHandle TweenRunner::To(TweenTarget target, Getter&& get, Setter&& set,
                            TweenValueOf<Getter> end, float duration) {
    using T = TweenValueOf<Getter>;
    float from[4] = {}, to[4] = {};
    TweenValue<T>::Pack(get(), from);
    TweenValue<T>::Pack(end, to);
    return Add(target, TweenValue<T>::kSize, from, to, duration,
               [set = std::forward<Setter>(set)](const float* v) mutable {
                   set(TweenValue<T>::Unpack(v));
               });
}

template <typename Getter, typename Setter>
TweenHandle TweenRunner::Punch(TweenTarget target, Getter&& get, Setter&& set,
                               TweenValueOf<Getter> punch, float duration, int vibrato,
                               float elasticity) {
    using T = TweenValueOf<Getter>;
    float from[4] = {}, by[4] = {};
    TweenValue<T>::Pack(get(), from);
    TweenValue<T>::Pack(punch, by);
    return AddPunch(target, TweenValue<T>::kSize, from, by, duration, vibrato, elasticity,
                    [set = std::forward<Setter>(set)](const float* v) mutable {
                        set(TweenValue<T>::Unpack(v));
                    });
}

}  // namespace numerate::platform
