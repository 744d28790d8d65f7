// A backend that draws nothing: a manual clock (1/60 s a frame unless told otherwise),
// scripted key and pointer input, and recorders of every sound, draw list, capture and URL.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/headless/fixed_font_metrics.h"
#include "platform/input.h"

namespace numerate::platform {

class HeadlessBackend : public Backend {
public:
    struct PlayedSound {
        std::string clip;
        float volume;          // the source's volume
        float listenerVolume;  // the global volume when it was played
        uint64_t frame;
    };

    float frameDelta = 1.0f / 60.0f;  // duration of every frame unless NextFrameDelta is set

    // The next frame lasts dt (once).
    void NextFrameDelta(float dt) { nextDelta_ = dt; }
    // Scripted input for the next frame.
    void QueueKey(Key key) { keys_.push_back({key, -1}); }
    // A key that went down at `at` on this backend's clock (below 0: at the frame's start).
    void QueueKeyAt(Key key, double at) { keys_.push_back({key, at}); }
    void QueuePointer(const PointerEvent& e) { pointer_.push_back(e); }
    // Text typed in the next frame (UTF-8).
    void QueueText(const std::string& text) { text_ += text; }
    // A press and release at one point (canvas coordinates) in the next frame.
    void QueueClick(Vec2 at);
    void RequestQuit() { quit_ = true; }
    // The window loses the keyboard focus in the next frame.
    void QueueFocusLoss() { focusLoss_ = true; }

    // Each frame reaches the display this long after its start (the clock stands still
    // during a frame), or, once, at the time NextPresentedAt gives.
    double presentDelay = 0;
    void NextPresentedAt(double at) { nextPresentedAt_ = at; }
    double PresentedAt() const override { return presentedAt_; }

    double Now() override { return now_; }
    void BeginFrame(InputState& input) override;
    void Render(const DrawList& list) override;
    bool QuitRequested() const override { return quit_; }
    bool WindowVisible() const override { return windowVisible; }
    bool WindowFocused() const override { return windowFocused; }
    bool LastFrameUnchanged() const override { return framesUnchanged; }
    // With sleepsWhenIdle, a frame told it may wait is followed by one that lasts that long,
    // as the desktop loop's sleep would make it.
    void SetIdle(double seconds) override {
        idles.push_back(seconds);
        if (sleepsWhenIdle && seconds > frameDelta && nextDelta_ < 0) nextDelta_ = seconds;
    }
    void PlayClip(const AudioClip& clip, float volume) override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }
    bool CapturePng(const std::string& path, std::string* error) override;
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return !failOpenUrl;
    }
    // The headless backend stands in for a phone with its store unless a test says otherwise.
    bool HasAppStore() const override { return hasAppStore; }
    bool hasAppStore = true;
    bool failOpenUrl = false;  // every link is recorded, and reported as not opened
    // Fixed glyph metrics unless a test sets others.
    FontMetrics* fontMetrics() override { return fonts_ ? fonts_ : &fixedMetrics; }
    void SetFontMetrics(FontMetrics* fonts) { fonts_ = fonts; }
    // What the backend reports of its window; tests set them.
    bool windowVisible = true;
    bool windowFocused = true;
    bool framesUnchanged = false;  // what LastFrameUnchanged reports
    bool sleepsWhenIdle = false;
    std::vector<double> idles;  // what each frame was told it may wait
    FixedFontMetrics fixedMetrics;

    // Recorders.
    std::vector<PlayedSound> sounds;
    std::vector<std::string> openedUrls;
    std::vector<std::string> captures;  // paths asked for
    std::vector<int> captureRenders;    // how many frames had been drawn at each capture
    bool failCaptures = false;          // makes the next captures fail
    int renders = 0;
    float listenerVolume() const { return listenerVolume_; }
    std::vector<std::string> SoundNames() const;

private:
    double now_ = 0;
    float nextDelta_ = -1;
    uint64_t frame_ = 0;
    float listenerVolume_ = 1.0f;
    bool quit_ = false;
    bool focusLoss_ = false;
    std::string text_;
    struct TimedKey {
        Key key;
        double at;
    };
    std::deque<TimedKey> keys_;
    double presentedAt_ = -1, nextPresentedAt_ = -1;
    std::deque<PointerEvent> pointer_;
    FontMetrics* fonts_ = nullptr;
};

}  // namespace numerate::platform
