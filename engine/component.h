// Components: the behaviour attached to scene objects. The engine calls their lifecycle steps
// in a fixed order, written once here:
//
//   step          when
//   ------------  ----------------------------------------------------------------------
//   OnCreate      scene load, for every component of an active object, in scene order;
//                 for an object inactive at load, when it is first activated
//   OnEnable      right after OnCreate, and whenever the component becomes active again
//   OnStart       before the first frame's updates (every enabled component, scene order);
//                 a component enabled later starts just before its first OnUpdate
//   OnUpdate      every frame, enabled components of active objects, scene order
//   (routines, timed calls, tweens run after all updates)
//   OnLateUpdate  every frame after tweens, same set and order as OnUpdate
//   OnDisable     when the component or its object stops being active
//   OnDestroy     when the scene is destroyed (after OnDisable)
#pragma once

#include <cstdint>
#include <functional>

namespace numerate::platform {

class GameObject;
class RectTransform;
class Scene;
class Routine;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    RectTransform& rect() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;

    // Starts a routine: its first step runs inside this call; it lives until it returns or
    // this component is destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls fn once after `delay` seconds of game time (at the earliest in the next frame).
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvokes();

    uint64_t sceneOrder() const { return order_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // A component without a per-frame step keeps these defaults: the first call marks it, and
    // the scene's per-frame passes skip it from then on.
    virtual void OnUpdate() { hasUpdate_ = false; }
    virtual void OnLateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* object_ = nullptr;
    uint64_t order_ = 0;
    bool enabled_ = true;                           // the component's own flag
    bool created_ = false;                          // OnCreate has run
    bool live_ = false;                             // OnEnable has run more recently than OnDisable
    bool started_ = false;                          // OnStart has run
    bool hasUpdate_ = true, hasLateUpdate_ = true;  // until the default step says otherwise
    bool stepping_ = false;                         // in the scene's list of per-frame steps
};

}  // namespace numerate::platform
