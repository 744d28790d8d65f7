// Sends the software frame to an X11 window through shared memory without waiting for the
// server. SDL's own window-surface upload ends every frame with a round trip to the server
// (XSync), a second sleep and wake-up per frame; here nothing comes back for a put (a
// completion event would wake the loop once more), and a frame drawn within kReadWithin of
// the last put, to answer a key at once, first makes sure the server has read the memory it
// is about to draw into; a frame period later it always has.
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
    // Before drawing into the buffer: waits until the server has read the last frame sent, if
    // that was sent less than kReadWithin ago and nothing the server said since shows it.
    void BeginDrawing();
    static constexpr double kReadWithin = 0.005;  // seconds
    // Sends these rectangles of the buffer to the window.
    void Present(const SDL_Rect* rects, int count);
    // Sleeps until the server sends something or `seconds` passed (or a signal came); true
    // unless the time ran out with nothing read. At once when events read before wait in the
    // client's queue. Whatever the frame asked of the server and did not send goes first.
    bool WaitForServer(double seconds);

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
