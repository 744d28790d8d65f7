// Input state of one frame: keys that went down, pointer events. The backend fills it at
// the start of every frame; components and the controls read it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace numerate::platform {

enum class Key : uint8_t {
    Unknown,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Backspace,
    Escape,
    Enter,
    Space,
    Tab,
    BackTab /* Shift+Tab */,
    F11,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Count
};

enum class PointerPhase : uint8_t { Down, Move, Up, Wheel, Cancel };

// A pointer event in canvas coordinates (y-up, reference canvas units).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;  // mouse 0; touches 1 and up
    Vec2 position;
    Vec2 wheel;  // wheel steps, for Wheel events
};

struct InputState {
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    std::vector<Key> keysDownOrdered;   // keys that went down this frame, in order
    std::vector<PointerEvent> pointer;  // this frame's pointer events, in order
    bool focusLost = false;             // the window lost the keyboard focus this frame

    void PressKey(Key k) {
        keyDown[static_cast<int>(k)] = true;
        keyHeld[static_cast<int>(k)] = true;
        keysDownOrdered.push_back(k);
    }
    void ReleaseKey(Key k) { keyHeld[static_cast<int>(k)] = false; }
    void ClearFrame() {
        for (bool& b : keyDown) b = false;
        keysDownOrdered.clear();
        pointer.clear();
        focusLost = false;
    }
};

class Input {
public:
    // The key went down in this frame.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static const InputState& state();
};

}  // namespace numerate::platform
