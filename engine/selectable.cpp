// Buttons, toggles and sliders.
#include "engine/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"

namespace numerate::platform {

// The walk starts at the control's own object, so a group there counts as well; a single
// non-interactable group on the way to the root is enough to block it.
bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const CanvasGroup* g = CanvasPartsOf(*o).group; g && !g->interactable) return false;
    return true;
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

// The tint is rewritten on each late update, so a tint set elsewhere on this graphic does not
// last. Not being interactable wins over being pressed.
void Selectable::OnLateUpdate() {
    if (!targetGraphic) return;
    if (!IsInteractable())
        targetGraphic->tint = disabledTint;
    else if (pressed_)
        targetGraphic->tint = pressedTint;
    else
        targetGraphic->tint = {1, 1, 1, 1};
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    if (group) group->Register(this);
    // Apply returns early when the value is unchanged, so the initial state has to be shown here.
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::OnClick() {
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

// The state changes before anyone is told, so a listener setting the same value again returns at
// once. The group switches the others off before this toggle's own listeners run.
void Toggle::Apply(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (graphic) graphic->SetActive(on);
    if (on && group) group->NotifyOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

// Switching a toggle off does not come back here, so this cannot recurse through the others. They
// notify their listeners even when the new one was set without notify.
void ToggleGroup::NotifyOn(Toggle* toggle) {
    Register(toggle);
    for (Toggle* t : toggles_)
        if (t != toggle && t->isOn()) t->SetIsOn(false);
}

// The bounds are sorted first because std::clamp needs low <= high, while minValue may be the
// larger one.
float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Compared after constraining: with whole numbers, dragging from 3.2 to 3.4 stays at 3 and
// notifies nobody.
void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
}

// A reversed range works too: from 10 to 0, the value 4 gives 0.6.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(Vec2 at) {
    Rect r = rect().CanvasRect();
    if (r.w <= 0) return;
    float t = std::clamp((at.x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(Vec2 at) {
    Selectable::OnPointerDown(at);
    SetFromPointer(at);
}
void Slider::OnDrag(Vec2 at) {
    SetFromPointer(at);
}

void Slider::OnLateUpdate() {
    Selectable::OnLateUpdate();
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect) handleRect->anchorMin = handleRect->anchorMax = {t, 0.5f};
}

}  // namespace numerate::platform
