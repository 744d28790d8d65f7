// numerate_bench_idle_floor: the least an SDL window on the software framebuffer costs at 60
// frames a second, for `bench/desktop.sh` to measure beside the game under the same X server.
//
//   numerate_bench_idle_floor empty    events pumped and the frame paced, nothing drawn after
//                                      the first frame
//   numerate_bench_idle_floor upload   the same, and a 168 x 168 square (28 224 pixels, about
//                                      what the main menu's changes cover) filled and sent to
//                                      the display every frame with SDL's upload (which waits
//                                      for the server's answer)
//   numerate_bench_idle_floor shm      the square sent as the game sends its frames on a local
//                                      X server: through shared memory, without that wait
//
// Its loop is the game's without the scene: SDL_PumpEvents and the queue, one sleep until the
// next frame is due on the high-resolution counter, then the upload.
//
// In every mode it answers the Down and Up arrows as a menu moves its focus ring, for the key
// latency benchmark: a 120 x 40 bar under the square turns light on Down and dark on Up, drawn
// and sent in the next frame due (the classic loop, which takes input once a frame).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/sdl/x11_present.h"

using numerate::platform::sdl::X11Present;

int main(int argc, char** argv) {
    const bool shm = argc > 1 && std::strcmp(argv[1], "shm") == 0;
    const bool upload = shm || (argc > 1 && std::strcmp(argv[1], "upload") == 0);
    if (argc > 1 && !upload && std::strcmp(argv[1], "empty") != 0) {
        std::fprintf(stderr, "usage: %s [empty|upload|shm]\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Numerate idle floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                         960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    std::unique_ptr<X11Present> present = shm && window ? X11Present::Create(window) : nullptr;
    if (shm && !present) {
        std::fprintf(stderr, "%s: no shared-memory X11 window here\n", argv[0]);
        return 1;
    }
    auto frameBuffer = [&]() -> SDL_Surface* {
        if (!present) return SDL_GetWindowSurface(window);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return present->Resize(w, h);
    };
    SDL_Surface* surface = window ? frameBuffer() : nullptr;
    if (!surface) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    auto send = [&](const SDL_Rect* rects, int count) {
        if (present)
            present->Present(rects, count);
        else
            SDL_UpdateWindowSurfaceRects(window, rects, count);
    };
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x1A, 0x21, 0x3D));
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    send(&whole, 1);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double due = now();
    int marker = 0;  // 1: light (Down), 2: dark (Up); 0: not drawn yet
    for (unsigned frame = 0;; ++frame) {
        SDL_PumpEvents();
        SDL_Event e;
        int pressed = 0;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (e.type == SDL_QUIT) return 0;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                surface = frameBuffer();
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_DOWN) pressed = 1;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_UP) pressed = 2;
        }
        if (pressed && pressed != marker && surface) {
            marker = pressed;
            SDL_Rect bar{210, 600, 120, 40};
            const Uint8 v = marker == 1 ? 0xE0 : 0x20;
            if (present) present->BeginDrawing();
            SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, v, v, v));
            send(&bar, 1);
        }
        if (upload && surface) {
            SDL_Rect square{186, 120, 168, 168};
            const Uint8 v = (frame & 1) ? 0x40 : 0x30;
            if (present) present->BeginDrawing();
            SDL_FillRect(surface, &square, SDL_MapRGB(surface->format, v, v, v));
            send(&square, 1);
        }
        due += 1.0 / 60;
        const double left = due - now();
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        else if (left < -1.0 / 60)
            due = now();  // fell behind: a fresh schedule
    }
}
