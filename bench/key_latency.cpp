// numerate_bench_key_latency: how long a key takes from the X server to the screen, measured
// from outside the program, for `bench/desktop.sh`.
//
//   numerate_bench_key_latency WINDOW [PRESSES [KEY_A KEY_B]]
//
// WINDOW is an X window id (as `xdotool search` prints it) of a program that answers two
// keys (by default Down and Up, keysym names) by changing something on screen and back: a
// focus ring moving between two controls. The tool puts the pointer in the window's corner
// (without a window manager the focus follows it), learns which pixels the keys change, then
// presses the keys in turn, PRESSES times (100 unless told), each a random 150 to 350 ms after
// the last, so the presses land at every phase of the program's frames.
//
// Each press is injected with XTest; the time is taken just before the request is flushed,
// and from then the window's changed region is read back with XShmGetImage, back to back,
// until the pixels show the new state. The figure is the time to the end of the first read
// that saw it, so it is late by at most one read (the reads are printed, about 0.1 ms for the
// region of a focus ring on Xvfb) and never early: what a program has drawn but not yet sent
// to the server is not seen.
//
// Pixels that change on their own (animations) are left out: a pixel counts only if it held
// still through every look in both states while learning. Prints one line per press
// ("press N MS") and a summary; exits 1 when it could not measure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SleepFor(double seconds) {
    timespec t{static_cast<time_t>(seconds),
               static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    nanosleep(&t, nullptr);
}

// A shared-memory image of one rectangle of the window.
struct Grab {
    Display* display = nullptr;
    Window window = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    int x = 0, y = 0;

