// The frame's way to an X11 window through shared memory.
#include "platform/sdl/x11_present.h"

#include <utility>

#if NUMERATE_HAVE_X11_SHM
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace numerate::platform::sdl {

struct X11Present::State {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool attached = false;
    SDL_Surface* surface = nullptr;
    unsigned long lastPut = 0;  // request number of the last put not known to be read
    unsigned long flushed = 0;  // the next request's number at the last flush
    Uint64 putAt = 0;           // when it was sent, on the performance counter
};

namespace {
bool g_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}
}  // namespace

std::unique_ptr<X11Present> X11Present::Create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto s = std::make_unique<State>();
    s->display = info.info.x11.display;
    s->window = info.info.x11.window;
    // Shared memory only works with a server on this machine.
    const char* name = DisplayString(s->display);
    if (!name || !(name[0] == ':' || std::strncmp(name, "unix:", 5) == 0)) return nullptr;
    if (!XShmQueryExtension(s->display)) return nullptr;
    XWindowAttributes a;
    if (!XGetWindowAttributes(s->display, s->window, &a)) return nullptr;
    // The own pixel loops write XRGB8888: a 24-bit true-colour visual in 32-bit pixels.
    if (a.depth != 24 || !a.visual || a.visual->red_mask != 0xFF0000 ||
        a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
        return nullptr;
    s->visual = a.visual;
    s->depth = a.depth;
    s->gc = XCreateGC(s->display, s->window, 0, nullptr);
    if (!s->gc) return nullptr;
    return std::unique_ptr<X11Present>(new X11Present(std::move(s)));
}

X11Present::X11Present(std::unique_ptr<State> state) : s_(std::move(state)) {}

X11Present::~X11Present() {
    Release();
    if (s_->gc) XFreeGC(s_->display, s_->gc);
}

// The server may still read the old memory: it is let go only after a round trip.
void X11Present::Release() {
    if (s_->surface) SDL_FreeSurface(s_->surface);
    s_->surface = nullptr;
    if (s_->attached) {
        XShmDetach(s_->display, &s_->shm);
        XSync(s_->display, False);
        s_->attached = false;
    }
    if (s_->image) {
        s_->image->data = nullptr;  // the segment is not the image's to free
        XDestroyImage(s_->image);
        s_->image = nullptr;
    }
    if (s_->shm.shmaddr && s_->shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(s_->shm.shmaddr);
    s_->shm = {};
    s_->lastPut = 0;
}

SDL_Surface* X11Present::Resize(int width, int height) {
    if (s_->surface && s_->surface->w == width && s_->surface->h == height) return s_->surface;
    Release();
    if (width <= 0 || height <= 0) return nullptr;
    State& s = *s_;
    s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr,
                              &s.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!s.image || s.image->bits_per_pixel != 32) {
        Release();
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(s.image->bytes_per_line) * s.image->height;
    s.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.shm.shmid < 0) {
        Release();
        return nullptr;
    }
    s.shm.shmaddr = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
    shmctl(s.shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (s.shm.shmaddr == reinterpret_cast<char*>(-1)) {
        s.shm.shmaddr = nullptr;
        Release();
        return nullptr;
    }
    s.image->data = s.shm.shmaddr;
    s.shm.readOnly = False;
    // The server says no to the memory (another machine's server after all) in an error.
    XSync(s.display, False);
    g_attachFailed = false;
    auto* previous = XSetErrorHandler(NoteAttachError);
    const bool sent = XShmAttach(s.display, &s.shm);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    if (!sent || g_attachFailed) {
        Release();
        return nullptr;
    }
    s.attached = true;
    s.surface = SDL_CreateRGBSurfaceWithFormatFrom(s.shm.shmaddr, width, height, 32,
                                                   s.image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    if (!s.surface) Release();
    return s.surface;
}

void X11Present::BeginDrawing() {
    if (!s_->lastPut) return;
    // Known to be read when any answer of the server since came after the put (its requests
    // are done in order); else, a frame period later, it has been read on every server seen
    // (Xvfb does it within a millisecond). Only a frame drawn soon after the last, to answer
    // a key at once, asks the server. Were a stalled server to read the memory later still,
    // that put would show some pixels of this frame a moment early: the next put covers them.
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - s_->putAt) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (static_cast<long>(XLastKnownRequestProcessed(s_->display) - s_->lastPut) < 0 &&
        since < kReadWithin) {
        XSync(s_->display, False);
        ++waits_;
    }
    s_->lastPut = 0;
}

// Without a completion event: the server's answer would wake the loop's wait for the next
// frame a second time every frame.
void X11Present::Present(const SDL_Rect* rects, int count) {
    State& s = *s_;
    if (!s.attached || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        s.lastPut = NextRequest(s.display);
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    }
    XFlush(s.display);
    s.flushed = NextRequest(s.display);
    s.putAt = SDL_GetPerformanceCounter();
    ++presents_;
}

bool X11Present::WaitForServer(double seconds) {
    State& s = *s_;
    if (NextRequest(s.display) != s.flushed) {  // asked for since the last flush (or never sent)
        XFlush(s.display);
        s.flushed = NextRequest(s.display);
    }
    if (XEventsQueued(s.display, QueuedAlready) > 0) return true;
    pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
    // Whole milliseconds, rounded up, as SDL's wait does: a wait cut short would need another.
    const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
    return poll(&connection, 1, ms) != 0;  // an error is a signal: SDL's handler has news
}

}  // namespace numerate::platform::sdl

#else  // no X11 here (the browser build): SDL's upload everywhere

namespace numerate::platform::sdl {
struct X11Present::State {};
std::unique_ptr<X11Present> X11Present::Create(SDL_Window*) {
    return nullptr;
}
X11Present::X11Present(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11Present::~X11Present() = default;
void X11Present::Release() {}
SDL_Surface* X11Present::Resize(int, int) {
    return nullptr;
}
void X11Present::BeginDrawing() {}
void X11Present::Present(const SDL_Rect*, int) {}
bool X11Present::WaitForServer(double) {
    return true;
}
}  // namespace numerate::platform::sdl

#endif
