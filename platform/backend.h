// What only a real device has: the clock, input events, drawing, audio output, screen
// capture, the URL opener. The headless backend implements it for tests; the SDL backend
// for the desktop window.
#pragma once

#include <string>

namespace numerate::platform {

struct AudioClip;
struct DrawList;
struct TextInfo;
struct InputState;
class FontMetrics;

class Backend {
public:
    virtual ~Backend() = default;

    // Monotonic seconds.
    virtual double Now() = 0;
    // Collects this frame's events into `input` (keys, pointer in canvas coordinates).
    virtual void BeginFrame(InputState& input) = 0;
    // Draws the frame.
    virtual void Render(const DrawList& list) { (void)list; }
    // After Render: when that frame was handed to the display, on the clock of Now (below 0:
    // not known; the engine then takes Now after Render).
    virtual double PresentedAt() const { return -1; }
    // Whether the backend makes glyphs it may draw later ahead of time (PrepareText).
    virtual bool RendersGlyphsAhead() const { return false; }
    // Whether making glyphs ahead also stops when the frame has taken long enough on the real
    // clock, as in the game; a backend on a scripted clock makes them by count alone, so that
    // its runs repeat frame for frame.
    virtual bool TimesGlyphsAhead() const { return true; }
    // After Render: the layout of a label that may be shown soon, at `scale` times its canvas
    // size. The backend makes what it can of its glyphs within its budget for this frame;
    // false when the budget ran out before all were made.
    virtual bool PrepareText(const TextInfo& text, float scale) {
        (void)text;
        (void)scale;
        return true;
    }
    // Paces the loop to the target frame rate (never busy-waits).
    virtual void EndFrame(int targetFrameRate) { (void)targetFrameRate; }
    // Whether the last frame put nothing new on the screen (it was not drawn).
    virtual bool LastFrameUnchanged() const { return false; }
    // Before EndFrame: nothing will change the picture for this many seconds unless input
    // comes, so the loop may wait that long for the next frame (0: pace as usual).
    virtual void SetIdle(double seconds) { (void)seconds; }
    virtual bool QuitRequested() const { return false; }
    // Whether the player can see the window (not minimised or hidden) and whether it has the
    // keyboard focus. Where it cannot be seen nothing is drawn; without focus the loop runs
    // slower. The game may act on either (a drill pauses when the window loses focus).
    virtual bool WindowVisible() const { return true; }
    virtual bool WindowFocused() const { return true; }

    virtual void PlayClip(const AudioClip& clip, float volume) {
        (void)clip;
        (void)volume;
    }
    virtual void SetListenerVolume(float volume) { (void)volume; }

    // Writes the last rendered frame as a PNG file.
    virtual bool CapturePng(const std::string& path, std::string* error) {
        if (error) *error = "screen capture is not available";
        (void)path;
        return false;
    }
    // Hands a link to the system; false when it could not be handed on.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
    // Whether the program runs where an app store can rate it (a phone's store); the desktop,
    // the browser and Windows have none.
    virtual bool HasAppStore() const { return false; }
    // Glyph metrics of real fonts; null where the backend has none.
    virtual FontMetrics* fontMetrics() { return nullptr; }
};

}  // namespace numerate::platform
