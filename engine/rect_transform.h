// Rectangle transforms: anchors, pivot, size, anchored position and local scale of an object
// in its parent's rectangle. Every object has one. Coordinates are canvas units, y-up; the
// roots are laid out in the reference canvas (1080 x 1920).
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace numerate::platform {

// A 2D transform made of a per-axis scale and an offset: world = offset + scale * local.
struct Transform2D {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Transform2D Then(const Transform2D& inner) const {  // this ∘ inner
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
};

class RectTransform : public Component {
public:
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    ~RectTransform() override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};

    // Convenience setters for the scene.
    RectTransform& SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
        return *this;
    }
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    RectTransform& Place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        return *this;
    }

    // The rectangle in this object's own coordinates (origin at the pivot, before scale).
    Rect LocalRect() const;
    // Maps this object's local coordinates to canvas coordinates.
    Transform2D LocalToCanvas() const;
    // The rectangle on the canvas (after every scale up the tree).
    Rect CanvasRect() const;
    RectTransform* parentRect() const;

    // The same from what a walk down the tree has at hand: the parent's local rectangle (the
    // canvas's for a root) and its transform to the canvas (none for a root). The very
    // arithmetic of the calls above, so the results are equal to the bit.
    Rect LocalRectIn(const Rect& parentLocal) const;
    Transform2D LocalToCanvasIn(const Rect& parentLocal, const Transform2D* parentToCanvas) const;
    static Rect CanvasRectOf(const Transform2D& toCanvas, const Rect& local);
    static Rect CanvasLocalRect() { return {0, 0, kCanvasWidth, kCanvasHeight}; }
};

}  // namespace numerate::platform
