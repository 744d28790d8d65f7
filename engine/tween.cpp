// The tween runner. Callbacks may create, stop and drop tweens (their own included) while
// the runner walks its lists, so stopped tweens are only marked dead and new ones wait in a
// separate list; the lists are compacted at the start and end of an advance.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"

namespace numerate::platform {
namespace {
// Slack on completion and loop boundaries: game time summed from frame deltas lands a hair
// short of round numbers (18 x 1/60 < 0.3).
constexpr double kTimeSlack = 1e-6;

void CallIfSet(const std::function<void()>& callback) {
    if (callback) callback();
}
}  // namespace

struct TweenRunner::Tween {
    enum class Kind : uint8_t { Lerp, Punch };

    uint64_t id = 0;
    TweenTarget target = nullptr;
    double elapsed = 0;  // seconds advanced so far, over all passes
    float duration = 0;  // seconds per pass
    float from[4] = {};
    float to[4] = {};  // Punch: the punch vector
    int size = 1;
    Kind kind = Kind::Lerp;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;                       // passes; -1 endless
    int swings = 2;                      // Punch only
    const Component* shownBy = nullptr;  // see TweenHandle::ShownBy
    float elasticity = 1;                // Punch only
    bool dead = false;                   // advances no more; erased when the lists are compacted
    bool silenced = false;               // no callback of it may run any more
    Apply apply;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Linear progress 0..1 within the current pass, after loop direction.
    float Progress() const {
        if (duration <= 0) return 1.0f;
        double d = duration;
        double pass = std::floor((elapsed + kTimeSlack) / d);
        double local = std::clamp(elapsed - pass * d, 0.0, d);
        float t = static_cast<float>(local / d);
        if (loopType == LoopType::Yoyo && (static_cast<int64_t>(pass) & 1)) t = 1.0f - t;
        return t;
    }

    // Progress at the end of the last pass (an endless tween ends like a single pass).
    float FinalProgress() const {
        bool backwards = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        return backwards ? 0.0f : 1.0f;
    }

    bool Finished() const {
        return loops >= 0 && elapsed >= loops * static_cast<double>(duration) - kTimeSlack;
    }

    // Offset factor of a punch at the end of swing i: out by the full punch first, then
    // one equal step less per swing, alternating sides by elasticity, zero after the last.
    float SwingEnd(int i) const {
        if (i < 0 || i >= swings - 1) return 0.0f;
        float amplitude = static_cast<float>(swings - 1 - i) / static_cast<float>(swings - 1);
        return i % 2 == 0 ? amplitude : -elasticity * amplitude;
    }

    void ValueAt(float t, float* out) const {
        if (kind == Kind::Lerp) {
            float p = Evaluate(ease, t);
            for (int k = 0; k < size; ++k) {
                // The ends are written exactly, whatever the rounding of the lerp.
                out[k] = p == 0.0f ? from[k] : p == 1.0f ? to[k] : from[k] + (to[k] - from[k]) * p;
            }
            return;
        }
        if (t <= 0.0f || t >= 1.0f) {
            std::copy(from, from + size, out);
            return;
        }
        float position = t * static_cast<float>(swings);
        int swing = std::min(static_cast<int>(position), swings - 1);
        float a = SwingEnd(swing - 1);
        float b = SwingEnd(swing);
        float factor = a + (b - a) * Evaluate(ease, position - static_cast<float>(swing));
        for (int k = 0; k < size; ++k) out[k] = from[k] + to[k] * factor;
    }
};

// ---- TweenHandle --------------------------------------------------------------------

TweenHandle& TweenHandle::ShownBy(const Component* component) {
    if (auto* tw = runner_ ? runner_->Find(id_) : nullptr) tw->shownBy = component;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* tw = runner_ ? runner_->Find(id_) : nullptr) tw->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* tw = runner_ ? runner_->Find(id_) : nullptr) {
        tw->loops = loops < 0 ? -1 : std::max(loops, 1);
        tw->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto* tw = runner_ ? runner_->Find(id_) : nullptr) tw->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* tw = runner_ ? runner_->Find(id_) : nullptr) tw->onComplete = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const {
    return runner_ && runner_->Find(id_);
}

