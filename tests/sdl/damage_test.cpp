// What a frame redraws: the pixel hash and bounds of a text item are remembered while its
// label's layout, vertices and placement stay as they were, so a label at rest is not walked
// glyph by glyph each frame. Through the real scene (the main menu's waving title and
// drifting expression, every main-menu view opened and left, a timed game answered), every
// remembered hash and bounds must match the ones worked out afresh.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/selectable.h"
#include "tests/sdl/sdl_scene_fixture.h"

using namespace numerate;

namespace {

class Damage : public numerate::testing::SdlSceneFixture {
protected:
    Damage() : SdlSceneFixture(/*checkTextFacts=*/true) {}
};

TEST_F(Damage, ARememberedTextHashIsAlwaysTheOneWorkedOutAfresh) {
    Frames(60 * 8);  // the title waves and changes colour, expressions type and scale
    EXPECT_GT(sdl->textFactsReused(), 0u) << "labels at rest keep their hash";
    EXPECT_EQ(sdl->textFactsStale(), 0u) << "at the main menu";

    const std::string back = "Canvas/Chrome/TopBar/BackSlot/Back";
    for (std::string view : {"TimedGame", "Learn", "Multitable", "Statistics", "Progress"}) {
        SCOPED_TRACE(view);
        Click("Canvas/Views/MenuMain/" + view);
        Frames(90);
        Click(back);
        Frames(60);
        EXPECT_EQ(sdl->textFactsStale(), 0u);
    }

    // A timed game: problems come and go, the score punches, the time bar drains.
    Click("Canvas/Views/MenuMain/TimedGame");
    Frames(60);
    Click("Canvas/Views/MenuGame/Start");
    Frames(60);
    // Whatever the problem shows, an answer of its keypad or its first button.
    for (int answer = 0; answer < 8; ++answer) {
        for (std::string key : {"DigInput/Key4", "DigInput/Key2", "Answers/Answer0/Label"})
            if (platform::Selectable* control = Control("Canvas/Views/Game/" + key))
                platform::Canvas::Click(*control);
        Frames(30);
    }
    EXPECT_EQ(sdl->textFactsStale(), 0u) << "in a timed game";
}

}  // namespace
