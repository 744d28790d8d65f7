// The frame loop.
#include "platform/engine.h"

#include <utility>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/draw_list.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/url_opener.h"

namespace numerate::platform {
namespace {
// Each step polls input, advances the clock, runs the scene and fills the draw list, renders it,
// and only then serves captures and a scene load requested meanwhile. Engines can nest: the
// constructor installs itself here and remembers the previous one, which the destructor puts back.
// The static SceneManager and Application calls go through this pointer and fail or do nothing
// when it is null.
Engine* g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

Engine::Engine(Backend& backend) : backend_(backend), drawList_(std::make_unique<DrawList>()), canvas_(std::make_unique<Canvas>()) {
    previous_ = g_engine;
    g_engine = this;
    startNow_ = lastNow_ = backend_.Now();
    AudioListener::SetVolume(1.0f);
    previousFonts_ = FontMetrics::SetCurrent(backend_.fontMetrics());
    // Links go to the backend's opener (the desktop's, or the headless recorder).
    SetUrlOpener([b = &backend_](const std::string& url) { b->OpenUrl(url); });
}

Engine::~Engine() {
    // The scene goes first, while the current engine, the fonts and the link opener are still in
    // place for its teardown.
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
    // During a frame the request is only stored, because loading destroys the scene whose code is
    // still running; a later request in that frame replaces it. True therefore means accepted, not
    // yet loaded.
    if (inFrame_) pendingLoad_ = buildIndex;
    else LoadNow(buildIndex);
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
}

void Engine::Step() {
    input_.ClearFrame();
    backend_.BeginFrame(input_);
    const double now = backend_.Now();
    clock_.Advance(now - lastNow_, now - startNow_);
    lastNow_ = now;

    inFrame_ = true;
    // Back to the ceiling each frame, so a wait set in an earlier frame does not carry over.
    wakeWithin_ = kMaxIdle;
    drawList_->Clear();
    if (scene_) {
        canvas_->ProcessInput(*scene_, input_);
        scene_->Frame(clock_.deltaTime);
        canvas_->BuildDrawList(*scene_, *drawList_);
    }
    inFrame_ = false;
    backend_.Render(*drawList_);
    // The list is emptied before any callback runs, so a callback may request another capture
    // without disturbing this loop; that one is taken at once.
    for (Capture& capture : std::exchange(captures_, {})) CaptureAfterDraw(std::move(capture.path), std::move(capture.done));

    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();
        LoadNow(index);
    }
    // A frame that drew nothing, with nothing animating and nothing due soon, lets the loop
    // wait; game time still advances by the real time that passed.
    double idle = 0;
    // The shorter wait wins: 0.5 and 0.2 seconds give 0.2. A frame that drew something keeps 0,
    // the usual pace.
    if (scene_ && backend_.LastFrameUnchanged()) idle = std::min(wakeWithin_, scene_->IdleFor());
    backend_.SetIdle(std::max(0.0, idle));
    backend_.EndFrame(targetFrameRate);
}

void Engine::CaptureAfterDraw(std::string path, std::function<void(bool, const std::string&)> done) {
    // Mid-frame the new picture is not rendered yet, so the request waits until Step has drawn it.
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
