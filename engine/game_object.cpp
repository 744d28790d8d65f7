// The object tree and activation.
#include "engine/game_object.h"

#include "engine/rect_transform.h"
#include "engine/scene.h"

namespace numerate::platform {

// Builds the object tree and keeps component steps in line with activation. An object is active
// only when its own flag and those of its ancestors are set. Attach and SetActive pass create,
// enable and disable steps to the scene once it is loaded; before that they just record state.
// Tree links are plain pointers, while components are owned by their object.
GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// An empty path returns this object. The first child in children_ with a matching name wins, with
// no return to a later namesake. "Panel/Title" looks up "Panel", then "Title".
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name_ == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    // The first RectTransform attached is the one rect() dereferences, so rect() needs one to be
    // attached beforehand.
    if (!rect_) rect_ = dynamic_cast<RectTransform*>(c);
    scene_->Register(c);
    if (scene_->loaded() && activeInHierarchy()) {
        scene_->RunCreate(c);
        // The create step may have switched the object or component off, so both are read again.
        if (c->enabled_ && activeInHierarchy()) scene_->RunEnable(c);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    // Set before the walk because ActivateTree tests activeInHierarchy. Under an inactive parent
    // only this flag changes.
    activeSelf_ = active;
    if (!scene_->loaded() || !parentActive) return;
    if (active)
        ActivateTree();
    else
        DeactivateTree();
}

void GameObject::ActivateTree() {
    // Components may change activation from their steps; each check looks at the state now.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy()) return;
        Component* c = components_[i].get();
        if (!c->created_) scene_->RunCreate(c);
        if (c->enabled_ && activeInHierarchy()) scene_->RunEnable(c);
    }
    // Indexing with a fresh size() keeps the loop valid when a step adds children.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_ && activeInHierarchy()) children_[i]->ActivateTree();
}

void GameObject::DeactivateTree() {
    for (size_t i = 0; i < components_.size(); ++i) scene_->RunDisable(components_[i].get());
    // A child with its own flag off was already inactive, so its subtree is skipped.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->DeactivateTree();
}

}  // namespace numerate::platform
