// The floor of a start under Wine, for bench/wine_first_frame.sh: what any program pays there
// before it does anything of its own. Built for Windows with the game's SDL.
//   wine_floor.exe --return       returns at once (Wine's process start and exit)
//   wine_floor.exe --hold         joins the desktop and waits until killed (keeps the desktop
//                                 process running between runs, as on Windows it always is)
//   wine_floor.exe --frame FILE   opens an SDL window of the game's size, presents one frame
//                                 filled with one colour, writes FILE (empty), closes and returns
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--return") == 0) return 0;
    if (argc > 1 && std::strcmp(argv[1], "--hold") == 0) {
        ::GetDesktopWindow();
        ::Sleep(INFINITE);
        return 0;
    }
    if (argc < 3 || std::strcmp(argv[1], "--frame") != 0) return 2;
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Numerate floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x14, 0x1A, 0x2E));
    SDL_UpdateWindowSurface(window);
    if (std::FILE* f = std::fopen(argv[2], "wb")) std::fclose(f);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