void TweenHandle::Kill(bool complete) {
    if (runner_) runner_->KillOne(id_, complete);
}

// ---- TweenRunner --------------------------------------------------------------------

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenRunner::Tween* TweenRunner::Find(uint64_t id) {
    return const_cast<Tween*>(std::as_const(*this).Find(id));
}

const TweenRunner::Tween* TweenRunner::Find(uint64_t id) const {
    for (const auto* list : {&running_, &pending_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Tween& tw, uint64_t key) { return tw.id < key; });
        if (it != list->end() && it->id == id) return it->dead ? nullptr : &*it;
    }
    return nullptr;
}

TweenHandle TweenRunner::Insert(Tween&& tween) {
    tween.id = nextId_++;
    tween.ease = defaultEase_;
    if (!(tween.duration > 0)) tween.duration = 0;  // negative and NaN too
    pending_.push_back(std::move(tween));
    return {this, pending_.back().id};
}

TweenHandle TweenRunner::Add(TweenTarget target, int size, const float* start, const float* end,
                             float duration, Apply apply) {
    Tween tw;
    tw.target = target;
    tw.size = std::clamp(size, 1, 4);
    std::copy(start, start + tw.size, tw.from);
    std::copy(end, end + tw.size, tw.to);
    tw.duration = duration;
    tw.apply = std::move(apply);
    return Insert(std::move(tw));
}

TweenHandle TweenRunner::AddPunch(TweenTarget target, int size, const float* start,
                                  const float* punch, float duration, int vibrato, float elasticity,
                                  Apply apply) {
    TweenHandle handle = Add(target, size, start, punch, duration, std::move(apply));
    Tween& tw = pending_.back();
    tw.kind = Tween::Kind::Punch;
    double swings = static_cast<double>(vibrato) * tw.duration;
    tw.swings = swings >= 2 ? static_cast<int>(std::min(swings, 1e6)) : 2;
    tw.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return handle;
}

TweenHandle TweenRunner::TypeText(TweenTarget target, TextSetter set, std::string text,
                                  float duration) {
    // cuts[k]: bytes of the first k code points. A stray continuation byte stays with the
    // code point before it, so a cut never splits a sequence.
    std::vector<size_t> cuts{0};
    for (size_t i = 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
    }
    if (!text.empty()) cuts.push_back(text.size());
    const float count = static_cast<float>(cuts.size() - 1);
    const float none = 0.0f;
    return Add(target, 1, &none, &count, duration,
               [set = std::move(set), text = std::move(text), cuts = std::move(cuts),
                shown = size_t(-1)](const float* v) mutable {
                   long k = std::lround(v[0]);
                   size_t n =
                       static_cast<size_t>(std::clamp(k, 0L, static_cast<long>(cuts.size() - 1)));
                   if (n == shown) return;
                   shown = n;
                   if (set) set(text.substr(0, cuts[n]));
               });
}

void TweenRunner::Advance(float dt) {
    // An advance from inside a callback would step some tweens twice in one frame.
    if (depth_ > 0) return;
    const double step = dt > 0 ? dt : 0.0;
    Compact();
    ++depth_;
    // running_ neither grows nor shrinks during the walk: new tweens go to pending_ and
    // stopped ones are only marked.
    for (size_t i = 0, n = running_.size(); i < n; ++i) {
        if (!running_[i].dead) Step(i, step);
    }
    --depth_;
    Compact();
}

void TweenRunner::Step(size_t index, double dt) {
    Tween& tw = running_[index];
    tw.elapsed += dt;
    const bool finished = tw.Finished();
    float value[4];
    tw.ValueAt(finished ? tw.FinalProgress() : tw.Progress(), value);
    if (tw.apply) tw.apply(value);
    if (tw.silenced) return;
    if (tw.onUpdate) {
        // Moved out while it runs, so that it may replace itself through a handle.
        auto callback = std::move(tw.onUpdate);
        tw.onUpdate = nullptr;
        callback();
        if (!tw.onUpdate) tw.onUpdate = std::move(callback);
        if (tw.silenced) return;
    }
    // A stop with completion from the update callback has already completed it.
    if (!finished || tw.dead) return;
    tw.dead = true;
    dirty_ = true;
    auto callback = std::move(tw.onComplete);
    tw.onComplete = nullptr;
    CallIfSet(callback);
}

