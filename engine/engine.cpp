// The frame loop.
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/rich_text.h"
#include "platform/url_opener.h"

namespace numerate::platform {
namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::Current() {
    return g_engine;
}

Engine::Engine(Backend& backend)
    : backend_(backend),
      drawList_(std::make_unique<DrawList>()),
      canvas_(std::make_unique<Canvas>()) {
    previous_ = g_engine;
    g_engine = this;
    startNow_ = lastNow_ = backend_.Now();
    AudioListener::SetVolume(1.0f);
    previousFonts_ = FontMetrics::SetCurrent(backend_.fontMetrics());
    // Links go to the backend's opener (the desktop's, or the headless recorder).
    SetUrlOpener([b = &backend_](const std::string& url) { return b->OpenUrl(url); });
}

Engine::~Engine() {
    scene_.reset();
    FontMetrics::SetCurrent(previousFonts_);
    SetUrlOpener(nullptr);
    if (g_engine == this) g_engine = previous_;
}

void Engine::AddScene(std::string name, SceneBuilder build) {
    scenes_.push_back({std::move(name), std::move(build)});
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " does not exist");
        return false;
    }
    if (inFrame_)
        pendingLoad_ = buildIndex;
    else
        LoadNow(buildIndex);
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return LoadScene(static_cast<int>(i));
    Log::Error("Scene '" + std::string(name) + "' does not exist");
    return false;
}

void Engine::LoadNow(int buildIndex) {
    scene_.reset();  // everything of the old scene goes before the new one is built
    const SceneDef& def = scenes_[buildIndex];
    scene_ = std::make_unique<Scene>(def.name, buildIndex, sceneSeed_);
    def.build(*scene_);
    if (onSceneLoaded_) onSceneLoaded_(*scene_);
    scene_->Load();
    aheadNext_ = 0;
    aheadPass_ = 0;
    aheadChanges_ = 0;  // a new walk
    aheadPending_ = nullptr;
    aheadLabels_.clear();
    aheadScanned_ = 0;
}

void Engine::SetGlyphsAheadScales(std::vector<float> scales) {
    if (scales.empty() || scales.front() != 1.0f) scales.insert(scales.begin(), 1.0f);
    if (scales == aheadScales_) return;
    aheadScales_ = std::move(scales);
    aheadPass_ = std::min(aheadPass_, aheadScales_.size() - 1);
}

// The labels of views not shown yet get their glyphs made between frames, a few a frame as
// the backend's budget allows, so a view's first frame finds them made. A walk goes over the
// scene's labels once for each of the scales, a bounded stretch of its components a frame;
// the sizes at rest come first. A new walk begins only after some label's text, font or size
// changed, from the sizes at rest again.
void Engine::PrepareGlyphsAhead(std::chrono::steady_clock::time_point frameStart) {
    if (!scene_ || !backend_.RendersGlyphsAhead()) return;
    // Only in a frame that was cheap so far, and only while it stays so.
    constexpr auto kFrameBudget = std::chrono::microseconds(700);
    constexpr auto kMostAhead = std::chrono::microseconds(250);
    const auto start = std::chrono::steady_clock::now();
    const bool timed = backend_.TimesGlyphsAhead();
    const auto end = std::min(start + kMostAhead, frameStart + kFrameBudget);
    if (timed && start >= end) return;
    const std::vector<Component*>& components = scene_->components();
    // A label changed while the walk was past its sizes at rest: those come first again.
    if (aheadPass_ > 0 && aheadChanges_ != LabelBase::changes()) aheadNext_ = components.size();
    if (aheadNext_ >= components.size()) {
        if (aheadChanges_ != LabelBase::changes())
            aheadPass_ = 0;  // what changed is made at its size at rest first
        else if (aheadPass_ + 1 < aheadScales_.size())
            ++aheadPass_;
        else
            return;
        aheadNext_ = 0;
    }
    if (aheadNext_ == 0) aheadChanges_ = LabelBase::changes();
    if (!aheadLayout_) aheadLayout_ = std::make_unique<TextInfo>();
    // Bounded in visits of components too, so the walk stays a small part of a frame; the
    // components between two labels count as visited.
    constexpr size_t kVisitsPerFrame = 256;
    const size_t limit = std::min(components.size(), aheadNext_ + kVisitsPerFrame);
    for (; aheadScanned_ < limit; ++aheadScanned_)
        if (dynamic_cast<LabelBase*>(components[aheadScanned_]))
            aheadLabels_.push_back(aheadScanned_);
    for (auto at = std::lower_bound(aheadLabels_.begin(), aheadLabels_.end(), aheadNext_);
         at != aheadLabels_.end() && *at < limit; ++at) {
        aheadNext_ = *at;
        auto* label = static_cast<LabelBase*>(components[aheadNext_]);
        // Made at this scale already; or changed since the walk's pass at rest went by, and
        // made at its size at rest first, in the next walk.
        if (label->glyphsAheadPasses() != static_cast<int>(aheadPass_)) continue;
        if (timed && std::chrono::steady_clock::now() > end) return;
        // At the size it has at rest, a scale of 1, in the first pass (a view not shown yet
        // may wait scaled down for its opening animation), then at the other scales.
        const float scale = aheadScales_[aheadPass_];
        const bool pending = label == aheadPending_ && aheadPendingChanges_ == LabelBase::changes();
        const TextInfo& layout = pending ? *aheadPendingLayout_ : label->LayoutAhead(*aheadLayout_);
        aheadPending_ = nullptr;
        if (!backend_.PrepareText(layout, scale)) {  // the rest of this label next frame
            aheadPending_ = label;
            aheadPendingLayout_ = &layout;
            aheadPendingChanges_ = LabelBase::changes();
            return;
        }
        label->SetGlyphsAheadPasses(static_cast<int>(aheadPass_) + 1);
    }
    aheadNext_ = limit;
}

