// Glyphs made ahead: the labels of views not shown yet get their glyphs made a few a frame
// while the main menu runs, so the first frame of a view opened later makes only a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/main_scene.h"

using namespace numerate;

namespace {

class GlyphsAhead : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Log::SetEcho(false);
        char pattern[] = "/tmp/numerate-glyphs-ahead-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        platform::SetPersistentDataPath(dir);
        platform::Prefs::Reload();
        platform::sdl::SdlOptions options;
        options.hidden = true;
        options.pace = false;
        options.fixedFrameTime = 1.0 / 60;
        std::string error;
        sdl = platform::sdl::SdlBackend::Create(options, &error);
        ASSERT_TRUE(sdl) << error;
        engine = std::make_unique<platform::Engine>(*sdl);
        engine->SetSceneSeed(4242);
        engine->AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine->LoadScene(0);
    }
    void TearDown() override {
        engine.reset();
        sdl.reset();
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    void Click(std::string_view path) {
        platform::GameObject* o = nullptr;
        const size_t slash = path.find('/');
        for (const auto& each : engine->scene()->objects())
            if (!each->parent() && each->name() == path.substr(0, slash))
                o = each->FindChild(path.substr(slash + 1));
        platform::Selectable* control = o ? o->GetComponent<platform::Selectable>() : nullptr;
        ASSERT_TRUE(control) << path;
        ASSERT_TRUE(platform::Canvas::Click(*control)) << path;
    }
    // Labels of the scene, shown or not, whose glyphs are not made ahead yet.
    int LabelsLeft() {
        int left = 0;
        for (platform::Component* c : engine->scene()->components())
            if (auto* label = dynamic_cast<platform::LabelBase*>(c);
                label && !label->text().empty() && !label->glyphsAhead())
                ++left;
        return left;
    }

    std::string dir;
    std::unique_ptr<platform::sdl::SdlBackend> sdl;
    std::unique_ptr<platform::Engine> engine;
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
