// The canvas pass of every frame: pointer presses and key bindings are dispatched to the
// controls before the components' updates, and after the frame the active objects are
// walked in tree order to lay out labels that changed and build the draw list.
#pragma once

#include <map>

#include "engine/focus.h"
#include "engine/input.h"
#include "platform/math.h"

namespace numerate::platform {

class Scene;
class Selectable;
class ScrollView;
class Component;
struct DrawList;
struct CanvasParts;
class GameObject;

// The parts of an object the canvas draws and tests (its first image, canvas group and
// stroke, its labels, whether it masks), found once and again only after a component came.
const CanvasParts& CanvasPartsOf(const GameObject& o);

class Canvas {
public:
    void ProcessInput(Scene& scene, const InputState& input);
    void BuildDrawList(Scene& scene, DrawList& out);

    // The control that takes a press at this canvas point: the topmost raycast target's
    // nearest control, or null (also when something non-interactive covers the point).
    Component* HitTest(Scene& scene, Vec2 at);
    // Clicks a control as a pointer click would; false when it is hidden or not interactable.
    static bool Click(Selectable& control);
    // A press at the centre of the control would reach it: it is interactable and nothing
    // (a dialog's dim layer, another control) covers it there. Key bindings obey this too.
    bool TakesPress(Scene& scene, Selectable& control);
    // Clicks the centre of the object's rectangle through the pointer path; false when
    // another control or nothing interactable is there.
    bool ClickAt(Scene& scene, Vec2 at);

    FocusNavigator& focus() { return focus_; }

private:
    struct Press {
        Component* target = nullptr;
        bool drag = false;
    };
    std::map<int, Press> presses_;  // by pointer id
    const Scene* scene_ = nullptr;  // presses belong to this scene
    FocusNavigator focus_;
    std::vector<Key> focusKeys_;  // this frame's keys used by the focus
};

}  // namespace numerate::platform
