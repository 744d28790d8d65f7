// The headless and the SDL player.
#include "tests/e2e/players.h"

#include <algorithm>
#include <cstdlib>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/players.h"
#include "platform/prefs.h"
#include "scene/main_scene.h"

namespace numerate::testing {

namespace {

// Digits and letters are mapped by their offset from the first of their range, so Digit7 gives
// SDLK_0 + 7, which is SDLK_7. This needs both enumerations to keep each range unbroken and in
// order; the other keys are paired by name, and one without a pair becomes SDLK_UNKNOWN.
SDL_Keycode KeycodeOf(platform::Key key) {
    using platform::Key;
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::Digit0) && k <= static_cast<int>(Key::Digit9))
        return SDLK_0 + (k - static_cast<int>(Key::Digit0));
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return SDLK_a + (k - static_cast<int>(Key::A));
    switch (key) {
        case Key::Enter:
            return SDLK_RETURN;
        case Key::Backspace:
            return SDLK_BACKSPACE;
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Space:
            return SDLK_SPACE;
        case Key::Tab:
            return SDLK_TAB;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::PageUp:
            return SDLK_PAGEUP;
        case Key::PageDown:
            return SDLK_PAGEDOWN;
        case Key::P:
            return SDLK_p;
        default:
            return SDLK_UNKNOWN;
    }
}

// The result is in canvas units, so a rectangle at (100, 200) sized 40 by 20 gives (120, 210).
// SdlPlayer::Click still has to convert it to window coordinates.
platform::Vec2 CentreOf(const platform::GameObject& o) {
    platform::Rect r = o.rect().CanvasRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

Player::~Player() = default;

// The order matters: the data paths are set before the preferences are read again, and both come
// before the engine exists, so the scene is built on the fresh directory. The seed is set before
// the scene is loaded.
void Player::Start(platform::Backend& backend, uint64_t seed) {
    platform::Log::SetEcho(false);
    platform::SetPersistentDataPath(dataDir_.path());
    // As the program starts: the first player's folder.
    platform::SetPlayerDataPath(platform::Players::StartFolder(dataDir_.path(), true));
    platform::Prefs::Reload();
    engine_ = std::make_unique<platform::Engine>(backend);
    engine_->AddScene(scene::kMainSceneName, scene::BuildMainScene);
    engine_->SetSceneSeed(seed);
    engine_->LoadScene(0);
}

// The derived destructors call this because their own members are destroyed before those of
// Player: HeadlessPlayer's backend would otherwise be gone while the engine still referred to it.
// The engine goes first, while the data paths are still set.
void Player::Finish() {
    engine_.reset();
    platform::SetPlayerDataPath("");
    platform::SetPersistentDataPath("");
    platform::Prefs::Reload();
}

void Player::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
}

// Only an object without a parent can match the first name. The first such root decides the
// result, even if the rest of the path is not found under it.
platform::GameObject* Player::Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    for (const auto& o : engine_->scene()->objects())
        if (!o->parent() && o->name() == root)
            return slash == std::string_view::npos ? o.get() : o->FindChild(path.substr(slash + 1));
    return nullptr;
}

// Runs no frame itself: it records the list last drawn. Using a name again overwrites its
// checkpoint. The name is stored before Capture, which may build a file name from it.
void Player::Mark(const std::string& name) {
    Checkpoint& c = checkpoints[name];
    c.name = name;
    c.shot = Snapshot(engine_->lastDrawList());
    Capture(c);
}

HeadlessPlayer::HeadlessPlayer(platform::FontMetrics* fonts, uint64_t seed) {
    backend.SetFontMetrics(fonts);
    Start(backend, seed);
}

HeadlessPlayer::~HeadlessPlayer() {
    Finish();
}

void HeadlessPlayer::Click(std::string_view path) {
    // A path that finds nothing queues no click, but the frame still runs, so the frame count
    // stays the same.
    if (platform::GameObject* o = Find(path)) backend.QueueClick(CentreOf(*o));
    engine_->Step();
}

void HeadlessPlayer::Key(platform::Key key) {
    backend.QueueKey(key);
    engine_->Step();
}

SdlPlayer::SdlPlayer(platform::sdl::SdlBackend& backend, uint64_t seed) : sdl_(backend) {
    SDL_PumpEvents();
    // Pumping first brings pending system events into the queue, so that the flush removes them
    // too.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing of an earlier run is left queued
    Start(backend, seed);
}

SdlPlayer::~SdlPlayer() {
    Finish();
}

void SdlPlayer::Click(std::string_view path) {
    if (platform::GameObject* o = Find(path)) {
        const SDL_FPoint p = sdl_.CanvasToWindow(CentreOf(*o));
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        e.button.windowID = SDL_GetWindowID(sdl_.window());
        SDL_PushEvent(&e);
        // Press and release are both queued before the single Step, which keeps the click within
        // one frame.
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    engine_->Step();
}

void SdlPlayer::Key(platform::Key key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = KeycodeOf(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.windowID = SDL_GetWindowID(sdl_.window());
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    engine_->Step();
}

void SdlPlayer::Capture(Checkpoint& c) {
    sdl_.ReadFrame(c.frame.rgba, c.frame.width, c.frame.height);
    // For a look at what the test saw: NUMERATE_E2E_SHOTS=/some/dir.
    if (const char* dir = std::getenv("NUMERATE_E2E_SHOTS")) {
        std::string name = c.name;
        // "quit dialog ring" is written as quit-dialog-ring.png; scripts that share a checkpoint
        // name share the file path as well.
        std::replace(name.begin(), name.end(), ' ', '-');
        sdl_.CapturePng(std::string(dir) + "/" + name + ".png", nullptr);
    }
}

}  // namespace numerate::testing
