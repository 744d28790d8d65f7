// Glyphs made ahead: the labels of views not shown yet get their glyphs made a few a frame
// while the main menu runs, so the first frame of a view opened later makes only a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/label.h"
#include "platform/sdl/glyph_atlas.h"
#include "tests/sdl/sdl_scene_fixture.h"

using namespace numerate;

namespace {

class GlyphsAhead : public numerate::testing::SdlSceneFixture {
protected:
    // Labels of the scene, shown or not, whose glyphs are not made ahead yet.
    int LabelsLeft() {
        int left = 0;
        for (platform::Component* c : engine->scene()->components())
            if (auto* label = dynamic_cast<platform::LabelBase*>(c);
                label && !label->text().empty() && !label->glyphsAhead())
                ++left;
        return left;
    }
};

TEST_F(GlyphsAhead, AfterTheMainMenuRanAWhileAViewsFirstFrameMakesAtMostAFewGlyphs) {
    ASSERT_GT(LabelsLeft(), 100) << "the scene starts with its labels' glyphs not made";
    Frames(60 * 10);  // ten seconds at the main menu
    EXPECT_EQ(LabelsLeft(), 0);

    const std::string back = "Canvas/Chrome/TopBar/BackSlot/Back";
    for (std::string view : {"TimedGame", "Learn", "Multitable", "Statistics"}) {
        SCOPED_TRACE(view);
        const uint64_t before = sdl->glyphsMadeForDrawing();
        Click("Canvas/Views/MenuMain/" + view);
        engine->Step();
        // Its opening scale animation starts far below the size at rest: a frame may make
        // the glyphs of a few such sizes, never those of a whole view.
        EXPECT_LE(sdl->glyphsMadeForDrawing() - before,
                  uint64_t(platform::sdl::GlyphAtlas::kMovingGlyphsPerFrame))
            << "the view's first frame";
        Frames(60);
        Click(back);
        Frames(60);
    }
}

// A view that closes shrinks to half its size, and past it for a moment: the glyphs of its
// size at rest are then too large to be drawn from, and before its glyphs at half its size
// were made ahead too, every glyph of its labels was made in the frames below half (16 in one
// frame for the languages' list). Now no frame of a closing view makes more than the scale
// animations' few.
TEST_F(GlyphsAhead, AClosingViewFindsTheGlyphsOfItsHalfSizeMade) {
    Frames(60 * 10);
    ASSERT_EQ(engine->glyphsAheadScales().size(), 2u) << "the menus ask for their closing scale";
    int notBoth = 0;
    for (platform::Component* c : engine->scene()->components())
        if (auto* label = dynamic_cast<platform::LabelBase*>(c);
            label && !label->text().empty() && label->glyphsAheadPasses() != 2)
            ++notBoth;
    EXPECT_EQ(notBoth, 0) << "every label's glyphs made at both scales";

    const std::string back = "Canvas/Chrome/TopBar/BackSlot/Back";
    for (std::string view : {"Canvas/Views/MenuMain/TimedGame", "Canvas/Views/MenuMain/Learn",
                             "Canvas/Views/MenuMain/Multitable", "Canvas/Views/MenuMain/Statistics",
                             "Canvas/Chrome/Footer/Languages"}) {
        SCOPED_TRACE(view);
        Click(view);
        Frames(60);
        Click(back);
        uint64_t most = 0;
        for (int i = 0; i < 30; ++i) {
            const uint64_t before = sdl->glyphsMadeForDrawing();
            engine->Step();
            most = std::max(most, sdl->glyphsMadeForDrawing() - before);
        }
        // The closing view's scale animation and the opening main menu's, a few new sizes
        // each (without the half sizes made: 4 to 16).
        EXPECT_LE(most, uint64_t(2 * platform::sdl::GlyphAtlas::kMovingGlyphsPerFrame));
    }
}

}  // namespace
