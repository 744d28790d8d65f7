// The column and row layout: items follow each other with the gap inside the padding, an
// inserted item moves the ones after it, flexible items share what the fixed ones leave,
// and narrower items sit where the alignment puts them.
#include "scene/layout.h"

#include <gtest/gtest.h>

#include "scene/widgets.h"

namespace {

using numerate::platform::Vec2;
using numerate::scene::Align;
using numerate::scene::In;
using numerate::scene::LayoutColumn;
using numerate::scene::LayoutItem;
using numerate::scene::LayoutRow;
using numerate::scene::Repeat;
using numerate::scene::Slot;
using numerate::scene::StackDef;

// Top and bottom edges of a column's slots, counted down from the container's top edge.
std::vector<std::pair<float, float>> Edges(const std::vector<Slot>& slots, float height) {
    std::vector<std::pair<float, float>> out;
    for (const Slot& s : slots)
        out.push_back(
            {height / 2 - (s.centre.y + s.size.y / 2), height / 2 - (s.centre.y - s.size.y / 2)});
    return out;
}

TEST(Layout, AColumnStacksItsItemsFromTheTopInsideThePaddingWithTheGapBetween) {
    const StackDef def{.size = {1000, 1000},
                       .gap = 10,
                       .padding = {.left = 20, .bottom = 5, .right = 40, .top = 100}};
    const auto slots =
        LayoutColumn(def, {{.extent = 70}, {.extent = 200}, {.extent = 50, .cross = 300}});
    using E = std::pair<float, float>;
    EXPECT_EQ(Edges(slots, 1000), (std::vector<E>{{100, 170}, {180, 380}, {390, 440}}));
    // Full-width items fill the inner width; the centre shifts with unequal side paddings.
    EXPECT_EQ(slots[0].size, (Vec2{940, 70}));
    EXPECT_FLOAT_EQ(slots[0].centre.x, -10);
    EXPECT_EQ(slots[2].size.x, 300);
}

TEST(Layout, InsertingAnItemMovesTheItemsAfterItAndNoneBefore) {
    const StackDef def{.size = {600, 1200}, .gap = 40};
    const auto before = LayoutColumn(def, {{.extent = 100}, {.extent = 100}, {.extent = 100}});
    const auto after =
        LayoutColumn(def, {{.extent = 100}, {.extent = 60}, {.extent = 100}, {.extent = 100}});
    EXPECT_EQ(after[0].centre, before[0].centre);
    EXPECT_FLOAT_EQ(after[2].centre.y, before[1].centre.y - 100);
    EXPECT_FLOAT_EQ(after[3].centre.y, before[2].centre.y - 100);
}

TEST(Layout, FlexibleItemsShareWhatIsLeftByWeightAndKeepTheirLeastExtent) {
    const StackDef def{.size = {1000, 100}, .gap = 20, .padding = {.left = 30, .right = 30}};
    // 940 inner less 2 gaps and 300 of least extents: 600 left, split 1:3 over 0 and 100.
    const auto slots = LayoutRow(def, {{.extent = 200}, {.flex = 1}, {.extent = 100, .flex = 3}});
    EXPECT_FLOAT_EQ(slots[1].size.x, 150);
    EXPECT_FLOAT_EQ(slots[2].size.x, 550);
    // The row fills the inner width exactly: the last right edge is on the padding.
    EXPECT_FLOAT_EQ(slots[2].centre.x + slots[2].size.x / 2, 500 - 30);
    // Equal flexible items: the two-button row of a dialog.
    const auto pair =
        LayoutRow({.size = {960, 140}, .gap = 40, .padding = {.left = 40, .right = 40}},
                  Repeat(2, {.flex = 1}));
    EXPECT_EQ(pair[0].size, (Vec2{420, 140}));
    EXPECT_EQ(pair[0].centre, (Vec2{-230, 0}));
    EXPECT_EQ(pair[1].centre, (Vec2{230, 0}));
}

TEST(Layout, JustifyAndAlignPlaceItemsThatDoNotFill) {
    struct Case {
        Align justify;
        Align align;
        Vec2 centre;  // of a 100 x 50 item in a 400 x 300 column
    };
    const Case cases[] = {
        {Align::Start, Align::Start, {-150, 125}},
        {Align::Center, Align::Center, {0, 0}},
        {Align::End, Align::End, {150, -125}},
    };
    for (const Case& c : cases) {
        const auto slots =
            LayoutColumn({.size = {400, 300}, .justify = c.justify, .align = c.align},
                         {{.extent = 50, .cross = 100}});
        EXPECT_EQ(slots[0].centre, c.centre) << static_cast<int>(c.justify);
        // Rows read the other way round: Start is the left and the top.
        const auto row = LayoutRow({.size = {300, 400}, .justify = c.justify, .align = c.align},
                                   {{.extent = 50, .cross = 100}});
        EXPECT_EQ(row[0].centre, (Vec2{-c.centre.y, -c.centre.x})) << static_cast<int>(c.justify);
    }
}

TEST(Layout, ItemsThatOverflowRunPastTheEndRatherThanShrink) {
    const auto slots =
        LayoutColumn({.size = {100, 100}, .gap = 10}, {{.extent = 80, .flex = 1}, {.extent = 80}});
    EXPECT_EQ(slots[0].size.y, 80);
    EXPECT_FLOAT_EQ(slots[1].centre.y, 50 - 90 - 40);
}

TEST(Layout, ASlotGivesTheSameRectangleUnderEveryAnchor) {
    const Slot slot{{30, -400}, {200, 100}, {1080, 1920}};
    for (Vec2 anchor : {Vec2{0.5f, 1}, Vec2{0.5f, 0}, Vec2{0, 0.5f}, Vec2{1, 1}}) {
        const auto box = In(slot, anchor);
        const Vec2 anchorPoint{(anchor.x - 0.5f) * 1080, (anchor.y - 0.5f) * 1920};
        EXPECT_EQ((Vec2{anchorPoint.x + box.position.x, anchorPoint.y + box.position.y}),
                  slot.centre);
        EXPECT_EQ(box.size, slot.size);
    }
}

TEST(Layout, ANestedColumnLandsInTheOuterSlotsParent) {
    const StackDef outer{.size = {1080, 1920}, .gap = 40, .padding = {.top = 220}};
    const auto sections =
        LayoutColumn(outer, {{.extent = 290, .cross = 960}, {.extent = 220, .cross = 960}});
    const auto rows = numerate::scene::Within(
        sections[1],
        LayoutColumn({.size = sections[1].size, .gap = 10}, {{.extent = 70}, {.extent = 140}}));
    // The second section starts 220 + 290 + 40 down; its caption fills its top 70.
    EXPECT_EQ(rows[0].centre, (Vec2{0, 960 - 550 - 35}));
    EXPECT_EQ(rows[1].centre, (Vec2{0, 960 - 630 - 70}));
    EXPECT_EQ(rows[1].size, (Vec2{960, 140}));
    EXPECT_EQ(rows[1].parentSize, (Vec2{1080, 1920}));
}

}  // namespace
