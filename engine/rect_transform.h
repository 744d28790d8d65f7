// Rectangle transforms: anchors, pivot, size, anchored position and local scale of an object
// in its parent's rectangle. Every object has one. Coordinates are canvas units, y-up; the
// roots are laid out in the reference canvas (1080 x 1920).
#pragma once

#include "engine/component.h"
#include "platform/draw_list.h"
#include "platform/math.h"

namespace numerate::platform {

class RectTransform : public Component {
public:
    static constexpr float kCanvasWidth = platform::kCanvasWidth;
    static constexpr float kCanvasHeight = platform::kCanvasHeight;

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
