// Drives an engine on the headless backend the way a player would: frames of the manual
// clock, clicks at the centre of an object's rectangle, key presses.
#pragma once

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "platform/headless/headless_backend.h"

namespace numerate::platform {

class HeadlessDriver {
public:
    HeadlessDriver(Engine& engine, HeadlessBackend& backend) : engine_(engine), backend_(backend) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step();
    }
    // Runs whole frames of the backend's frame duration until `seconds` have passed.
    void Seconds(float seconds) {
        Frames(static_cast<int>(std::ceil(seconds / backend_.frameDelta - 1e-4f)));
    }
    // Presses and releases the pointer at the centre of the object's rectangle in one frame.
    void Click(const GameObject& object) {
        Rect r = object.rect().CanvasRect();
        backend_.QueueClick({r.x + r.w / 2, r.y + r.h / 2});
        engine_.Step();
    }
    void Key(Key key) {
        backend_.QueueKey(key);
        engine_.Step();
    }
    // Types the text in one frame.
    void Type(const std::string& text) {
        backend_.QueueText(text);
        engine_.Step();
    }

private:
    Engine& engine_;
    HeadlessBackend& backend_;
};

}  // namespace numerate::platform
