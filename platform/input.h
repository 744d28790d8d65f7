// Input state of one frame: keys that went down, pointer events. The backend fills it at
// the start of every frame; components and the controls read it through engine/input.h.
#pragma once

#include <cstdint>
#include <string>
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
    // When it happened, on the backend's clock (Backend::Now); below 0: at the frame's start.
    double time = -1;
};

struct InputState {
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    std::vector<Key> keysDownOrdered;   // keys that went down this frame, in order
    std::vector<double> keyTimes;       // when each of them went down (PointerEvent::time)
    std::vector<PointerEvent> pointer;  // this frame's pointer events, in order
    bool focusLost = false;             // the window lost the keyboard focus this frame
    std::string text;                   // the text typed this frame (UTF-8), as the system's
                                        // keyboard layout and input method made it
    double frameTime = 0;  // the backend's clock at the frame's start: events without a time

    void PressKey(Key k, double at = -1) {
        keyDown[static_cast<int>(k)] = true;
        keyHeld[static_cast<int>(k)] = true;
        keysDownOrdered.push_back(k);
        keyTimes.push_back(at);
    }
    void ReleaseKey(Key k) { keyHeld[static_cast<int>(k)] = false; }
    void ClearFrame() {
        for (bool& b : keyDown) b = false;
        keysDownOrdered.clear();
        keyTimes.clear();
        pointer.clear();
        focusLost = false;
        text.clear();
    }
    // The time of the i-th key down, or of a pointer event, with the frame's start standing in
    // for an event the backend gave no time.
    double KeyTime(size_t i) const {
        return i < keyTimes.size() && keyTimes[i] >= 0 ? keyTimes[i] : frameTime;
    }
    double EventTime(const PointerEvent& e) const { return e.time >= 0 ? e.time : frameTime; }
};

}  // namespace numerate::platform
