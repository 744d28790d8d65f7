// Images: flat, optionally rounded rectangles with a colour and a fill amount
// (horizontal, vertical or radial, as the mark outline's ring uses).
#pragma once

#include "engine/component.h"
#include "platform/draw_list.h"
#include "platform/math.h"

namespace numerate::platform {

class Image : public Component {
public:
    ~Image() override;

    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;    // 0..1 of the fill shown
    bool fillClockwise = true;  // radial: from the top, clockwise
    float cornerRadius = 0;     // canvas units
    float ringThickness = 0;    // > 0: draws only a ring of this width (outlines)
    bool raycastTarget = true;  // takes pointer presses
    // Multiplied into the colour by a button or toggle that uses this image as its face.
    Color tint{1, 1, 1, 1};

    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

}  // namespace numerate::platform
