// The X11 window's own upload on a private Xvfb: what the server shows is what was drawn,
// after full frames, frames drawn in part and a resize, and a frame waits for the server only
// when the server is not known to have read the last one.
#include "platform/sdl/x11_present.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "platform/sdl/sdl_backend.h"

// Last: Xlib's macros (None, Bool) would otherwise meet the names of the test framework.
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

extern char** environ;

using namespace numerate::platform;

namespace {

// Xvfb on the first free display, which it reports on a pipe.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid_ = 0;
            close(fds[0]);
            return;
        }
        char buffer[16] = {};
        size_t got = 0;
        while (got < sizeof buffer - 1) {
            const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            if (buffer[got - 1] == '\n') break;
        }
        close(fds[0]);
        if (got > 0 && buffer[0] >= '0' && buffer[0] <= '9')
            display_ = ":" + std::to_string(std::atoi(buffer));
    }
    ~PrivateXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

class X11PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (server_.display().empty()) GTEST_SKIP() << "no Xvfb to run an X server";
        setenv("DISPLAY", server_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend =
            sdl::SdlBackend::Create({540, 960, false, true, false}, &error);  // shown, unpaced
        ASSERT_TRUE(backend) << error;
        engine = std::make_unique<Engine>(*backend);
        ASSERT_TRUE(backend->x11Present()) << "a local Xvfb takes shared memory";
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(backend->window(), &info));
        display = info.info.x11.display;
        window = info.info.x11.window;
    }
    // The first frames, until the window's own events (shown, exposed, focus) are in.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            XSync(display, False);
            engine->Step();
        }
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
    }
    // Whether the window on the server shows the frame last drawn, pixel for pixel.
    ::testing::AssertionResult ServerShowsTheFrame() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!backend->ReadFrame(rgba, w, h)) return ::testing::AssertionFailure() << "no frame";
        XSync(display, False);
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image) return ::testing::AssertionFailure() << "no image of the window";
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const uint8_t* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                if (((p >> 16) & 0xFF) != q[0] || ((p >> 8) & 0xFF) != q[1] || (p & 0xFF) != q[2]) {
                    if (wrong++ == 0) firstX = x, firstY = y;
                }
            }
        XDestroyImage(image);
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << wrong << " pixels differ, the first at " << firstX << "," << firstY;
    }

    PrivateXServer server_;
    std::unique_ptr<sdl::SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Display* display = nullptr;
    Window window = 0;
};

}  // namespace

TEST_F(X11PresentTest, TheServerShowsEveryFrameAsDrawn) {
    GameObject* square = nullptr;
    Image* face = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0x14, 0x1A, 0x2E);
        square = &s.CreateObject("square");
        square->rect().Place({0, 0}, {100, 100}, {200, 200});
        face = &square->AddComponent<Image>();
        face->color = Color::Rgb8(0x4F, 0x7C, 0xFF);
        face->cornerRadius = 30;
    });
    engine->LoadScene(0);
    engine->Step();
    EXPECT_TRUE(ServerShowsTheFrame()) << "the first frame, drawn in full";
    Settle();
    const int partial = backend->framesPartial();
    for (int i = 0; i < 5; ++i) {  // moved, and in another colour, frame after frame
        square->rect().Place({0, 0}, {137.0f + 37 * i, 153.0f + 53 * i}, {200, 200});
        face->color = Color::Rgb8(0x4F, static_cast<uint8_t>(0x90 + 20 * i), 0xFF);
        engine->Step();
        EXPECT_TRUE(ServerShowsTheFrame()) << "frame " << i;
    }
    EXPECT_EQ(backend->framesPartial(), partial + 5) << "drawn only where they changed";
    // A new size: a new buffer of that size, drawn in full.
    SDL_SetWindowSize(backend->window(), 600, 900);
    for (int i = 0; i < 3; ++i) {
        XSync(display, False);
        engine->Step();
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(backend->window(), &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_TRUE(ServerShowsTheFrame()) << "after the resize";
}

TEST_F(X11PresentTest, AFrameWaitsOnlyForAServerNotKnownToHaveReadTheLastOne) {
    GameObject* square = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0x14, 0x1A, 0x2E);
        square = &s.CreateObject("square");
        square->rect().Place({0, 0}, {100, 100}, {100, 100});
        square->AddComponent<Image>().color = Color::Rgb8(0xFF, 0xC0, 0x00);
    });
    engine->LoadScene(0);
    Settle();
    const uint64_t presents = backend->x11Present()->presents();
    const uint64_t waits = backend->x11Present()->waits();
    for (int i = 0; i < 10; ++i) {
        // The server's answer to this sync comes after the last put: it is known read.
        XSync(display, False);
        square->rect().Place({0, 0}, {110.0f + 10 * i, 100}, {100, 100});
        engine->Step();
    }
    EXPECT_EQ(backend->x11Present()->presents(), presents + 10);
    EXPECT_EQ(backend->x11Present()->waits(), waits);
    EXPECT_TRUE(ServerShowsTheFrame());
    // Frames back to back, as one answering a key comes right after the last: each asks the
    // server first, as nothing it said shows the last put read yet.
    for (int i = 0; i < 5; ++i) {
        square->rect().Place({0, 0}, {300.0f + 10 * i, 100}, {100, 100});
        engine->Step();
    }
    EXPECT_GE(backend->x11Present()->waits(), waits + 4);
    XSync(display, False);
    EXPECT_TRUE(ServerShowsTheFrame()) << "after frames back to back";
}

