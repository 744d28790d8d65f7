// A fixture that runs the real main scene on the SDL backend (offscreen, unpaced, on a fixed
// frame clock, so a run repeats exactly), with a fresh data directory and preferences. Tests
// press the scene's own controls by object path ("Canvas/Views/MenuMain/Learn").
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "tests/support/temp_dir.h"

namespace numerate::testing {

class SdlSceneFixture : public ::testing::Test {
protected:
    // With `checkTextFacts`, the backend checks every remembered text hash and bounds.
    explicit SdlSceneFixture(bool checkTextFacts = false) : checkTextFacts_(checkTextFacts) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Log::SetEcho(false);
        platform::SetPersistentDataPath(dir.path());
        platform::Prefs::Reload();
        platform::sdl::SdlOptions options;
        options.hidden = true;
        options.pace = false;
        options.fixedFrameTime = 1.0 / 60;
        options.checkTextFacts = checkTextFacts_;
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
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // The control at a '/'-separated path of names from a root; null when there is none.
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

    TempDir dir;  // removed after everything else
    std::unique_ptr<platform::sdl::SdlBackend> sdl;
    std::unique_ptr<platform::Engine> engine;

private:
    bool checkTextFacts_;
};

}  // namespace numerate::testing
