// Sends the software frame to an X11 window through shared memory without waiting for the
// server. SDL's own window-surface upload ends every frame with a round trip to the server
// (XSync), a second sleep and wake-up per frame; here the put asks the server for a
// completion event instead, and the next frame waits only if the server has not yet read
// the memory it is about to draw into (it has, a frame later, almost always).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace numerate::platform::sdl {

class X11Present {
public:
    // For a window on a local X server with the shared-memory extension and a 32-bit
    // true-colour visual; null anywhere else (the caller keeps SDL's upload).
    static std::unique_ptr<X11Present> Create(SDL_Window* window);
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // The frame buffer at the window's size (made again when the size changed), or null when
    // the server refused the memory (the caller falls back to SDL's upload).
    SDL_Surface* Resize(int width, int height);
    // Before drawing into the buffer: waits until the server has read the last frame sent.
    void BeginDrawing();
    // Sends these rectangles of the buffer to the window.
    void Present(const SDL_Rect* rects, int count);

    // How often BeginDrawing had to wait for the server, and how many frames were sent.
    uint64_t waits() const { return waits_; }
    uint64_t presents() const { return presents_; }

private:
    struct State;
    explicit X11Present(std::unique_ptr<State> state);
    void Release();

    std::unique_ptr<State> s_;
    uint64_t waits_ = 0, presents_ = 0;
};

}  // namespace numerate::platform::sdl
