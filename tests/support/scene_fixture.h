// A fixture that runs the real scene on the headless backend, with a fresh data directory
// and preferences, a pinned random seed and a captured log. Tests press the scene's own
// controls by object path ("Canvas/Views/MenuGame/Start") and step the headless clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_driver.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {

// Rectangle relations of layout checks.
bool Inside(const platform::Rect& inner, const platform::Rect& outer);  // within half a unit
bool Overlap(const platform::Rect& a, const platform::Rect& b);

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    // Builds and loads the main scene, then runs one frame (the start-up steps).
    void StartScene();
    // The object at a '/'-separated path of names from a root ("Canvas/Views/Game"); fails
    // the test when it is missing.
    platform::GameObject& Object(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << "no such component on " << path;
        return *c;
    }
    // The object's rectangle on the canvas.
    platform::Rect R(std::string_view path) { return Object(path).rect().CanvasRect(); }
    // Each object's rectangle lies inside `outer` (within half a unit) and no two overlap.
    void ExpectApart(const std::vector<std::string>& paths, const platform::Rect& outer);
    void ExpectApart(const std::vector<std::string>& paths, std::string_view within) {
        ExpectApart(paths, R(within));
    }
    // Clicks the centre of the object through the pointer path, in one frame.
    void Click(std::string_view path) { drive.Click(Object(path)); }
    void Frames(int n) { drive.Frames(n); }
    void Seconds(float s) { drive.Seconds(s); }
    platform::Scene& scene() { return *engine->scene(); }

    TempDir dataDir;
    platform::LogCapture log;
    platform::HeadlessBackend backend;
    std::unique_ptr<platform::Engine> engine;
    platform::HeadlessDriver drive;
    uint64_t seed = 12345;
};

}  // namespace numerate::testing
