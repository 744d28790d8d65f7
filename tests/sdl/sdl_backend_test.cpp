// The SDL backend on SDL's offscreen video driver: drawing, text, capture and input mapping.
#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"

using namespace numerate::platform;

namespace {
// Runs the real backend under an Engine without a visible window or sound device. A drawing test
// builds a scene, loads it and calls Step() for each frame, then reads the pixels back or looks at
// the backend's counts of drawn, skipped and partial frames. Window and mouse events are pushed
// onto SDL's queue and take effect in the next Step(). The audio tests at the end use SdlAudio
// directly, without the fixture.
const FontAsset kInter{"Inter", "/usr/share/fonts/opentype/inter/Inter-Regular.otf", nullptr};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Create, since SDL reads the driver names when it starts its subsystems.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend =
            sdl::SdlBackend::Create({540, 960, true, true, false}, &error);  // unpaced: no sleeps
        ASSERT_TRUE(backend) << error;
        engine = std::make_unique<Engine>(*backend);
    }
    void TearDown() override {
        // The engine holds on to the backend it was built with, so it has to go first.
        engine.reset();
        backend.reset();
    }

    // Average colour of a canvas rectangle in the last frame.
    Color Average(Rect r) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadFrame(rgba, w, h));
        double sum[3] = {0, 0, 0};
        int n = 0;
        float k = w / 1080.0f;
        // Canvas y grows upwards from the bottom of 1920 units, frame rows grow downwards, so the
        // rectangle is flipped. In a 540-wide frame k is 0.5, and {240, 1200, 400, 100} becomes
        // rows 310 to 359 and columns 120 to 319.
        for (int y = int((1920 - r.y - r.h) * k); y < int((1920 - r.y) * k); ++y)
            for (int x = int(r.x * k); x < int((r.x + r.w) * k); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++n;
            }
        // The rectangle must cover at least one pixel of the frame, as n is the divisor.
        return {float(sum[0] / n / 255), float(sum[1] / n / 255), float(sum[2] / n / 255)};
    }

    std::unique_ptr<sdl::SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};
}  // namespace

TEST_F(SdlBackendTest, DrawsRectanglesAndTextAndSkipsUnchangedFrames) {
    // Kept outside the scene builder so that the test can change the text between frames.
    TextLabel* label = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0x14, 0x1A, 0x2E);
        GameObject& card = s.CreateObject("card");
        card.rect().Place({0.5f, 0.5f}, {0, 300}, {800, 300});
        Image& img = card.AddComponent<Image>();
        img.color = Color::Rgb8(0x4F, 0x7C, 0xFF);
        img.cornerRadius = 36;
        GameObject& text = s.CreateObject("text");
        text.rect().Place({0.5f, 0.5f}, {0, -200}, {1000, 300});
        label = &text.AddComponent<TextLabel>();
        label->SetFont(&kInter);
        label->SetFontSize(170);
        label->SetText("12+7 = ?");
        GameObject& ring = s.CreateObject("ring");
        ring.rect().Place({0.5f, 0.5f}, {0, -650}, {300, 300});
        Image& r = ring.AddComponent<Image>();
        r.color = Color::Rgb8(0x00, 0xC3, 0x36);
        r.fillMethod = FillMethod::Radial360;
        r.fillAmount = 0.75f;
        r.ringThickness = 24;
    });
    engine->LoadScene(0);
    engine->Step();
    // The card is centred at (540, 1260) and spans 140 to 940 by 1110 to 1410, so this sample lies
    // well inside it, away from the rounded corners.
    Color card = Average({240, 1200, 400, 100});
    // The card's blue is 0xFF, the background's 0x2E, so this channel tells them apart clearly.
    EXPECT_NEAR(card.b, 1.0f, 0.02f);
    // Exactly the label's rectangle: centre (540, 760), size 1000 x 300. The empty sample is
    // background above the card's top at 1410.
    Color text = Average({40, 610, 1000, 300});
    Color empty = Average({40, 1500, 1000, 100});
    EXPECT_GT(text.r, empty.r + 0.02f) << "glyphs lighten the text's rectangle";
    EXPECT_EQ(backend->framesDrawn(), 1);
    engine->Step();
    EXPECT_EQ(backend->framesSkipped(), 1) << "an unchanged frame is not drawn";
    label->SetText("12+7 = 19");
    engine->Step();
    EXPECT_EQ(backend->framesDrawn(), 2);
    // A partial frame counts as drawn too, so both counters go up by one here.
    EXPECT_EQ(backend->framesPartial(), 1) << "only the label that changed is drawn again";
    // The redrawn area must hold the new text and not just a cleared background.
    EXPECT_GT(Average({40, 610, 1000, 300}).r, empty.r + 0.02f);
    // With the variable set to a path, the last frame is saved there to be looked at; the other
    // checks do not depend on it.
    if (const char* out = std::getenv("NUMERATE_SDL_TEST_SHOT")) {
        std::string error;
        EXPECT_TRUE(backend->CapturePng(out, &error)) << error;
    }
}

