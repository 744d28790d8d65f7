// The frame's draw list: what the backend must draw, in order, in canvas coordinates
// (1080 x 1920, y-up). Rectangles carry their colour, corners and fill; text items point at
// the label's current layout, which stays valid until the next layout of that label.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace numerate::platform {

// The engine's objects the items come from: the backend only compares their addresses.
class LabelBase;
class GameObject;
struct TextInfo;

// The reference canvas the items are laid out in.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

// How much of a rectangle is filled (a progress bar, the mark outline's ring).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A 2D transform made of a per-axis scale and an offset: world = offset + scale * local.
struct Transform2D {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Transform2D Then(const Transform2D& inner) const {  // this ∘ inner
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
};

struct DrawItem {
    enum class Kind : uint8_t { Rect, Text, PushClip, PopClip, Line };
    Kind kind = Kind::Rect;
    const GameObject* object = nullptr;
    Rect rect;                // Rect: the rectangle; PushClip: the clip rectangle (canvas);
                              // Line: the bounds of the stroke
    Color color;              // Rect, Line: colour with the groups' alpha applied
    Vec2 from, to;            // Line: its ends (canvas), drawn with round caps
    float lineWidth = 0;      // Line: canvas units, after scale
    float cornerRadius = 0;   // canvas units, after scale
    float ringThickness = 0;  // > 0: only a ring of this width
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillClockwise = true;
    const LabelBase* label = nullptr;  // Text
    const TextInfo* text = nullptr;    // Text: vertices in the label's local coordinates
    uint64_t textVersion = 0;          // Text: moves whenever the label's vertices change
    Transform2D transform;             // Text: local to canvas
    float alpha = 1;                   // Text: multiplies the vertex colours
};

struct DrawList {
    std::vector<DrawItem> items;
    void Clear() { items.clear(); }
};

}  // namespace numerate::platform
