// The frame's draw list: what the backend must draw, in order, in canvas coordinates
// (1080 x 1920, y-up). Rectangles carry their colour, corners and fill; text items point at
// the label's current layout, which stays valid until the next layout of that label.
#pragma once

#include <vector>

#include "platform/image.h"
#include "platform/math.h"
#include "platform/rect_transform.h"

namespace numerate::platform {

class LabelBase;
class GameObject;
struct TextInfo;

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
    Transform2D transform;             // Text: local to canvas
    float alpha = 1;                   // Text: multiplies the vertex colours
};

struct DrawList {
    std::vector<DrawItem> items;
    void Clear() { items.clear(); }
};

}  // namespace numerate::platform