void TweenRunner::Finish(std::vector<Tween>& list, size_t index) {
    // The callbacks may add tweens to this very list, so nothing refers into it across them.
    Tween& tw = list[index];
    const uint64_t id = tw.id;
    float value[4];
    tw.ValueAt(tw.FinalProgress(), value);
    Apply apply = std::move(tw.apply);
    auto update = std::move(tw.onUpdate);
    auto complete = std::move(tw.onComplete);
    tw.apply = nullptr, tw.onUpdate = nullptr, tw.onComplete = nullptr;
    auto silenced = [&] {
        for (auto* l : {&running_, &pending_}) {
            auto it = std::lower_bound(l->begin(), l->end(), id,
                                       [](const Tween& t, uint64_t key) { return t.id < key; });
            if (it != l->end() && it->id == id) return it->silenced;
        }
        return true;
    };
    if (apply) apply(value);
    if (silenced()) return;
    CallIfSet(update);
    if (silenced()) return;
    CallIfSet(complete);
}

int TweenRunner::Kill(TweenTarget target, bool complete) {
    const uint64_t limit = nextId_;  // tweens started by the completions below live on
    int count = 0;
    ++depth_;
    for (auto* list : {&running_, &pending_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Tween& tw = (*list)[i];
            if (tw.dead || tw.target != target || tw.id >= limit) continue;
            ++count;
            tw.dead = true;
            dirty_ = true;
            if (complete) {
                Finish(*list, i);
            } else {
                tw.silenced = true;
            }
        }
    }
    --depth_;
    return count;
}

void TweenRunner::KillOne(uint64_t id, bool complete) {
    ++depth_;
    for (auto* list : {&running_, &pending_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Tween& tw, uint64_t key) { return tw.id < key; });
        if (it == list->end() || it->id != id || it->dead) continue;
        it->dead = true;
        dirty_ = true;
        if (complete) {
            Finish(*list, static_cast<size_t>(it - list->begin()));
        } else {
            it->silenced = true;
        }
        break;
    }
    --depth_;
}

void TweenRunner::OnTargetDestroyed(TweenTarget target) {
    for (auto* list : {&running_, &pending_}) {
        for (Tween& tw : *list) {
            if (tw.target == target) tw.dead = tw.silenced = true, dirty_ = true;
        }
    }
}

void TweenRunner::Clear() {
    for (auto* list : {&running_, &pending_}) {
        for (Tween& tw : *list) tw.dead = tw.silenced = true;
    }
    dirty_ = true;
    Compact();
}

void TweenRunner::Compact() {
    if (depth_ > 0) return;
    if (dirty_) {
        std::erase_if(running_, [](const Tween& tw) { return tw.dead; });
        std::erase_if(pending_, [](const Tween& tw) { return tw.dead; });
        dirty_ = false;
    }
    if (pending_.empty()) return;
    // Every pending tween is newer than every running one, so the order by id holds.
    running_.insert(running_.end(), std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.end()));
    pending_.clear();
}

bool TweenRunner::IsTweening(TweenTarget target) const {
    for (const auto* list : {&running_, &pending_}) {
        for (const Tween& tw : *list) {
            if (!tw.dead && tw.target == target) return true;
        }
    }
    return false;
}

double TweenRunner::UnseenFor() const {
    double unseen = 1e9;
    for (const auto* list : {&running_, &pending_})
        for (const Tween& tw : *list) {
            if (tw.dead) continue;
            if (!tw.shownBy || tw.shownBy->gameObject().activeInHierarchy() || !(tw.duration > 0))
                return 0;
            unseen = std::min(
                unseen, tw.duration - std::fmod(tw.elapsed, static_cast<double>(tw.duration)));
        }
    return unseen;
}

size_t TweenRunner::Count() const {
    size_t n = 0;
    for (const auto* list : {&running_, &pending_}) {
        n += static_cast<size_t>(
            std::count_if(list->begin(), list->end(), [](const Tween& tw) { return !tw.dead; }));
    }
    return n;
}

}  // namespace numerate::platform
