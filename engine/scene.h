// A scene: owns its objects (and so their components), runs their lifecycle, and owns the
// routines, timed calls, tweens and random source that live as long as it does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"

namespace numerate::platform {

class Random;
class TweenRunner;

class Scene {
public:
    Scene(std::string name, int buildIndex, uint64_t randomSeed);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Building: objects made before Load() get their steps at Load(); objects and components
    // made after it get them at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Creation and enable steps of every active object's components, in scene order.
    void Load();
    bool loaded() const { return loaded_; }

    // One frame of component work: start-up steps, updates, routines, timed calls, tweens,
    // late updates.
    void Frame(float dt);
    // Seconds of game time until the next thing the scene has scheduled: 0 while a tween or
    // a routine runs, else until the first timed call is due (a large number when none is).
    double IdleFor() const;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The objects without a parent, in the order they were made (a tree walk starts from
    // them without looking at every object).
    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<Component*>& components() const { return components_; }
    GameObject* Find(std::string_view name) const;
    // First component of type T in scene order, active or not.
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    Random& random() { return *random_; }
    void SetRandom(std::unique_ptr<Random> random);
    TweenRunner& tweens() { return *tweens_; }

    // Hooks run when the scene is destroyed, before any object goes (shared instances reset).
    void OnDestroyed(std::function<void()> fn) { destroyHooks_.push_back(std::move(fn)); }

    // The scene being built or run; null between scenes.
    static Scene* Current();

private:
    friend class Component;
    friend class GameObject;

    void Register(Component* component);
    void RunCreate(Component* c);
    void RunEnable(Component* c);
    void RunDisable(Component* c);
    void RunStart(Component* c);
    void AddStepping(Component* c);
    size_t SteppingAt(uint64_t order) const;
    template <class Visit>
    void ForEachStepping(uint64_t endOrder, Visit visit);
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void AddTimedCall(Component* owner, std::function<void()> fn, float delay);
    void CancelTimedCalls(Component* owner);
    void RunRoutines();
    void RunTimedCalls();

    struct RoutineEntry {
        Component* owner;
        Routine routine;
        bool dead = false;
        bool running = false;
    };
    struct TimedCall {
        Component* owner;
        double due;
        uint64_t frameAdded;
        std::function<void()> fn;
        bool dead = false;
    };

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool destroying_ = false;
    uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // scene order
    // The components the per-frame passes visit, in scene order: every live one that has not
    // started or may have a step of its own (and, until the end of the frame, some that no
    // longer qualify). The count of insertions lets a pass find its place again.
    std::vector<Component*> stepping_;
    uint64_t steppingInserts_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<TimedCall> timedCalls_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<TweenRunner> tweens_;
    std::vector<std::function<void()>> destroyHooks_;
    Scene* previousCurrent_ = nullptr;
};

}  // namespace numerate::platform
