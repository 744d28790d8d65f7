// The engine: the frame loop around one scene. It owns the clock and the input state, asks
// the backend for events and time, runs the scene's frame, hands the draw list to the
// backend, and reloads scenes by index or by name (at the end of the frame when asked during
// one). Components reach it through the static accessors of Time, Input, SceneManager and
// Application.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/time.h"

namespace numerate::platform {

class Backend;
class Canvas;
class FontMetrics;
class Scene;
struct DrawList;
struct TextInfo;
class LabelBase;

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Scenes are numbered in the order they are added (their build index).
    void AddScene(std::string name, SceneBuilder build);
    // Loads at once when called outside a frame, else at the end of the current frame.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);

    Scene* scene() const { return scene_.get(); }
    Backend& backend() const { return backend_; }
    const Clock& clock() const { return clock_; }
    InputState& input() { return input_; }

    // Runs one frame.
    void Step();

    // Captures the screen into a PNG file at `path` once the current frame has been drawn,
    // so that the picture holds this frame (at once when called outside a frame); `done`
    // then hears whether it worked and, if not, why.
    void CaptureAfterDraw(std::string path,
                          std::function<void(bool ok, const std::string& error)> done);
    // Runs frames until the backend or the game asks to quit.
    void Run();

    // Seed of the random source of scenes built from now on; 0 means seeded from the clock.
    void SetSceneSeed(uint64_t seed) { sceneSeed_ = seed; }
    // Runs after a scene is built and loaded (tests use it to pin the random source).
    void OnSceneLoaded(std::function<void(Scene&)> fn) { onSceneLoaded_ = std::move(fn); }

    int targetFrameRate = -1;
    // The longest wait for the next frame when nothing is due (see Backend::SetIdle).
    static constexpr double kMaxIdle = 0.1;
    void WakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, seconds); }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // When the player did what is being handled now (Input::ActionTime); below 0: not set.
    void SetActionTime(double at) { actionTime_ = at; }
    double actionTime() const { return actionTime_; }
    // When the given frame was handed to the display, on the backend's clock; below 0 when it
    // is not known (not drawn yet, or too long ago: the last kPresentedKept frames are kept).
    double PresentedAt(uint64_t frame) const;
    static constexpr size_t kPresentedKept = 16;

    // The scales at which the labels' glyphs are made ahead (see PrepareGlyphsAhead), each
    // in a pass over every label once the pass before is done; the first is 1, a label's size
    // at rest, the others what a view passes through in its animations: a view that shrinks
    // to half its size as it closes, below the sizes at rest can stand in for (twice the
    // size drawn), finds the glyphs of its half size made.
    void SetGlyphsAheadScales(std::vector<float> scales);
    const std::vector<float>& glyphsAheadScales() const { return aheadScales_; }

    Canvas& canvas() { return *canvas_; }
    const DrawList& lastDrawList() const { return *drawList_; }

private:
    void LoadNow(int buildIndex);
    void PrepareGlyphsAhead(std::chrono::steady_clock::time_point frameStart);

    struct SceneDef {
        std::string name;
        SceneBuilder build;
    };
    Backend& backend_;
    Clock clock_;
    InputState input_;
    std::vector<SceneDef> scenes_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingLoad_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool firstFrame_ = true;
    double wakeWithin_ = kMaxIdle;
    double actionTime_ = -1;
    struct Presented {
        uint64_t frame = 0;
        double at = -1;
    };
    Presented presented_[kPresentedKept];
    double lastNow_ = 0;
    double startNow_ = 0;
    uint64_t sceneSeed_ = 0;
    std::function<void(Scene&)> onSceneLoaded_;
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;  // asked for in this frame, taken after its draw
    std::unique_ptr<DrawList> drawList_;
    std::unique_ptr<Canvas> canvas_;
    // The walk over the scene's labels whose glyphs the backend makes ahead: one pass over
    // them for each scale, in order.
    std::vector<float> aheadScales_{1.0f};
    size_t aheadPass_ = 0;
    size_t aheadNext_ = 0;  // next component to visit
    // The places of the scene's labels among its components (which it only ever appends),
    // found once each, so the walk looks at labels alone and not at every component.
    std::vector<size_t> aheadLabels_;
    size_t aheadScanned_ = 0;    // components looked at for aheadLabels_
    uint64_t aheadChanges_ = 0;  // LabelBase::changes() when the walk began
    std::unique_ptr<TextInfo> aheadLayout_;
    // The label whose glyphs were not all made in the last frame, and its layout, kept while
    // no label changes.
    const LabelBase* aheadPending_ = nullptr;
    const TextInfo* aheadPendingLayout_ = nullptr;
    uint64_t aheadPendingChanges_ = 0;
    Engine* previous_ = nullptr;
    FontMetrics* previousFonts_ = nullptr;
};

class SceneManager {
public:
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    // Name and build index of the active scene ("" and -1 when there is none).
    static std::string ActiveSceneName();
    static int ActiveSceneIndex();
};

class Application {
public:
    static void Quit();
};

}  // namespace numerate::platform