// Minimised or hidden, the window is not drawn; shown again it is drawn in full. Focus is
// reported as the window gets and loses it.
// Past a frame's budget of new glyphs, a glyph is drawn from a size near its own; a picture
// that then stops changing must not keep it.
TEST_F(SdlBackendTest, AFrameDrawnWithAGlyphAtAStandInSizeIsDrawnAgain) {
    TextLabel* label = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& text = s.CreateObject("text");
        text.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
        label = &text.AddComponent<TextLabel>();
        label->SetFont(&kInter);
        label->SetFontSize(100);
        label->SetText("0123456789");  // more glyphs than a frame makes
    });
    engine->LoadScene(0);
    engine->Step();  // no size near: every glyph is made
    engine->Step();
    // The first frame left nothing to improve, so the second is skipped. This is the baseline for
    // the counts below.
    ASSERT_EQ(backend->framesSkipped(), 1);
    label->SetFontSize(104);  // a size within a quarter of the one made
    engine->Step();
    const int drawn = backend->framesDrawn();
    engine->Step();
    EXPECT_EQ(backend->framesDrawn(), drawn + 1) << "drawn again with the glyphs at their own size";
    EXPECT_EQ(backend->framesSkipped(), 1);
    engine->Step();
    EXPECT_EQ(backend->framesSkipped(), 2) << "then left as it is";
}

TEST_F(SdlBackendTest, AWindowThatCannotBeSeenIsNotDrawn) {
    TextLabel* label = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& text = s.CreateObject("text");
        text.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
        label = &text.AddComponent<TextLabel>();
        label->SetFont(&kInter);
        label->SetFontSize(120);
        label->SetText("1");
    });
    engine->LoadScene(0);
    engine->Step();
    ASSERT_EQ(backend->framesDrawn(), 1);
    // Only the event is queued; the window itself is not touched. What is tested is how the
    // backend follows the events, which must carry this window's id.
    auto send = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(backend->window());
        SDL_PushEvent(&e);
        engine->Step();
    };
    // The rows build on each other and their order matters: RESTORED still expects no focus
    // because FOCUS_LOST came before it, and HIDDEN leaves the focus gained one row earlier.
    struct Case {
        SDL_WindowEventID event;
        bool visible, focused;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false}, {SDL_WINDOWEVENT_MINIMIZED, false, false},
        {SDL_WINDOWEVENT_RESTORED, true, false},   {SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
        {SDL_WINDOWEVENT_HIDDEN, false, true},     {SDL_WINDOWEVENT_SHOWN, true, true},
    };
    int n = 1;
    for (const Case& c : cases) {
        // New text each time gives every frame something to draw. Otherwise a visible window would
        // skip the frame as unchanged and look the same as a hidden one.
        label->SetText(std::to_string(++n));
        const int drawn = backend->framesDrawn();
        send(c.event);
        EXPECT_EQ(backend->WindowVisible(), c.visible) << int(c.event);
        EXPECT_EQ(backend->WindowFocused(), c.focused) << int(c.event);
        // Losing the focus alone does not stop drawing; only visibility decides.
        EXPECT_EQ(backend->framesDrawn(), drawn + (c.visible ? 1 : 0)) << "event " << int(c.event);
    }
    // The count runs over the whole test, so none of the frames after the six events may be
    // partial.
    EXPECT_EQ(backend->framesPartial(), 0) << "a window shown again is drawn in full";
}

