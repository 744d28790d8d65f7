// Static input accessors over the running engine.
#include "engine/input.h"

#include "engine/engine.h"

namespace numerate::platform {

// Gives static access to the current engine's input and to the time of the action being handled.
// Without an engine, reads fall back to a default state that outlives the call.
const InputState& Input::state() {
    static const InputState none;
    Engine* e = Engine::Current();
    return e ? e->input() : none;
}
double Input::ActionTime() {
    Engine* e = Engine::Current();
    // A negative time means no scope is open.
    if (e && e->actionTime() >= 0) return e->actionTime();
    const InputState& s = state();
    return s.keysDownOrdered.empty() ? s.frameTime : s.KeyTime(s.keysDownOrdered.size() - 1);
}
ActionTimeScope::ActionTimeScope(double at) {
    if (Engine* e = Engine::Current()) {
        // Keeping the outer time lets scopes nest: the destructor puts it back.
        previous_ = e->actionTime();
        e->SetActionTime(at);
    }
}
ActionTimeScope::~ActionTimeScope() {
    if (Engine* e = Engine::Current()) e->SetActionTime(previous_);
}

bool Input::GetKeyDown(Key key) {
    return state().keyDown[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return state().keyHeld[static_cast<int>(key)];
}

}  // namespace numerate::platform
