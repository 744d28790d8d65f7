// Column and row layout for the view builders: a list of items placed one after another
// along an axis, with a gap between them and padding inside the container, so that inserting
// an item moves the items after it. Items are fixed (their own extent) or flexible (a share
// of what the fixed items and gaps leave). Pure arithmetic: nothing here touches the scene.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/math.h"

namespace numerate::scene {

using platform::Vec2;

enum class Align { Start, Center, End };

// Inner margins of a container, in canvas units.
struct Padding {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// One item of a column or row.
struct LayoutItem {
    float extent = 0;  // along the axis; a flexible item's least extent
    float flex = 0;    // > 0: takes this share of the space left over
    float cross = 0;   // across the axis; 0 fills the container's inner width (height for rows)
};

// Where an item landed: its centre relative to the container's centre and its size.
// `Position(anchor)` gives the anchored position for RectTransform::Place under that anchor.
struct Slot {
    Vec2 centre{0, 0};
    Vec2 size{0, 0};
    Vec2 parentSize{0, 0};

    Vec2 Position(Vec2 anchor) const {
        return {centre.x - (anchor.x - 0.5f) * parentSize.x,
                centre.y - (anchor.y - 0.5f) * parentSize.y};
    }
};

struct StackDef {
    Vec2 size{0, 0};  // the container's size
    float gap = 0;    // between neighbouring items
    Padding padding{};
    Align justify = Align::Start;  // where the items sit along the axis when none flexes
    Align align = Align::Center;   // where a narrower item sits across the axis
};

// A column runs from the top down (y-up canvas: later items have smaller y).
std::vector<Slot> LayoutColumn(const StackDef& def, const std::vector<LayoutItem>& items);
// A row runs from the left to the right.
std::vector<Slot> LayoutRow(const StackDef& def, const std::vector<LayoutItem>& items);

// Slots laid out inside `outer` (relative to its own centre and size), moved into the
// parent of `outer`: nested columns and rows place their items in one parent.
std::vector<Slot> Within(const Slot& outer, std::vector<Slot> inner);

// `count` equal items of `extent` spread over the row or column.
std::vector<LayoutItem> Repeat(int count, LayoutItem item);

}  // namespace numerate::scene