// After a resize the canvas fills the new window's height (or width) and sits in its middle:
// the bands at either side are as wide as each other, within a pixel.
TEST_F(SdlBackendTest, AfterAResizeTheCanvasIsCentred) {
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0xFF, 0xFF, 0xFF);
    });
    engine->LoadScene(0);
    engine->Step();
    // A wide window with bands at the sides (the canvas is about 506 of 1230 pixels wide), a tall
    // one with bands above and below (about 1244 of 1400 high), and one almost of the canvas's
    // shape, where only rounding is left.
    for (SDL_Point size : {SDL_Point{1230, 900}, SDL_Point{700, 1400}, SDL_Point{541, 961}}) {
        SDL_SetWindowSize(backend->window(), size.x, size.y);
        engine->Step();
        engine->Step();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(backend->ReadFrame(rgba, w, h));
        ASSERT_EQ(w, size.x);
        ASSERT_EQ(h, size.y);
        int left = -1, right = -1, top = -1, bottom = -1;
        // The canvas is all white, so the first and last bright pixels along the middle row are
        // its left and right edges; the middle column then gives top and bottom. -1 means none was
        // found.
        for (int x = 0; x < w; ++x)
            if (rgba[(size_t(h / 2) * w + x) * 4] > 128) {
                if (left < 0) left = x;
                right = x;
            }
        for (int y = 0; y < h; ++y)
            if (rgba[(size_t(y) * w + w / 2) * 4] > 128) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(left, 0);
        // right is the last bright pixel itself, so the right band is w - 1 - right wide: for
        // edges at 362 and 867 in 1230 pixels, both bands are 362.
        EXPECT_LE(std::abs(left - (w - 1 - right)), 1)
            << size.x << "x" << size.y << ": " << left << " .. " << right;
        EXPECT_LE(std::abs(top - (h - 1 - bottom)), 1)
            << size.x << "x" << size.y << ": " << top << " .. " << bottom;
        EXPECT_TRUE(left == 0 || top == 0) << "the canvas fills the window's width or height";
    }
}

// A view parked beyond the canvas may go on animating: what changes there is not seen, so the
// frame is not drawn, and the loop may wait.
TEST_F(SdlBackendTest, ChangesBeyondTheCanvasDrawNothing) {
    TextLabel* parked = nullptr;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& text = s.CreateObject("parked");
        // The centre lies at 540 - 900 = -360, so the label spans -660 to -60 in canvas units.
        text.rect().Place({0.5f, 0.5f}, {-900, 0}, {600, 300});  // wholly left of the canvas
        parked = &text.AddComponent<TextLabel>();
        parked->SetFont(&kInter);
        parked->SetFontSize(120);
        parked->SetText("1");
    });
    engine->LoadScene(0);
    // At a scale of 1080 / 1920 = 0.5625 the label sits about 34 to 371 pixels left of the canvas,
    // within a band some 656 pixels wide. It is inside the window, so only the canvas's bounds can
    // rule it out.
    SDL_SetWindowSize(backend->window(), 1920, 1080);  // the label lies in the left band
    engine->Step();
    engine->Step();
    // Taken once the resize has been drawn, so that only the text change can add to it.
    const int drawn = backend->framesDrawn();
    parked->SetText("22");
    engine->Step();
    EXPECT_EQ(backend->framesDrawn(), drawn);
    EXPECT_TRUE(backend->LastFrameUnchanged());
}

