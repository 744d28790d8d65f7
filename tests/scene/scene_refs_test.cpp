// The builders' shared panel slots: one per view, and a view past the enumeration is refused
// rather than written past the array.
#include "scene/scene_refs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/enum_names.h"

namespace {

using numerate::core::View;

TEST(SceneRefs, EveryNamedViewHasAPanelSlotAndNoOtherValueDoes) {
    numerate::scene::SceneRefs refs;
    for (const auto& entry : numerate::platform::EnumNames<View>::table)
        EXPECT_EQ(refs.panel(entry.value), nullptr);
    EXPECT_EQ(refs.panels.size(), std::size(numerate::platform::EnumNames<View>::table));
    EXPECT_THROW(refs.panel(static_cast<View>(refs.panels.size())), std::out_of_range);
    EXPECT_THROW(refs.panel(static_cast<View>(-1)), std::out_of_range);
}

}  // namespace
