// A small scene on the headless backend for the interface components: the test builds the
// objects it needs, then steps the headless clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"

namespace numerate::testing {

class UiScene : public ::testing::Test {
protected:
    UiScene() : engine(backend), drive(engine, backend) { platform::Log::SetEcho(false); }
    // Builds the scene, loads it and runs its first frame (the start-up steps and one update).
    void Build(std::function<void(platform::Scene&)> build) {
        engine.AddScene("Main", std::move(build));
        engine.LoadScene(0);
        drive.Frames(1);
    }
    platform::Scene& scene() { return *engine.scene(); }

    platform::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine;
    platform::HeadlessDriver drive;
};

}  // namespace numerate::testing
