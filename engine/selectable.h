// Interactive controls: buttons, toggles and sliders share the interactable flag, the face
// image they tint by state, and the pointer callbacks the canvas sends them.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "platform/math.h"

namespace numerate::platform {

class Image;
class ToggleGroup;
class RectTransform;
class GameObject;

class Selectable : public Component {
public:
    bool interactable = true;
    bool navigable = true;  // takes the keyboard focus (false: a hidden control)
    // A dialog's safe answer (Stay, Cancel, Resume): while the focus ring is shown, it moves
    // onto this control when the control comes into reach, and back when it goes.
    bool focusOnOpen = false;
    Image* targetGraphic = nullptr;  // the face, tinted while pressed or not interactable
    Color pressedTint{0.85f, 0.85f, 0.85f, 1};
    Color disabledTint{1, 1, 1, 0.45f};

    // Own flag, enabled, active, and every canvas group above lets controls through.
    bool IsInteractable() const;

    // Pointer callbacks, canvas coordinates. A click is a press and a release on the control.
    virtual void OnPointerDown(Vec2) { pressed_ = true; }
    virtual void OnPointerUp(Vec2) { pressed_ = false; }
    virtual void OnDrag(Vec2) {}
    virtual void OnClick() {}
    bool pressed() const { return pressed_; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;  // keeps the face's tint in step with the state

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;
    void OnClick() override { onClick.Invoke(); }
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    ToggleGroup* group = nullptr;
    GameObject* graphic = nullptr;  // shown while on (a check mark)

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies listeners when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnClick() override;

protected:
    void OnCreate() override;

private:
    void Apply(bool on, bool notify);
    bool isOn_ = false;
};

// At most one toggle of a group is on; with allowSwitchOff false, clicking the one that is on
// leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void Register(Toggle* toggle);
    void NotifyOn(Toggle* toggle);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;          // only when the value changes
    RectTransform* fillRect = nullptr;    // stretched from the left up to the value
    RectTransform* handleRect = nullptr;  // placed at the value

    float value() const { return value_; }
    void SetValue(float v);  // clamped to the range (and rounded for whole numbers)
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(Vec2 at) override;
    void OnDrag(Vec2 at) override;

protected:
    void OnLateUpdate() override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 at);
    float value_ = 0;
};

}  // namespace numerate::platform
