// The desktop backend on SDL2: a resizable portrait window with the reference canvas scaled
// to fit and letterboxed, drawing with SDL_RenderGeometry into a frame texture (kept for
// screen capture), SDL_ttf glyphs, SDL audio, mouse, touch and keyboard, the URL opener and
// frame pacing without busy waiting. A frame whose draw list did not change is not drawn; a
// window that cannot be seen is not drawn at all, and one without focus runs at 5 frames a
// second. The wait between frames ends at a key, a click or a touch, which is answered by a
// frame at once; the frames after it keep their schedule.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_pacer.h"
#include "platform/input.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_font_metrics.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/x11_present.h"

namespace numerate::platform::sdl {

struct SdlOptions {
    int width = 540;  // window size in screen points
    int height = 960;
    bool hidden = false;   // no visible window (tests)
    bool software = true;  // the software renderer on the window's framebuffer
    bool pace = true;      // false: EndFrame returns at once (tests step frames at full speed)
    // > 0: a manual clock that advances by this much at every frame's start instead of the
    // real one, so a run repeats exactly (tests compare it with a headless run of the scene).
    double fixedFrameTime = 0;
    // Tests: every text item's remembered hash and bounds are checked against fresh ones.
    bool checkTextFacts = false;
    std::string title = "Numerate";
    // The window's icon as SVG text (the task switcher shows it); empty: the desktop's default.
    std::string_view iconSvg = {};
    // The sound device is opened by OpenAudio() only, not when the second frame begins or at
    // the first clip (a browser page opens it after its first frame; the browser holds the
    // sound until the player's first touch or key anyway). Until then sounds are dropped.
    bool audioLater = false;
};

class SdlBackend : public Backend {
public:
    // Null, with the reason in `error`, when no window can be opened (no display).
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string* error);
    ~SdlBackend() override;

    double Now() override;
    void BeginFrame(InputState& input) override;
    void Render(const DrawList& list) override;
    void EndFrame(int targetFrameRate) override;
    bool RendersGlyphsAhead() const override { return renderer_ && visible_; }
    bool PrepareText(const TextInfo& text, float scale) override {
        return renderer_ ? renderer_->PrepareText(text, scale) : true;
    }
    bool QuitRequested() const override { return quit_; }
    bool WindowVisible() const override { return visible_; }
    bool WindowFocused() const override { return focused_; }
    bool LastFrameUnchanged() const override { return lastUnchanged_; }
    double PresentedAt() const override { return presentedAt_; }
    void SetIdle(double seconds) override { idle_ = seconds; }
    // The frame rate while the window has no focus or cannot be seen (a drill pauses then;
    // what still moves is the menus' decoration, and any event wakes the loop at once).
    static constexpr int kBackgroundFrameRate = 5;
    // The sound device is opened when the second frame begins, or at the first clip played
    // before that: its opening (tens of milliseconds on some systems) does not hold back the
    // first frame, and a program that draws one frame and leaves never opens it.
    void PlayClip(const AudioClip& clip, float volume) override;
    void SetListenerVolume(float volume) override;
    // Opens the sound device if it is not open (see SdlOptions::audioLater).
    void OpenAudio();
    const SdlAudio* audio() const { return audio_.get(); }  // null until opened
    // Draws once, out of sight, each way a frame draws (see the definition); for a page
    // that has to wait for something before its first frame.
    void WarmUp();
    bool CapturePng(const std::string& path, std::string* error) override;
    // The last frame drew a glyph at a stand-in size (the atlas's budget was spent): a
    // picture taken now would show it; the next frames draw it at its own size.
    bool LastFrameHadStandIns() const { return standInsShown_; }
    bool OpenUrl(const std::string& url) override;
    FontMetrics* fontMetrics() override { return &fonts_; }

