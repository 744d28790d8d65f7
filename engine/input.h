// The running engine's input of this frame, read by components and the controls: the keys,
// the pointer events and when the player acted. The backend fills the state (platform/input.h).
#pragma once

#include "platform/input.h"

namespace numerate::platform {

class Input {
public:
    // The key went down in this frame.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static const InputState& state();
    // When the player did what is being handled now, on the backend's clock: while a control
    // answers a click or its key, the time of that press or release; else the time of this
    // frame's last key down; else the frame's start. Answer times are measured from it.
    static double ActionTime();
};

// While it lives, Input::ActionTime is `at`: set around the handling of one event.
class ActionTimeScope {
public:
    explicit ActionTimeScope(double at);
    ~ActionTimeScope();
    ActionTimeScope(const ActionTimeScope&) = delete;
    ActionTimeScope& operator=(const ActionTimeScope&) = delete;

private:
    double previous_ = -1;
};

}  // namespace numerate::platform
