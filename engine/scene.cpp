// Scene lifecycle: steps of components, routines, timed calls and tweens in frame order.
#include "engine/scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "platform/log.h"

namespace numerate::platform {
namespace {
Scene* g_current = nullptr;

void LogRoutineFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}
}  // namespace

void TweenTargetDestroyed(const void* target) {
    if (g_current && g_current->loaded()) g_current->tweens().OnTargetDestroyed(target);
}

Scene* Scene::Current() {
    return g_current;
}

Scene::Scene(std::string name, int buildIndex, uint64_t randomSeed)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      random_(std::make_unique<Random>(randomSeed ? randomSeed : Random::ClockSeed())),
      tweens_(std::make_unique<TweenRunner>()) {
    previousCurrent_ = g_current;
    g_current = this;
}

Scene::~Scene() {
    destroying_ = true;
    for (auto& hook : destroyHooks_) hook();
    // Routines and calls first: their frames may refer to components.
    routines_.clear();
    timedCalls_.clear();
    for (Component* c : components_) {
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    for (Component* c : components_)
        if (c->created_) c->OnDestroy();
    loaded_ = false;  // targets destroyed below must not reach the (gone) tween runner
    tweens_.reset();
    roots_.clear();
    objects_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), parent)));
    GameObject& obj = *objects_.back();
    if (!obj.parent()) roots_.push_back(&obj);
    obj.AddComponent<RectTransform>();
    return obj;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

void Scene::SetRandom(std::unique_ptr<Random> random) {
    random_ = std::move(random);
}

void Scene::Register(Component* component) {
    component->order_ = nextOrder_++;
    components_.push_back(component);
}

void Scene::Load() {
    if (loaded_) return;
    loaded_ = true;
    // Each component's creation step is followed at once by its enable step; a step may
    // deactivate objects that come later, which then wait for their activation.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ || !c->object_->activeInHierarchy()) continue;
        RunCreate(c);
        if (c->enabled_ && c->object_->activeInHierarchy()) RunEnable(c);
    }
}

void Scene::RunCreate(Component* c) {
    if (c->created_) return;
    c->created_ = true;
    c->OnCreate();
}

void Scene::RunEnable(Component* c) {
    if (c->live_ || !c->created_) return;
    c->live_ = true;
    if (!c->started_ || c->hasUpdate_ || c->hasLateUpdate_) AddStepping(c);
    c->OnEnable();
}

// The place in `stepping_` of the first component at or after scene order `order`.
size_t Scene::SteppingAt(uint64_t order) const {
    auto at = std::lower_bound(stepping_.begin(), stepping_.end(), order,
                               [](const Component* a, uint64_t o) { return a->order_ < o; });
    return static_cast<size_t>(at - stepping_.begin());
}

void Scene::AddStepping(Component* c) {
    if (c->stepping_) return;
    c->stepping_ = true;
    ++steppingInserts_;
    if (stepping_.empty() || stepping_.back()->order_ < c->order_) {
        stepping_.push_back(c);
        return;
    }
    stepping_.insert(stepping_.begin() + static_cast<std::ptrdiff_t>(SteppingAt(c->order_)), c);
}

// Visits the listed components in scene order below `endOrder`, also those a step adds to the
// list after the one running (as a walk over every component would reach them), never one
// twice.
template <class Visit>
void Scene::ForEachStepping(uint64_t endOrder, Visit visit) {
    uint64_t inserts = steppingInserts_;
    uint64_t next = 0;  // the lowest scene order not passed yet
    for (size_t i = 0;;) {
        if (inserts != steppingInserts_) {  // the list moved under the walk: find the place again
            inserts = steppingInserts_;
            i = SteppingAt(next);
        }
        if (i >= stepping_.size()) return;
        Component* c = stepping_[i++];
        if (c->order_ >= endOrder) return;
        next = c->order_ + 1;
        visit(c);
    }
}

void Scene::RunDisable(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    c->OnDisable();
}

void Scene::RunStart(Component* c) {
    if (c->started_) return;
    c->started_ = true;
    c->OnStart();
}

// The passes walk only the components that may have something to do (`stepping_`), in scene
// order, exactly as a walk over every component checking the same conditions would.
void Scene::Frame(float dt) {
    // Start-up steps of everything enabled, before any update of this frame.
    ForEachStepping(components_.size(), [this](Component* c) {
        if (c->live_ && !c->started_) RunStart(c);
    });
    ForEachStepping(UINT64_MAX, [this](Component* c) {
        if (!c->live_) return;
        if (!c->started_) RunStart(c);
        if (c->live_ && c->hasUpdate_) c->OnUpdate();
    });
    RunRoutines();
    RunTimedCalls();
    tweens_->Advance(dt);
    ForEachStepping(UINT64_MAX, [](Component* c) {
        if (c->live_ && c->started_ && c->hasLateUpdate_) c->OnLateUpdate();
    });
    // Off the list: what is disabled (enabling adds it again) and what has no step left.
    std::erase_if(stepping_, [](Component* c) {
        const bool keep = c->live_ && (!c->started_ || c->hasUpdate_ || c->hasLateUpdate_);
        if (!keep) c->stepping_ = false;
        return !keep;
    });
}

double Scene::IdleFor() const {
    for (const auto& r : routines_)
        if (!r->dead) return 0;
    double idle = tweens_->UnseenFor();
    const double now = Time::timeAsDouble();
    for (const TimedCall& t : timedCalls_)
        if (!t.dead) idle = std::min(idle, std::max(0.0, t.due - now));
    return idle;
}

void Scene::StartRoutine(Component* owner, Routine routine) {
    if (destroying_ || !routine.valid()) return;
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{owner, std::move(routine)});
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    e->running = true;
    std::exception_ptr error = e->routine.Resume();
    e->running = false;
    if (error) LogRoutineFailure(error);
    if (error || e->routine.done()) e->dead = true;
}

void Scene::StopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->dead = true;  // freed after the pass: it may be running now
}

void Scene::RunRoutines() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead || e->running || !e->routine.ReadyToResume()) continue;
        e->running = true;
        std::exception_ptr error = e->routine.Resume();
        e->running = false;
        if (error) LogRoutineFailure(error);
        if (error || e->routine.done()) e->dead = true;
    }
    // A routine stopped while running is freed here, after its step returned.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; });
}

void Scene::AddTimedCall(Component* owner, std::function<void()> fn, float delay) {
    if (destroying_) return;
    timedCalls_.push_back({owner, Time::timeAsDouble() + delay, Time::frameCount(), std::move(fn)});
}

void Scene::CancelTimedCalls(Component* owner) {
    for (auto& t : timedCalls_)
        if (t.owner == owner) t.dead = true;
}

void Scene::RunTimedCalls() {
    const double now = Time::timeAsDouble();
    const uint64_t frame = Time::frameCount();
    const size_t count = timedCalls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timedCalls_[i].dead || timedCalls_[i].frameAdded >= frame ||
            now + 1e-6 < timedCalls_[i].due)
            continue;
        timedCalls_[i].dead = true;
        auto fn = std::move(timedCalls_[i].fn);  // the call may add calls (and so move the vector)
        fn();
    }
    std::erase_if(timedCalls_, [](const TimedCall& t) { return t.dead; });
}

}  // namespace numerate::platform
