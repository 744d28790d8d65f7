// What a frame redraws: the pixel hash and bounds of a text item are remembered while its
// label's layout, vertices and placement stay as they were, so a label at rest is not walked
// glyph by glyph each frame. Through the real scene (the main menu's waving title and
// drifting expression, every main-menu view opened and left, a timed game answered), every
// remembered hash and bounds must match the ones worked out afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/main_scene.h"

using namespace numerate;

namespace {

class Damage : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Log::SetEcho(false);
        char pattern[] = "/tmp/numerate-damage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        platform::SetPersistentDataPath(dir);
        platform::Prefs::Reload();
        platform::sdl::SdlOptions options;
        options.hidden = true;
        options.pace = false;
        options.fixedFrameTime = 1.0 / 60;
        options.checkTextFacts = true;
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
    platform::Selectable* Control(std::string_view path) {
        const size_t slash = path.find('/');
        for (const auto& each : engine->scene()->objects())
            if (!each->parent() && each->name() == path.substr(0, slash))
                if (platform::GameObject* o = each->FindChild(path.substr(slash + 1)))
                    return o->GetComponent<platform::Selectable>();
        return nullptr;
    }
    void Click(std::string_view path) {
        platform::Selectable* control = Control(path);
        ASSERT_TRUE(control) << path;
        ASSERT_TRUE(platform::Canvas::Click(*control)) << path;
    }

    std::string dir;
    std::unique_ptr<platform::sdl::SdlBackend> sdl;
    std::unique_ptr<platform::Engine> engine;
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
