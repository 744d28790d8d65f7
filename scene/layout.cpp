// Column and row layout: fixed items take their extent, flexible ones share what is left.
#include "scene/layout.h"

namespace numerate::scene {

namespace {

struct Axis {
    std::vector<float> extents;  // along the axis, flexible items grown
    float offset = 0;            // from the inner start to the first item
};

Axis Distribute(float inner, float gap, Align justify, const std::vector<LayoutItem>& items) {
    Axis axis;
    float used = 0;
    float flex = 0;
    for (const LayoutItem& item : items) {
        used += item.extent;
        flex += item.flex > 0 ? item.flex : 0;
    }
    if (!items.empty()) used += gap * static_cast<float>(items.size() - 1);
    const float left = inner - used;
    for (const LayoutItem& item : items)
        axis.extents.push_back(
            item.extent + (flex > 0 && item.flex > 0 && left > 0 ? left * item.flex / flex : 0));
    if (flex <= 0 || left <= 0) {
        if (justify == Align::Center) axis.offset = left / 2;
        if (justify == Align::End) axis.offset = left;
    }
    return axis;
}

// The centre of an item of `extent` across an axis from `low` to `high` (paddings applied).
float Across(Align align, float low, float high, float extent) {
    switch (align) {
        case Align::Start:
            return low + extent / 2;
        case Align::End:
            return high - extent / 2;
        case Align::Center:
            break;
    }
    return (low + high) / 2;
}

}  // namespace

std::vector<Slot> LayoutColumn(const StackDef& def, const std::vector<LayoutItem>& items) {
    const Padding& p = def.padding;
    const Axis axis = Distribute(def.size.y - p.top - p.bottom, def.gap, def.justify, items);
    const float innerWidth = def.size.x - p.left - p.right;
    std::vector<Slot> slots;
    float cursor = def.size.y / 2 - p.top - axis.offset;
    for (size_t i = 0; i < items.size(); ++i) {
        const float extent = axis.extents[i];
        const float width = items[i].cross > 0 ? items[i].cross : innerWidth;
        // Across a column, Start is the left edge.
        const float x =
            Across(def.align, -def.size.x / 2 + p.left, def.size.x / 2 - p.right, width);
        slots.push_back({{x, cursor - extent / 2}, {width, extent}, def.size});
        cursor -= extent + def.gap;
    }
    return slots;
}

std::vector<Slot> LayoutRow(const StackDef& def, const std::vector<LayoutItem>& items) {
    const Padding& p = def.padding;
    const Axis axis = Distribute(def.size.x - p.left - p.right, def.gap, def.justify, items);
    const float innerHeight = def.size.y - p.top - p.bottom;
    std::vector<Slot> slots;
    float cursor = -def.size.x / 2 + p.left + axis.offset;
    for (size_t i = 0; i < items.size(); ++i) {
        const float extent = axis.extents[i];
        const float height = items[i].cross > 0 ? items[i].cross : innerHeight;
        // Across a row, Start is the top edge, as text reads.
        const float y =
            -Across(def.align, -def.size.y / 2 + p.top, def.size.y / 2 - p.bottom, height);
        slots.push_back({{cursor + extent / 2, y}, {extent, height}, def.size});
        cursor += extent + def.gap;
    }
    return slots;
}

std::vector<Slot> Within(const Slot& outer, std::vector<Slot> inner) {
    for (Slot& slot : inner) {
        slot.centre = {outer.centre.x + slot.centre.x, outer.centre.y + slot.centre.y};
        slot.parentSize = outer.parentSize;
    }
    return inner;
}

std::vector<LayoutItem> Repeat(int count, LayoutItem item) {
    return std::vector<LayoutItem>(static_cast<size_t>(count > 0 ? count : 0), item);
}

}  // namespace numerate::scene