TEST_F(SdlBackendTest, ClicksInTheWindowReachControlsAtTheirCanvasPosition) {
    int clicks = 0;
    engine->AddScene("Main", [&](Scene& s) {
        GameObject& b = s.CreateObject("button");
        b.rect().Place({0.5f, 0.5f}, {200, -400}, {300, 160});
        b.AddComponent<Image>();
        b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    });
    engine->LoadScene(0);
    engine->Step();
    // The button's centre in canvas units: the middle of the canvas, (540, 960), plus the offset
    // it was placed with.
    SDL_FPoint p = backend->CanvasToWindow({540 + 200, 960 - 400});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(p.x);
    e.button.y = int(p.y);
    e.button.windowID = SDL_GetWindowID(backend->window());
    SDL_PushEvent(&e);
    // The same event with only its type changed, so the release lands where the press did. Both
    // are queued before one Step(), which must still make exactly one click of them.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    engine->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlBackendTest, CapturesThePngOfTheLastFrame) {
    engine->AddScene("Main", [](Scene& s) {
        GameObject& back = s.CreateObject("back");
        back.rect().Stretch();
        back.AddComponent<Image>().color = Color::Rgb8(0x14, 0x1A, 0x2E);
        GameObject& text = s.CreateObject("text");
        text.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
        TextLabel& label = text.AddComponent<TextLabel>();
        label.SetFont(&kInter);
        label.SetFontSize(120);
        label.SetText("12 + 30 = 42");
    });
    engine->LoadScene(0);
    engine->Step();
    std::string path = ::testing::TempDir() + "numerate-capture.png";
    std::string error;
    ASSERT_TRUE(backend->CapturePng(path, &error)) << error;
    // The file holds the frame's pixels exactly, in a fraction of their size.
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(backend->ReadFrame(frame, w, h));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, w);
    EXPECT_EQ(rgba->h, h);
    bool same = rgba->w == w && rgba->h == h;
    for (int y = 0; same && y < h; ++y)
        same = std::memcmp(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                           frame.data() + static_cast<size_t>(y) * w * 4, w * 4) == 0;
    SDL_FreeSurface(rgba);
    EXPECT_TRUE(same) << "the decoded picture differs from the frame";
    EXPECT_LT(std::filesystem::file_size(path), frame.size() / 20);
    EXPECT_FALSE(backend->CapturePng("/nonexistent-dir/x.png", &error));
}

TEST(SdlAudio, EachClipIsResampledOnceAndAgainWhenItChanges) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio audio;
    // 2205 samples at 22050 Hz last a tenth of a second, which is 4410 samples at 44.1 kHz.
    AudioClip clip{"tick", 22050, std::vector<float>(2205, 0.5f)};
    auto first = audio.Prepared(clip);
    EXPECT_EQ(first->size(), 4410u);  // 44.1 kHz out
    EXPECT_EQ(audio.Prepared(clip), first) << "a clip played again shares its samples";
    // The same clip object with other contents, so recognising the clip alone is not enough to
    // reuse the prepared samples.
    clip.samples.assign(1000, -0.25f);
    auto changed = audio.Prepared(clip);
    EXPECT_NE(changed, first);
    EXPECT_FLOAT_EQ(changed->front(), -0.25f);
    // The new samples replace the old entry instead of being kept beside it.
    EXPECT_EQ(audio.preparedCount(), 1u);
}

