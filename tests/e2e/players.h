// Two ways to play the real scene from one script: on the headless backend (clicks and keys
// queued on it) and on the SDL backend (SDL mouse and key events pushed into its queue).
// Both start from a fresh data directory, with one seed and one frame length, so one script
// plays the same game on both; each keeps a snapshot of the draw list at named checkpoints,
// the SDL one also the frame on screen.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/input.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/e2e/frame_check.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {

struct Checkpoint {
    std::string name;
    DrawShot shot;
    Frame frame;  // SDL only
};

class Player {
public:
    virtual ~Player();
    // Presses and releases the pointer at the centre of the object, in one frame.
    virtual void Click(std::string_view path) = 0;
    // Presses and releases a key, in one frame.
    virtual void Key(platform::Key key) = 0;
    void Frames(int n);
    // The object at a '/'-separated path from a root object; null when there is none.
    platform::GameObject* Find(std::string_view path);
    void Mark(const std::string& name);
    platform::Engine& engine() { return *engine_; }

    std::map<std::string, Checkpoint> checkpoints;

protected:
    Player() = default;
    // Points the game at a fresh data directory, makes the engine and loads the scene.
    void Start(platform::Backend& backend, uint64_t seed);
    virtual void Capture(Checkpoint&) {}
    // Every player tears its engine down before its data directory goes.
    void Finish();

    TempDir dataDir_;
    std::unique_ptr<platform::Engine> engine_;
};

class HeadlessPlayer : public Player {
public:
    // Lays text out with `fonts` (the SDL backend's), so both runs place every glyph alike.
    HeadlessPlayer(platform::FontMetrics* fonts, uint64_t seed);
    ~HeadlessPlayer() override;
    void Click(std::string_view path) override;
    void Key(platform::Key key) override;
    platform::HeadlessBackend backend;
};

class SdlPlayer : public Player {
public:
    SdlPlayer(platform::sdl::SdlBackend& backend, uint64_t seed);
    ~SdlPlayer() override;
    void Click(std::string_view path) override;
    void Key(platform::Key key) override;

protected:
    void Capture(Checkpoint& c) override;

private:
    platform::sdl::SdlBackend& sdl_;
};

}  // namespace numerate::testing
