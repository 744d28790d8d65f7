// Strokes: straight line segments of one colour and width with round ends, in the object's
// own coordinates (origin at its pivot), for charts. Each segment is one quad of the draw
// list; where two meet, their round ends make a round join.
#pragma once

#include <utility>
#include <vector>

#include "engine/component.h"
#include "platform/math.h"

namespace numerate::platform {

class Stroke : public Component {
public:
    Color color;
    float width = 6;  // canvas units, before scale
    std::vector<std::pair<Vec2, Vec2>> segments;
};

}  // namespace numerate::platform