// An open SDL device keeps its mixing thread waking for every buffer, paused or not: the
// device closes once nothing has played for a while and opens again for the next clip, which
// is mixed by the new device with the listener's volume of the moment. A page keeps its device.
TEST(SdlAudio, TheDeviceClosesWhenQuietAndOpensAgainForTheNextClip) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioClip clip{"tick", 22050, std::vector<float>(11025, 0.5f)};  // half a second
    const double quiet = sdl::SdlAudio::kQuietSeconds;
    struct Step {
        const char* what;
        double at;
        bool play;
        bool open;  // after the step
    };
    const Step desktop[] = {
        {"opened, nothing played yet", 1, false, true},
        {"quiet, not long enough", 1 + quiet - 0.01, false, true},
        {"a clip just in time", 1 + quiet - 0.005, true, true},
        {"the clip's end counts, not its start", 1 + 2 * quiet, false, true},
        {"quiet long enough after the clip's end", 1 + quiet + 0.5 + quiet, false, false},
        {"quieter still", 60, false, false},
        {"the next clip opens it again", 61, true, true},
        {"and it stays open while clips come", 61 + quiet - 0.1, true, true},
        {"until they stop", 61 + 2 * quiet + 0.5, false, false},
    };
    {
        sdl::SdlAudio audio(true);
        ASSERT_TRUE(audio.available());
        for (const Step& s : desktop) {
            SCOPED_TRACE(s.what);
            if (s.play) audio.Play(clip, 1, s.at);
            audio.Update(s.at);
            EXPECT_EQ(audio.deviceOpen(), s.open);
            EXPECT_TRUE(audio.available()) << "a closed device is not a missing one";
            if (s.play) {
                EXPECT_GE(audio.voicesPlaying(), 1u) << "the clip is with the open device";
            }
        }
        EXPECT_EQ(audio.devicesOpened(), 2);
        // The volume set while the device was closed is the one the next device mixes with.
        audio.SetVolume(0.25f);
        audio.Play(clip, 1, 100);
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_EQ(audio.volume(), 0.25f);
        EXPECT_EQ(audio.devicesOpened(), 3);
    }
    // SDL's dummy driver has one device: the one above is closed first.
    sdl::SdlAudio page(false);
    page.Update(0);
    page.Update(1000);
    EXPECT_TRUE(page.deviceOpen());
    EXPECT_EQ(page.devicesOpened(), 1);
}

TEST(SdlAudio, TriesTheSoundServersFirstAndAlsaOnlyWithACard) {
    const std::string dir = ::testing::TempDir();
    // No file, a file that says there are no cards, an empty file, and a listing with one card:
    // only the last may bring in ALSA.
    struct Case {
        const char* cards;  // null: no such file
        bool alsa;
    } cases[] = {
        {nullptr, false},
        {"--- no soundcards ---\n", false},
        {"", false},
        {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at "
         "0xf7f10000 irq 32\n",
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir + "numerate-cards-" + std::to_string(n++);
        // Clears what an earlier run may have left, so that the null case really has no file.
        std::remove(path.c_str());
        if (c.cards) {
            FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_TRUE(f);
            std::fputs(c.cards, f);
            std::fclose(f);
        }
        const std::string order = sdl::SdlAudio::DriverOrder(path);
        // rfind with position 0 can match only at the start, which makes this a prefix test: the
        // sound servers come first in every case.
        EXPECT_EQ(order.rfind("pulseaudio,pipewire", 0), 0u) << order;
        EXPECT_EQ(order.find("alsa") != std::string::npos, c.alsa)
            << (c.cards ? c.cards : "no file");
        std::remove(path.c_str());
    }
}

// The window's icon: an SVG is drawn at one size and handed to the window; a broken one leaves
// the desktop's default and says so, and the window opens all the same.
TEST(SdlWindowIcon, TheSvgBecomesTheWindowsIconAndABrokenOneIsAWarning) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
        "<rect width=\"16\" height=\"16\" fill=\"#3060c0\"/></svg>";
    struct Case {
        std::string icon;
        int size;
        bool warns;
    };
    for (const Case& c :
         {Case{svg, 128, false}, Case{"not a picture", 0, true}, Case{"", 0, false}}) {
        SCOPED_TRACE(c.icon);
        LogCapture log;
        std::string error;
        sdl::SdlOptions options;
        options.hidden = true;
        options.iconSvg = c.icon;
        auto backend = sdl::SdlBackend::Create(options, &error);
        ASSERT_TRUE(backend) << error;
        EXPECT_EQ(backend->iconSize(), c.size);
        bool warned = false;
        for (const LogLine& line : log.lines())
            warned |= line.level == LogLevel::Warning &&
                      line.text.starts_with("The window has no icon: ");
        EXPECT_EQ(warned, c.warns);
    }
}

