// Scene objects: a name, a place in the object tree, an active flag, a rectangle transform
// and the components attached to it. Objects live as long as their scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"

namespace numerate::platform {

class Image;
class CanvasGroup;
class LabelBase;
class Stroke;

// The components the canvas walks (draw list, hit tests) look for on every object each frame,
// found once: components are only ever added, so the parts are found again only when the
// object's component count changes.
struct CanvasParts {
    size_t known = static_cast<size_t>(-1);  // the component count they were found at
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    Stroke* stroke = nullptr;
    bool masked = false;
    std::vector<LabelBase*> labels;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    Scene& scene() const { return *scene_; }
    RectTransform& rect() const { return *rect_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Finds a descendant by a path of names separated by '/' ("Panel/Title").
    GameObject* FindChild(std::string_view path) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs OnCreate/OnEnable or OnDisable on this object and its descendants as their
    // hierarchy state changes.
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Kept by the canvas (engine/canvas.cpp).
    mutable CanvasParts canvasParts;

private:
    friend class Scene;
    GameObject(Scene& scene, std::string name, GameObject* parent);
    void Attach(std::unique_ptr<Component> component);
    void ActivateTree();    // the subtree became active in the hierarchy
    void DeactivateTree();  // the subtree stopped being active in the hierarchy

    Scene* scene_;
    std::string name_;
    GameObject* parent_;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    bool activeSelf_ = true;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace numerate::platform