    // The last drawn frame as RGBA rows, top row first.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // Canvas point -> window point (for injected pointer events in tests).
    SDL_FPoint CanvasToWindow(Vec2 canvas) const;
    SDL_Window* window() const { return window_; }
    // The side in pixels of the icon given to the window; 0 when it has none.
    int iconSize() const { return iconSize_; }
    // Asks the window to come to the front (restored if minimised) at the next frame; safe
    // from any thread, and after the backend is gone.
    static void RequestRaise();
    // The raise requests the frames have carried out.
    int raises() const { return raises_; }
    int framesDrawn() const { return framesDrawn_; }
    // True when frames are drawn by the CPU into the window's surface (no GPU renderer).
    bool drawsInSoftware() const { return software_; }
    uint64_t glyphsMadeForDrawing() const {
        return renderer_ ? renderer_->atlas().madeForDrawing() : 0;
    }
    size_t glyphMaskBytes() const { return renderer_ ? renderer_->atlas().maskBytes() : 0; }
    // With checkTextFacts: text items whose remembered hash or bounds were used, and those
    // of them that no longer matched what the label draws.
    uint64_t textFactsReused() const { return textFactsReused_; }
    uint64_t textFactsStale() const { return textFactsStale_; }
    int framesSkipped() const { return framesSkipped_; }
    int framesPartial() const { return framesPartial_; }  // drawn only where something changed
    std::string rendererName() const;
    // The X11 window's own shared-memory upload, where it is used (else SDL's).
    const X11Present* x11Present() const { return present_.get(); }

private:
    SdlBackend() = default;
    bool Init(const SdlOptions& options, std::string* error);
    void UpdateTargetSize();
    Vec2 WindowToCanvas(float x, float y) const;
    void HandleKey(const SDL_KeyboardEvent& e, InputState& input);
    void CreateRenderer();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleEvent(const SDL_Event& e, InputState& input);
    double RealNow() const;
    // An event's own time (SDL's milliseconds) on the clock of Now, never later than now.
    double EventTime(Uint32 timestamp) const;
    // Waits up to `seconds` for an event; what came is queued in woken_.
    enum class Woken { RanOut, Events, Nothing };
    Woken WaitForEvent(double seconds);
    // SDL reads the display's events.
    void Pump();
    void ClearForFullFrame(const DrawList& list);
    void RenderFrame(const DrawList& list);
    struct ItemState {
        const void* object;
        int kind;
        uint64_t hash;
    };
    // What changed since the last drawn frame, in target pixels; false: redraw everything.
    bool Damage(const DrawList& list, std::vector<SDL_Rect>& out);
    // A text item's pixel hash and bounds, worked out again only when the label's layout or
    // vertices (its geometry version, unique over every label's life), its placement or the
    // canvas's pixels changed: a label at rest is not walked glyph by glyph every frame.
    struct TextFacts {
        uint64_t version = 0;
        Transform2D transform;
        Rect rect;
        float alpha = 0, scale = 0;
        SDL_FPoint origin{};
        uint64_t hash = 0;
        Rect bounds;
    };
    const TextFacts& FactsOf(const DrawItem& item);
    std::unordered_map<const LabelBase*, TextFacts> textFacts_;
    bool checkTextFacts_ = false;
    uint64_t textFactsReused_ = 0, textFactsStale_ = 0;

    SDL_Window* window_ = nullptr;
    int iconSize_ = 0;
    int raises_ = 0;
    void SetIcon(std::string_view svg);
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // accelerated: the last frame, drawn at the window's pixel size
    SDL_Surface* surface_ = nullptr;  // software: the window's own surface holds the last frame
    bool software_ = true;
    FontFaces faces_;  // shared by the layout's metrics and the glyph atlas; outlives both
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<X11Present> present_;  // software path on X11: the frame's way out
    SdlFontMetrics fonts_{&faces_};
    std::unique_ptr<SdlAudio> audio_;  // opened after the first frame (see PlayClip)
    float listenerVolume_ = 1;         // the volume asked for, kept for a device opened later
    bool audioLater_ = false;          // opened by OpenAudio() only
    int framesBegun_ = 0;
    int pixelW_ = 0, pixelH_ = 0, pointW_ = 1, pointH_ = 1;
    bool quit_ = false;
    bool dirty_ = true;
    bool standInsShown_ = false;
    bool mouseDown_ = false;
    bool visible_ = true, focused_ = true;  // until the window says otherwise
    FramePacer pacer_;
    std::vector<SDL_Event> woken_;              // events a wait took from the queue, handled first
    bool waitRanOut_ = false;                   // the last wait ended at its time, with no event
    double pumpedAt_ = -1;                      // when SDL last read the display's events (RealNow)
    static constexpr double kPumpEvery = 0.25;  // seconds
    double presentedAt_ = -1;
    bool lastUnchanged_ = false;
    double idle_ = 0;
    std::vector<ItemState> items_, previousItems_;
    std::vector<Rect> bounds_, previousBounds_;
    std::vector<SDL_Rect> damage_;
    bool pace_ = true;
    double fixedFrameTime_ = 0;
    double manualNow_ = 0;
    int framesDrawn_ = 0, framesSkipped_ = 0, framesPartial_ = 0;
};

}  // namespace numerate::platform::sdl