void Engine::Step() {
    const auto frameStart = std::chrono::steady_clock::now();
    input_.ClearFrame();
    backend_.BeginFrame(input_);
    const double now = backend_.Now();
    clock_.Advance(now - lastNow_, now - startNow_);
    lastNow_ = now;
    input_.frameTime = now;
    actionTime_ = -1;

    inFrame_ = true;
    wakeWithin_ = kMaxIdle;
    drawList_->Clear();
    if (scene_) {
        canvas_->ProcessInput(*scene_, input_);
        scene_->Frame(clock_.deltaTime);
        canvas_->BuildDrawList(*scene_, *drawList_);
    }
    inFrame_ = false;
    actionTime_ = -1;
    backend_.Render(*drawList_);
    {
        const double at = backend_.PresentedAt();
        presented_[clock_.frameCount % kPresentedKept] = {clock_.frameCount,
                                                          at >= 0 ? at : backend_.Now()};
    }
    PrepareGlyphsAhead(frameStart);
    for (Capture& capture : std::exchange(captures_, {}))
        CaptureAfterDraw(std::move(capture.path), std::move(capture.done));

    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();
        LoadNow(index);
    }
    // A frame that drew nothing, with nothing animating and nothing due soon, lets the loop
    // wait; game time still advances by the real time that passed.
    double idle = 0;
    if (scene_ && backend_.LastFrameUnchanged()) idle = std::min(wakeWithin_, scene_->IdleFor());
    backend_.SetIdle(std::max(0.0, idle));
    backend_.EndFrame(targetFrameRate);
}

double Engine::PresentedAt(uint64_t frame) const {
    const Presented& p = presented_[frame % kPresentedKept];
    return p.frame == frame ? p.at : -1;
}

void Engine::CaptureAfterDraw(std::string path,
                              std::function<void(bool, const std::string&)> done) {
    if (inFrame_) {
        captures_.push_back({std::move(path), std::move(done)});
        return;
    }
    std::string error;
    const bool ok = backend_.CapturePng(path, &error);
    if (done) done(ok, error);
}

void Engine::Run() {
    while (!quitRequested_ && !backend_.QuitRequested()) Step();
}

bool SceneManager::LoadScene(int buildIndex) {
    Engine* e = Engine::Current();
    return e && e->LoadScene(buildIndex);
}
bool SceneManager::LoadScene(std::string_view name) {
    Engine* e = Engine::Current();
    return e && e->LoadScene(name);
}
std::string SceneManager::ActiveSceneName() {
    Engine* e = Engine::Current();
    return e && e->scene() ? e->scene()->name() : std::string();
}
int SceneManager::ActiveSceneIndex() {
    Engine* e = Engine::Current();
    return e && e->scene() ? e->scene()->buildIndex() : -1;
}

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace numerate::platform