    bool Make(Display* d, Window w, const XWindowAttributes& a, int x0, int y0, int width,
              int height) {
        Free();
        display = d;
        window = w;
        x = x0;
        y = y0;
        image = XShmCreateImage(d, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &shm,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image) return false;
        shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
        if (shm.shmid < 0) return false;
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        if (!XShmAttach(d, &shm)) return false;
        XSync(d, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        return true;
    }
    bool Read() { return XShmGetImage(display, window, image, x, y, AllPlanes) != 0; }
    uint32_t Pixel(int px, int py) const {
        return *reinterpret_cast<const uint32_t*>(image->data + py * image->bytes_per_line +
                                                  px * 4) &
               0xFFFFFFu;
    }
    void Free() {
        if (!image) return;
        XShmDetach(display, &shm);
        XSync(display, False);
        shmdt(shm.shmaddr);
        XDestroyImage(image);
        image = nullptr;
    }
};

struct KeyPixel {
    int x, y;         // in the grab
    uint32_t value0;  // in state 0 (after KEY_B) and state 1 (after KEY_A)
    uint32_t value1;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WINDOW [PRESSES [KEY_A KEY_B]]\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int presses = argc > 2 ? std::atoi(argv[2]) : 100;
    const char* nameA = argc > 4 ? argv[3] : "Down";
    const char* nameB = argc > 4 ? argv[4] : "Up";
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "key_latency: no display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor) || !XShmQueryExtension(d)) {
        std::fprintf(stderr, "key_latency: the server lacks XTest or MIT-SHM\n");
        return 1;
    }
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a) || a.depth != 24) {
        std::fprintf(stderr, "key_latency: window 0x%lx not found or not 24-bit\n", window);
        return 1;
    }
    const KeyCode keyA = XKeysymToKeycode(d, XStringToKeysym(nameA));
    const KeyCode keyB = XKeysymToKeycode(d, XStringToKeysym(nameB));
    if (!keyA || !keyB) {
        std::fprintf(stderr, "key_latency: unknown keys %s, %s\n", nameA, nameB);
        return 1;
    }
    // The pointer in the window's top left corner: the focus follows it, and nothing there
    // reacts to a pointer resting on it.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, a.root, 2, 2, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, -1, rootX, rootY, 0);
    XSync(d, False);
    SleepFor(0.2);

    auto press = [&](KeyCode key) {
        XTestFakeKeyEvent(d, key, True, 0);
        XFlush(d);
    };
    auto release = [&](KeyCode key) {
        XTestFakeKeyEvent(d, key, False, 0);
        XFlush(d);
    };
    auto tap = [&](KeyCode key) {
        press(key);
        SleepFor(0.03);
        release(key);
    };

    // Learning: looks at the whole window in each state; a pixel that differs between the
    // states and held still through every look of both is the keys' own.
    Grab whole;
    if (!whole.Make(d, window, a, 0, 0, a.width, a.height)) {
        std::fprintf(stderr, "key_latency: no shared-memory image\n");
        return 1;
    }
    const size_t n = static_cast<size_t>(a.width) * a.height;
    std::vector<uint32_t> first[2];
    std::vector<uint8_t> still[2];
    for (int s = 0; s < 2; ++s) {
        first[s].assign(n, 0);
        still[s].assign(n, 1);
    }
    tap(keyA);  // the first key may only show the ring
    SleepFor(0.4);
    constexpr int kCycles = 3, kLooks = 12;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (int s = 0; s < 2; ++s) {
            tap(s == 0 ? keyB : keyA);
            SleepFor(0.4);
            for (int look = 0; look < kLooks; ++look) {
                if (!whole.Read()) return 1;
                for (int y = 0; y < a.height; ++y)
                    for (int x = 0; x < a.width; ++x) {
                        const size_t i = static_cast<size_t>(y) * a.width + x;
                        const uint32_t v = whole.Pixel(x, y);
                        if (cycle == 0 && look == 0)
                            first[s][i] = v;
                        else if (v != first[s][i])
                            still[s][i] = 0;
                    }
                SleepFor(0.023);  // looks spread over a few frames of any animation
            }
        }
    }
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    std::vector<KeyPixel> keys;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = static_cast<size_t>(y) * a.width + x;
            if (!still[0][i] || !still[1][i] || first[0][i] == first[1][i]) continue;
            keys.push_back({x, y, first[0][i], first[1][i]});
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    whole.Free();
    if (keys.size() < 16) {
        std::fprintf(stderr, "key_latency: the keys change only %zu steady pixels\n", keys.size());
        return 1;
    }
    Grab region;
    if (!region.Make(d, window, a, x0, y0, x1 - x0 + 1, y1 - y0 + 1)) return 1;
    for (KeyPixel& k : keys) {
        k.x -= x0;
        k.y -= y0;
    }
    // The new state is seen when a good part of the keys' pixels left the old one (an
    // animation passing over a few of them is not taken for it).
    const size_t enough = std::max<size_t>(8, keys.size() / 4);
    std::printf("learned %zu pixels in %d x %d at %d,%d\n", keys.size(), x1 - x0 + 1, y1 - y0 + 1,
                x0, y0);

    // State 0 now (the last tap was KEY_A: state 1).
    int state = 1;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> gap(0.15, 0.35);
    std::vector<double> ms, reads;
    int missed = 0;
    for (int p = 0; p < presses; ++p) {
        SleepFor(gap(random));
        const KeyCode key = state == 1 ? keyB : keyA;
        const double t0 = Now();
        press(key);
        bool seen = false;
        double t1 = t0;
        while (t1 - t0 < 0.5) {
            const double before = Now();
            if (!region.Read()) return 1;
            t1 = Now();
            reads.push_back(t1 - before);
            size_t left = 0;
            for (const KeyPixel& k : keys)
                if (region.Pixel(k.x, k.y) != (state == 0 ? k.value0 : k.value1)) ++left;
            if (left >= enough) {
                seen = true;
                break;
            }
        }
        release(key);
        if (seen) {
            ms.push_back((t1 - t0) * 1000);
            std::printf("press %d %.3f\n", p, (t1 - t0) * 1000);
        } else {
            ++missed;
            std::printf("press %d missed\n", p);
        }
        state = 1 - state;
        // Back in step if a press was missed: wait for the state to settle either way.
        if (!seen) SleepFor(0.3);
    }
    region.Free();
    std::printf(
        "summary presses %zu missed %d median %.2f p90 %.2f p99 %.2f max %.2f (ms); "
        "a read %.3f ms median, %.3f max\n",
        ms.size(), missed, Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99),
        Percentile(ms, 1.0), Percentile(reads, 0.5) * 1000, Percentile(reads, 1.0) * 1000);
    XCloseDisplay(d);
    return ms.empty() ? 1 : 0;
}