// The window's icon reaches the window manager as _NET_WM_ICON, where task switchers that do
// not match the desktop entry read it.
// The loop's wait between frames sleeps on the server's connection: news from the server ends
// it whether Xlib has read it already (an event in the client's queue: the connection itself
// is quiet) or not, and a wait with nothing to come runs out. Were the wait to miss the news,
// it would sleep its whole time and say it ran out.
TEST_F(X11PresentTest, TheWaitBetweenFramesEndsForWhatTheServerSent) {
    engine->AddScene("Main", [](Scene& s) { s.CreateObject("empty"); });
    engine->LoadScene(0);
    Settle();
    auto present = sdl::X11Present::Create(backend->window());
    ASSERT_TRUE(present);
    Display* other = XOpenDisplay(server_.display().c_str());
    ASSERT_TRUE(other);
    auto send = [&] {  // another client's message to the window, through the server
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(other, "NUMERATE_TEST", False);
        e.xclient.format = 32;
        XSendEvent(other, window, False, NoEventMask, &e);
        XSync(other, False);
    };
    struct Case {
        const char* what;
        bool readAlready;  // Xlib took it off the connection before the wait
    };
    for (const Case c : {Case{"on the connection", false}, Case{"in Xlib's queue", true}}) {
        SCOPED_TRACE(c.what);
        send();
        if (c.readAlready) {
            XSync(display, False);
            ASSERT_GT(XEventsQueued(display, QueuedAlready), 0);
        }
        EXPECT_TRUE(present->WaitForServer(60));
        engine->Step();  // SDL takes the message (and passes over it)
        XSync(display, False);
        engine->Step();
    }
    XCloseDisplay(other);
    // Nothing more comes: a wait of no time runs out at once.
    for (int i = 0; i < 10 && present->WaitForServer(0); ++i) engine->Step();
    EXPECT_FALSE(present->WaitForServer(0));
}

// A paced loop waiting for its next frame (here a minute away, as when nothing moves) is woken
// by a key the moment the server sends it, whether Xlib has read it already or not, and the
// next frame has the key. Missed, the wait would sleep its whole minute.
TEST_F(X11PresentTest, AKeyEndsTheWaitForTheNextFrameAtOnce) {
    engine.reset();
    backend.reset();
    std::string error;
    backend = sdl::SdlBackend::Create({540, 960, false, true, true}, &error);  // shown, paced
    ASSERT_TRUE(backend) << error;
    ASSERT_TRUE(backend->x11Present());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(backend->window(), &info));
    display = info.info.x11.display;
    window = info.info.x11.window;
    InputState input;
    for (int i = 0; i < 3; ++i) {  // the window's own events (shown, exposed, focus) taken
        XSync(display, False);
        input = {};
        backend->BeginFrame(input);
    }
    Display* other = XOpenDisplay(server_.display().c_str());
    ASSERT_TRUE(other);
    struct Case {
        const char* what;
        bool readAlready;  // Xlib took it off the connection before the wait
    };
    for (const Case c : {Case{"on the connection", false}, Case{"in Xlib's queue", true}}) {
        SCOPED_TRACE(c.what);
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = other;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(other);
        e.xkey.same_screen = True;
        e.xkey.keycode = XKeysymToKeycode(other, XK_Down);
        XSendEvent(other, window, True, KeyPressMask, &e);
        e.xkey.type = KeyRelease;
        XSendEvent(other, window, True, KeyReleaseMask, &e);
        XSync(other, False);
        if (c.readAlready) XSync(display, False);
        backend->SetIdle(60);
        const double before = backend->Now();
        backend->EndFrame(60);
        EXPECT_LT(backend->Now() - before, 30) << "the wait ran its whole time";
        input = {};
        backend->BeginFrame(input);
        EXPECT_TRUE(input.keyDown[static_cast<int>(Key::Down)]);
    }
    XCloseDisplay(other);
}

TEST(X11WindowIcon, TheIconIsTheWindowsNetWmIcon) {
    PrivateXServer server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb to run an X server";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlOptions options;
    options.iconSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
        "<rect width=\"16\" height=\"16\" fill=\"#3060c0\"/></svg>";
    std::string error;
    auto backend = sdl::SdlBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(backend->window(), &info));
    Display* display = info.info.x11.display;
    XSync(display, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window,
                                 XInternAtom(display, "_NET_WM_ICON", False), 0, 3, False,
                                 AnyPropertyType, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
    ASSERT_EQ(count, 3u);
    const unsigned long* words = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(words[0], 128u);                                               // width
    EXPECT_EQ(words[1], 128u);                                               // height
    EXPECT_EQ(words[2] & 0xFFFFFFFFu, 0xFF3060C0u) << std::hex << words[2];  // ARGB
    XFree(data);
}
