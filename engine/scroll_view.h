// A scroll view: a viewport that clips its content; the content moves by drag and by the
// mouse wheel within its bounds, and springs back when code or a drag puts it outside them.
#pragma once

#include "engine/component.h"
#include "platform/math.h"

namespace numerate::platform {

class RectTransform;

class ScrollView : public Component {
public:
    RectTransform* viewport = nullptr;  // clips; defaults to this object's rectangle
    RectTransform* content = nullptr;   // moved vertically
    float wheelStep = 120;              // canvas units per wheel step
    float elasticity = 0.1f;            // seconds to settle back inside the bounds
    // Up and Down (a wheel step) and PageUp and PageDown (most of the viewport) scroll it
    // while no control has the focus ring; PageUp and PageDown also while one has.
    bool keyboardScrolls = false;

    // Largest content offset: how far the content can move up to show its end.
    float MaxOffset() const;
    bool dragging() const { return dragging_; }

    void BeginDrag(Vec2 at);
    void Drag(Vec2 at);
    void EndDrag();
    void Scroll(float steps);    // positive: towards the start of the content
    void ScrollBy(float units);  // positive: towards the start of the content
    float PageHeight() const;    // most of the viewport: a line of the last page stays in view

protected:
    void OnLateUpdate() override;

private:
    bool dragging_ = false;
    float dragStartPointer_ = 0;
    float dragStartOffset_ = 0;
};

}  // namespace numerate::platform

namespace numerate::platform {
// Clips the drawing and the presses of this object's descendants to its rectangle.
class RectMask : public Component {};
}  // namespace numerate::platform
