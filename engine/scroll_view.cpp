// Scrolling within bounds, with an elastic return.
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/rect_transform.h"
#include "engine/time.h"

namespace numerate::platform {

// Never negative, which keeps the clamps to [0, MaxOffset()] valid: content 1000 high in a 600
// view gives 400, content 300 high gives 0.
float ScrollView::MaxOffset() const {
    if (!content) return 0;
    const RectTransform& view = viewport ? *viewport : rect();
    return std::max(0.0f, content->LocalRect().h - view.LocalRect().h);
}

// Drag works from these two start values instead of adding up moves, so overshoot past a bound
// does not accumulate.
void ScrollView::BeginDrag(Vec2 at) {
    if (!content) return;
    dragging_ = true;
    dragStartPointer_ = at.y;
    dragStartOffset_ = content->anchoredPosition.y;
}

void ScrollView::Drag(Vec2 at) {
    if (!dragging_ || !content) return;
    // Within the bounds: the content never leaves the viewport under the finger.
    content->anchoredPosition.y =
        std::clamp(dragStartOffset_ + (at.y - dragStartPointer_), 0.0f, MaxOffset());
}

void ScrollView::EndDrag() {
    dragging_ = false;
}

void ScrollView::Scroll(float steps) {
    ScrollBy(steps * wheelStep);
}

void ScrollView::ScrollBy(float units) {
    if (!content) return;
    content->anchoredPosition.y =
        std::clamp(content->anchoredPosition.y - units, 0.0f, MaxOffset());
}

// A 600 high view with a wheel step of 120 pages by 480; a 200 high one pages by 120, not 80.
float ScrollView::PageHeight() const {
    const RectTransform& view = viewport ? *viewport : rect();
    return std::max(wheelStep, view.LocalRect().h - wheelStep);
}

// With elasticity 0.1 and a 1/60 s frame, k is about 0.39, so an offset of 450 over a limit of 400
// moves to about 430.
void ScrollView::OnLateUpdate() {
    if (!content || dragging_) return;
    float y = content->anchoredPosition.y;
    float target = std::clamp(y, 0.0f, MaxOffset());
    if (y == target) return;
    // Exponential approach: most of the way back within `elasticity` seconds.
    float k = elasticity > 0 ? 1.0f - std::exp(-Time::deltaTime() * 3.0f / elasticity) : 1.0f;
    float next = y + (target - y) * k;
    // The approach alone keeps leaving a remainder; snapping within half a unit ends it.
    if (std::abs(next - target) < 0.5f) next = target;
    content->anchoredPosition.y = next;
}

}  // namespace numerate::platform