// A raise request from another thread (the lock's listener) is carried out by the next frame.
TEST_F(SdlBackendTest, ARaiseRequestFromAnotherThreadRaisesTheWindowAtTheNextFrame) {
    std::thread([] { sdl::SdlBackend::RequestRaise(); }).join();
    EXPECT_EQ(backend->raises(), 0);
    engine->Step();
    EXPECT_EQ(backend->raises(), 1);
    engine->Step();
    EXPECT_EQ(backend->raises(), 1);
}

// The sound device opens when the second frame begins, or at a clip played before that, and
// the listener's volume set before it opened is the one it plays with: the first frame never
// waits for the device, and drawing one frame (--screenshot) never opens it. A page that opens
// it itself (audioLater) has it opened by nothing else.
TEST(SdlBackendAudio, TheDeviceOpensAfterTheFirstFrameWithTheVolumeSetBefore) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioClip clip{"tick", 22050, std::vector<float>(220, 0.5f)};
    struct Case {
        const char* what;
        int framesBefore;
        bool playBefore;
        bool later = false;
    };
    for (const Case& c : {Case{"one frame", 1, false}, Case{"two frames", 2, false},
                          Case{"a clip before the first frame", 0, true},
                          Case{"a clip after the first frame", 1, true},
                          Case{"opened by the page only", 3, true, true}}) {
        SCOPED_TRACE(c.what);
        std::string error;
        sdl::SdlOptions options{540, 960, true, true, false};
        options.audioLater = c.later;
        auto backend = sdl::SdlBackend::Create(options, &error);
        ASSERT_TRUE(backend) << error;
        Engine engine(*backend);
        engine.AddScene("Main", [](Scene& s) { s.CreateObject("empty"); });
        engine.LoadScene(0);
        backend->SetListenerVolume(0.25f);
        EXPECT_EQ(backend->audio(), nullptr) << "opened with the window";
        for (int i = 0; i < c.framesBefore; ++i) engine.Step();
        if (c.playBefore) backend->PlayClip(clip, 1);
        const bool open = !c.later && (c.playBefore || c.framesBefore >= 2);
        ASSERT_EQ(backend->audio() != nullptr, open);
        if (c.later) backend->OpenAudio();
        if (open || c.later) {
            ASSERT_NE(backend->audio(), nullptr);
            EXPECT_EQ(backend->audio()->volume(), 0.25f);
        }
    }
}

// Through the backend on its frame clock: the menu's silence closes the device, a button's
// sound opens it again in the same frame, and the sound switch's volume holds throughout.
TEST(SdlBackendAudio, TheDeviceClosesAtASilentViewAndOpensForTheNextSound) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    sdl::SdlOptions options{540, 960, true, true, false};
    options.fixedFrameTime = 1.0 / 60;
    auto backend = sdl::SdlBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    Engine engine(*backend);
    engine.AddScene("Main", [](Scene& s) { s.CreateObject("empty"); });
    engine.LoadScene(0);
    backend->SetListenerVolume(0);  // the sound switched off
    const int quietFrames = static_cast<int>(sdl::SdlAudio::kQuietSeconds * 60);
    for (int i = 0; i < 2; ++i) engine.Step();
    ASSERT_NE(backend->audio(), nullptr);
    ASSERT_TRUE(backend->audio()->deviceOpen());
    for (int i = 0; i < quietFrames + 2; ++i) engine.Step();
    EXPECT_FALSE(backend->audio()->deviceOpen()) << "a silent view keeps no device open";
    backend->SetListenerVolume(1);
    const AudioClip click{"click", 44100, std::vector<float>(441, 0.5f)};
    backend->PlayClip(click, 1);
    EXPECT_TRUE(backend->audio()->deviceOpen());
    EXPECT_EQ(backend->audio()->volume(), 1.0f);
    for (int i = 0; i < quietFrames - 2; ++i) engine.Step();
    EXPECT_TRUE(backend->audio()->deviceOpen()) << "closed before the quiet was long enough";
    for (int i = 0; i < 4; ++i) engine.Step();
    EXPECT_FALSE(backend->audio()->deviceOpen());
}
