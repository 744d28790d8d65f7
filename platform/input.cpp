// Static input accessors over the running engine.
#include "platform/input.h"

#include "platform/engine.h"

namespace numerate::platform {

const InputState& Input::state() {
    static const InputState none;
    Engine* e = Engine::Current();
    return e ? e->input() : none;
}
bool Input::GetKeyDown(Key key) {
    return state().keyDown[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return state().keyHeld[static_cast<int>(key)];
}

}  // namespace numerate::platform
