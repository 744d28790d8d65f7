// The real-scene fixture.
#include "tests/support/scene_fixture.h"

#include "platform/app_paths.h"
#include "platform/prefs.h"
#include "scene/main_scene.h"
#include "scene/views.h"

namespace numerate::testing {

// Only registers the scene, so a test can still write a save file before StartScene. drive
// dereferences engine, which therefore has to be initialised first.
SceneFixture::SceneFixture()
    : engine(std::make_unique<platform::Engine>(backend)), drive(*engine, backend) {
    platform::Log::SetEcho(false);
    platform::SetPersistentDataPath(dataDir.path());
    platform::Prefs::Reload();
    scene::ForgetPlayerChoice();
    engine->AddScene(scene::kMainSceneName, scene::BuildMainScene);
}

SceneFixture::~SceneFixture() {
    // The engine goes first, while the paths it may still use are in place. Paths and prefs
    // outlive the fixture, so they are reset for the next test.
    engine.reset();
    platform::SetPlayerDataPath("");
    platform::SetPersistentDataPath("");
    platform::Prefs::Reload();
}

void SceneFixture::StartScene() {
    engine->SetSceneSeed(seed);
    engine->LoadScene(0);
    drive.Frames(1);
}

// Allows half a unit on each side: against a right edge of 100, 100.5 passes and 100.6 fails.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void SceneFixture::ExpectApart(const std::vector<std::string>& paths, const platform::Rect& outer) {
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(Inside(R(paths[i]), outer)) << paths[i];
        // Starting at i + 1 checks each pair once and no rectangle against itself.
        for (size_t j = i + 1; j < paths.size(); ++j)
            EXPECT_FALSE(Overlap(R(paths[i]), R(paths[j]))) << paths[i] << " / " << paths[j];
    }
}

// The first part must name an object without a parent; FindChild resolves the rest, so
// "Canvas/Views/Game" looks for "Views/Game" below "Canvas".
platform::GameObject& SceneFixture::Object(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    platform::GameObject* o = nullptr;
    for (const auto& obj : scene().objects())
        if (!obj->parent() && obj->name() == root) {
            o = obj.get();
            break;
        }
    if (o && slash != std::string_view::npos) o = o->FindChild(path.substr(slash + 1));
    if (!o) {
        ADD_FAILURE() << "no object at " << path;
        // A missing object fails the test without stopping it; the static dummy keeps the returned
        // reference valid.
        static platform::Scene dummyScene("dummy", -1, 1);
        static platform::GameObject& dummy = dummyScene.CreateObject("missing");
        return dummy;
    }
    return *o;
}

}  // namespace numerate::testing
