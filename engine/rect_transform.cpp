// Layout of rectangle transforms against their parents.
#include "engine/rect_transform.h"

#include "engine/game_object.h"
#include "engine/tween_targets.h"

namespace numerate::platform {

// Works out rectangles and canvas transforms from anchors, pivot, size and scale. Nothing is
// cached: each query climbs the parents to the root, where the reference canvas stands in for a
// parent. The variants ending in In take the parent's values instead, sparing a walk down the tree
// that climb.
RectTransform::~RectTransform() {
    TweenTargetDestroyed(this);
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // In a parent 1000 wide, left 100 and right 50 give a size delta of -150 and an offset of 25:
    // a width of 850 centred at 525, so the edges fall at 100 and 950.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? &p->rect() : nullptr;
}

namespace {
Rect ParentLocalRect(const RectTransform* parent) {
    if (!parent) return RectTransform::CanvasLocalRect();
    return parent->LocalRect();
}
}  // namespace

Rect RectTransform::LocalRectIn(const Rect& p) const {
    // With equal anchors the parent's size drops out and sizeDelta is the size itself.
    float w = (anchorMax.x - anchorMin.x) * p.w + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * p.h + sizeDelta.y;
    // Offsetting by the pivot's share of the size puts the pivot at the local origin.
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::LocalRect() const {
    return LocalRectIn(ParentLocalRect(parentRect()));
}

Transform2D RectTransform::LocalToCanvasIn(const Rect& p, const Transform2D* parentToCanvas) const {
    Vec2 amin{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
    Vec2 amax{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
    // The pivot value also picks the point between the two anchors from which anchoredPosition is
    // measured.
    Vec2 pivotInParent{Lerp(amin.x, amax.x, pivot.x) + anchoredPosition.x,
                       Lerp(amin.y, amax.y, pivot.y) + anchoredPosition.y};
    Transform2D local{{localScale.x, localScale.y}, pivotInParent};
    if (!parentToCanvas) return local;
    return parentToCanvas->Then(local);
}

Transform2D RectTransform::LocalToCanvas() const {
    const RectTransform* parent = parentRect();
    const Rect p = ParentLocalRect(parent);
    if (!parent) return LocalToCanvasIn(p, nullptr);
    const Transform2D parentToCanvas = parent->LocalToCanvas();
    return LocalToCanvasIn(p, &parentToCanvas);
}

Rect RectTransform::CanvasRectOf(const Transform2D& t, const Rect& r) {
    Vec2 a = t.Apply({r.x, r.y});
    Vec2 b = t.Apply({r.x + r.w, r.y + r.h});
    // A negative scale swaps the corners; min and abs keep the origin at the lower left and the
    // size non-negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(LocalToCanvas(), LocalRect());
}

}  // namespace numerate::platform
