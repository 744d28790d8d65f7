// The SDL window, its events and its frames.
#include "platform/sdl/sdl_backend.h"

#if NUMERATE_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/png_writer.h"

namespace numerate::platform::sdl {
namespace {

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return Key::Digit0;
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_F11:
            return Key::F11;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        default:
            return Key::Unknown;
    }
}

}  // namespace

namespace {
// The event a raise request posts; registered with the first window.
std::atomic<Uint32> g_raiseEvent{0};
}  // namespace

void SdlBackend::RequestRaise() {
    const Uint32 type = g_raiseEvent.load();
    if (type == 0 || type == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);  // fails harmlessly once the event queue is gone
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (!b->Init(options, error)) return nullptr;
    return b;
}

bool SdlBackend::Init(const SdlOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (options.software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#ifdef _WIN32
    // The program's own main: SDL's is not linked. Sharp at any scale of the display.
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, "1");  // the program's own icon
#endif
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)  // a page has its canvas, Windows its desktop
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        if (error) *error = "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL falls back to an invisible driver when there is no display; that is only wanted
    // when asked for by name (tests use the offscreen driver).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        if (error) *error = "no display found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (TTF_Init() != 0) {
        if (error) *error = std::string("font engine: ") + TTF_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    if (!options.iconSvg.empty()) SetIcon(options.iconSvg);
    if (g_raiseEvent.load() == 0) g_raiseEvent = SDL_RegisterEvents(1);
    software_ = options.software;
    audioLater_ = options.audioLater;
    pace_ = options.pace;
    if (software_) present_ = X11Present::Create(window_);
    fixedFrameTime_ = options.fixedFrameTime;
    checkTextFacts_ = options.checkTextFacts;
    if (!software_) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer_) software_ = true;  // no GPU: draw on the window's framebuffer
    }
    CreateRenderer();
    if (!sdlRenderer_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

void SdlBackend::OpenAudio() {
    if (audio_) return;
    audio_ = std::make_unique<SdlAudio>();
    audio_->SetVolume(listenerVolume_);
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);  // (the window owns its surface)
    present_.reset();  // its buffer, after the renderer that drew into it
    if (window_) SDL_DestroyWindow(window_);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &info) == 0) return info.name;
    return "none";
}

double SdlBackend::RealNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double SdlBackend::EventTime(Uint32 timestamp) const {
    if (fixedFrameTime_ > 0) return manualNow_;
    // Milliseconds ago, on SDL's tick counter (wraps after 49 days: the difference does not).
    const Uint32 ago = static_cast<Uint32>(SDL_GetTicks64()) - timestamp;
    const double now = RealNow();
    return ago < 0x80000000u ? now - ago / 1000.0 : now;
}

double SdlBackend::Now() {
    if (fixedFrameTime_ > 0) return manualNow_;
    return RealNow();
}

// The software path draws straight into the window's surface, so only the parts of a frame
// that changed are drawn and sent to the display; its renderer (and the glyph textures that
// belong to it) is made again whenever the window's surface changes.
void SdlBackend::CreateRenderer() {
    if (software_) {
        renderer_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        surface_ = nullptr;
        if (present_) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);  // X11 windows have no separate pixel size
            surface_ = present_->Resize(w, h);
            if (!surface_) present_.reset();  // refused: SDL's upload from now on
        }
        if (!surface_) surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return;
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) return;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    if (!renderer_)
        renderer_ =
            std::make_unique<SdlRenderer>(sdlRenderer_, software_ ? surface_ : nullptr, &faces_);
    pixelW_ = pixelH_ = 0;
    UpdateTargetSize();
}

void SdlBackend::UpdateTargetSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &pointW_, &pointH_);
    if (software_) {
        w = surface_ ? surface_->w : pointW_;
        h = surface_ ? surface_->h : pointH_;
    } else {
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    }
    if (w == pixelW_ && h == pixelH_) return;
    pixelW_ = std::max(1, w);
    pixelH_ = std::max(1, h);
    if (!software_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   pixelW_, pixelH_);
    }
    renderer_->SetTargetSize(pixelW_, pixelH_);
    renderer_->atlas().Clear();  // glyphs are drawn at the size on screen
    dirty_ = true;
}

Vec2 SdlBackend::WindowToCanvas(float x, float y) const {
    const float kx = static_cast<float>(pixelW_) / std::max(1, pointW_);
    const float ky = static_cast<float>(pixelH_) / std::max(1, pointH_);
    return renderer_->ToCanvas(x * kx, y * ky);
}

SDL_FPoint SdlBackend::CanvasToWindow(Vec2 canvas) const {
    SDL_FPoint p = renderer_->ToPixels(canvas);
    return {p.x * pointW_ / std::max(1, pixelW_), p.y * pointH_ / std::max(1, pixelH_)};
}

void SdlBackend::HandleKey(const SDL_KeyboardEvent& e, InputState& input) {
    Key k = MapKey(e.keysym.sym);
    if (e.type == SDL_KEYUP) {
        if (k != Key::Unknown) input.ReleaseKey(k);
        return;
    }
    if (e.repeat) return;
    if (k == Key::Tab && (e.keysym.mod & KMOD_SHIFT)) k = Key::BackTab;
    if (k == Key::F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (k != Key::Unknown) input.PressKey(k, EventTime(e.timestamp));
}

// Every event queued by now, also those behind the marker SDL's polling leaves in the queue
// after a wait (SDL_PollEvent stops at it, which held them back a frame).
void SdlBackend::BeginFrame(InputState& input) {
    if (framesBegun_ < 2 && ++framesBegun_ == 2 && !audioLater_) OpenAudio();
    manualNow_ += fixedFrameTime_;
    if (audio_) audio_->Update(Now());
    for (const SDL_Event& e : woken_) HandleEvent(e, input);
    woken_.clear();
    // After a wait that ran out nothing came from the display (SDL's own wait read it as it
    // began): reading it again would only cost the system calls. SDL reads it at least every
    // kPumpEvery all the same, for what it does while it reads (the screen saver kept off, a
    // focus change that settles). What SDL queued meanwhile is taken below.
    if (!waitRanOut_ || RealNow() - pumpedAt_ >= kPumpEvery) Pump();
    waitRanOut_ = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        HandleEvent(e, input);
}

void SdlBackend::HandleEvent(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusLost = true;
            HandleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, input);
            break;
        case SDL_TEXTINPUT:
            input.text += e.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                input.pointer.push_back({PointerPhase::Down,
                                         0,
                                         WindowToCanvas(e.button.x, e.button.y),
                                         {},
                                         EventTime(e.button.timestamp)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.pointer.push_back({PointerPhase::Up,
                                         0,
                                         WindowToCanvas(e.button.x, e.button.y),
                                         {},
                                         EventTime(e.button.timestamp)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_)
                input.pointer.push_back({PointerPhase::Move,
                                         0,
                                         WindowToCanvas(e.motion.x, e.motion.y),
                                         {},
                                         EventTime(e.motion.timestamp)});
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            input.pointer.push_back({PointerPhase::Wheel,
                                     0,
                                     WindowToCanvas(mx, my),
                                     {0, dy},
                                     EventTime(e.wheel.timestamp)});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Vec2 at = WindowToCanvas(e.tfinger.x * pointW_, e.tfinger.y * pointH_);
            input.pointer.push_back({phase,
                                     1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF),
                                     at,
                                     {},
                                     EventTime(e.tfinger.timestamp)});
            break;
        }
        default:
            if (e.type == g_raiseEvent.load() && window_) {
                // A second start of the game: this window comes to the front instead.
                if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
                SDL_RaiseWindow(window_);
                ++raises_;
            }
            break;
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (software_)
                CreateRenderer();
            else
                UpdateTargetSize();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            visible_ = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            visible_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        default:
            break;
    }
    dirty_ = true;
}

const SdlBackend::TextFacts& SdlBackend::FactsOf(const DrawItem& it) {
    const float scale = renderer_->scale();
    const SDL_FPoint origin = renderer_->ToPixels({0, 0});
    const uint64_t version = it.textVersion;
    auto same = [](const Transform2D& a, const Transform2D& b) {
        return a.scale.x == b.scale.x && a.scale.y == b.scale.y && a.offset.x == b.offset.x &&
               a.offset.y == b.offset.y;
    };
    auto found = textFacts_.find(it.label);
    if (found != textFacts_.end()) {
        const TextFacts& f = found->second;
        if (f.version == version && same(f.transform, it.transform) && f.rect.x == it.rect.x &&
            f.rect.y == it.rect.y && f.rect.w == it.rect.w && f.rect.h == it.rect.h &&
            f.alpha == it.alpha && f.scale == scale && f.origin.x == origin.x &&
            f.origin.y == origin.y) {
            ++textFactsReused_;
            if (checkTextFacts_) {
                const Rect b = SdlRenderer::BoundsOf(it);
                if (renderer_->PixelHash(it) != f.hash || b.x != f.bounds.x || b.y != f.bounds.y ||
                    b.w != f.bounds.w || b.h != f.bounds.h)
                    ++textFactsStale_;
            }
            return f;
        }
    } else if (textFacts_.size() >= 4096) {  // labels come and go: forget the old ones
        textFacts_.clear();
    }
    TextFacts& f = textFacts_[it.label];
    f = {version,
         it.transform,
         it.rect,
         it.alpha,
         scale,
         origin,
         renderer_->PixelHash(it),
         SdlRenderer::BoundsOf(it)};
    return f;
}

bool SdlBackend::Damage(const DrawList& list, std::vector<SDL_Rect>& out) {
    previousItems_.swap(items_);
    previousBounds_.swap(bounds_);
    items_.clear();
    bounds_.clear();
    auto isText = [](const DrawItem& it) {
        return it.kind == DrawItem::Kind::Text && it.text && it.label;
    };
    for (const DrawItem& it : list.items)
        items_.push_back({it.object, static_cast<int>(it.kind),
                          isText(it) ? FactsOf(it).hash : renderer_->PixelHash(it)});
    out.clear();
    const bool same =
        !dirty_ && items_.size() == previousItems_.size() &&
        std::equal(items_.begin(), items_.end(), previousItems_.begin(),
                   [](const ItemState& a, const ItemState& b) {
                       return a.object == b.object && a.kind == b.kind && a.hash == b.hash;
                   });
    if (same) {  // nothing to draw; the bounds are the last frame's
        bounds_.swap(previousBounds_);
        return true;
    }
    for (const DrawItem& it : list.items)
        bounds_.push_back(isText(it) ? FactsOf(it).bounds : SdlRenderer::BoundsOf(it));
    if (dirty_ || items_.size() != previousItems_.size()) return false;
    const SDL_Rect canvas = renderer_->CanvasPixels();
    for (size_t i = 0; i < items_.size(); ++i) {
        const ItemState &a = items_[i], &b = previousItems_[i];
        if (a.object != b.object || a.kind != b.kind) return false;
        if (a.hash == b.hash) continue;
        // What changed beyond the canvas is not seen (views park their panels there).
        SDL_Rect seen[2];
        int n = 0;
        for (const Rect* r : {&bounds_[i], &previousBounds_[i]}) {
            const SDL_Rect px = renderer_->ToPixelRect(*r);
            if (SDL_IntersectRect(&px, &canvas, &seen[n])) ++n;
        }
        if (n == 0) continue;
        if (a.kind == static_cast<int>(DrawItem::Kind::PushClip)) return false;
        for (int k = 0; k < n; ++k) {
            const SDL_Rect px = seen[k];
            // Merge with a rectangle it meets, so overlapping changes are drawn once.
            bool merged = false;
            for (SDL_Rect& d : out)
                if (SDL_HasIntersection(&d, &px)) {
                    SDL_UnionRect(&d, &px, &d);
                    merged = true;
                    break;
                }
            if (!merged) out.push_back(px);
        }
    }
    if (out.size() > 8) {  // many small changes: one rectangle around them all
        SDL_Rect all = out[0];
        for (const SDL_Rect& d : out) SDL_UnionRect(&all, &d, &all);
        out.assign(1, all);
    }
    return true;
}

// The letterbox colour outside the canvas. When the list opens with an opaque rectangle over
// the whole canvas (the scene's background), only the bars around the canvas are cleared: a
// clear of the whole target under it was a fifth of a full frame on the software renderer.
void SdlBackend::ClearForFullFrame(const DrawList& list) {
    SDL_SetRenderDrawColor(sdlRenderer_, 0x0E, 0x12, 0x20, 255);
    const DrawItem* first = list.items.empty() ? nullptr : &list.items.front();
    const bool covered = first && first->kind == DrawItem::Kind::Rect && first->color.a >= 1.0f &&
                         first->cornerRadius <= 0 && first->ringThickness <= 0 &&
                         first->fill == FillMethod::None && first->rect.x <= 0 &&
                         first->rect.y <= 0 && first->rect.x + first->rect.w >= kCanvasWidth &&
                         first->rect.y + first->rect.h >= kCanvasHeight;
    if (!covered) {
        SDL_RenderClear(sdlRenderer_);
        return;
    }
    // The bands around the canvas, which the renderer's drawing never enters.
    const SDL_Rect c = renderer_->CanvasPixels();
    const int x0 = std::clamp(c.x, 0, pixelW_), y0 = std::clamp(c.y, 0, pixelH_);
    const int x1 = std::clamp(c.x + c.w, 0, pixelW_), y1 = std::clamp(c.y + c.h, 0, pixelH_);
    const SDL_Rect bars[4] = {{0, 0, pixelW_, y0},
                              {0, y1, pixelW_, pixelH_ - y1},
                              {0, y0, x0, y1 - y0},
                              {x1, y0, pixelW_ - x1, y1 - y0}};
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(sdlRenderer_, &bar);
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
}

// A GPU without hardware of its own (a browser's software WebGL) compiles a routine for each
// way of drawing the first time it is used: plain and blended fills, blended geometry with
// and without a texture, the frame's copy to the window. Drawn once here, in one pixel
// of the frame's texture and of the window, which the first frame draws over in full.
void SdlBackend::WarmUp() {
    if (software_ || !sdlRenderer_ || !frame_) return;
    SDL_Texture* pixel =
        SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (pixel) {
        const Uint32 white = 0x00FFFFFFu;
        SDL_UpdateTexture(pixel, nullptr, &white, 4);
        SDL_SetTextureBlendMode(pixel, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect dot{0, 0, 1, 1};
    const SDL_Vertex tri[3] = {{{0, 0}, {0, 0, 0, 0}, {0, 0}},
                               {{1, 0}, {0, 0, 0, 0}, {1, 0}},
                               {{0, 1}, {0, 0, 0, 0}, {0, 1}}};
    SDL_SetRenderTarget(sdlRenderer_, frame_);
    SDL_SetRenderDrawColor(sdlRenderer_, 0x0E, 0x12, 0x20, 255);
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(sdlRenderer_, &dot);
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(sdlRenderer_, &dot);
    SDL_RenderGeometry(sdlRenderer_, nullptr, tri, 3, nullptr, 0);
    if (pixel) {
        SDL_RenderGeometry(sdlRenderer_, pixel, tri, 3, nullptr, 0);
        SDL_RenderCopy(sdlRenderer_, pixel, nullptr, &dot);
    }
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_RenderCopy(sdlRenderer_, frame_, &dot, &dot);
    SDL_RenderFlush(sdlRenderer_);
    if (pixel) SDL_DestroyTexture(pixel);
    dirty_ = true;
}

void SdlBackend::Render(const DrawList& list) {
    RenderFrame(list);
    // When the frame's requests left for the display (or, when nothing was drawn, when the
    // picture already there was kept).
    presentedAt_ = fixedFrameTime_ > 0 ? manualNow_ : RealNow();
}

void SdlBackend::RenderFrame(const DrawList& list) {
    lastUnchanged_ = false;
    if (!sdlRenderer_ || !renderer_) return;
    if (!visible_) {  // drawn in full when it shows again
        dirty_ = true;
        return;
    }
    const bool partial = Damage(list, damage_);
    if (partial && damage_.empty()) {
        ++framesSkipped_;
        lastUnchanged_ = true;
        return;  // nothing changed: the window keeps the last frame
    }
    dirty_ = false;
    ++framesDrawn_;
    if (present_) present_->BeginDrawing();
    if (!software_) SDL_SetRenderTarget(sdlRenderer_, frame_);
    if (partial) {
        ++framesPartial_;
        for (const SDL_Rect& region : damage_) renderer_->Draw(list, &region, &bounds_);
    } else {
        ClearForFullFrame(list);
        // With the bounds Damage found, the items beyond the canvas (views parked there) are
        // passed over, and those opaque rectangles drawn later cover are not drawn.
        const bool bounded = bounds_.size() == list.items.size();
        renderer_->Draw(list, nullptr, bounded ? &bounds_ : nullptr);
    }
    // A glyph drawn at a stand-in size is drawn again at its own in the next frame, even if
    // nothing else changes.
    standInsShown_ = renderer_->atlas().standInsThisFrame() > 0;
    if (standInsShown_) dirty_ = true;
    renderer_->EndFrame();
    if (software_) {
        const SDL_Rect whole{0, 0, surface_->w, surface_->h};
        if (present_)
            present_->Present(partial ? damage_.data() : &whole,
                              partial ? static_cast<int>(damage_.size()) : 1);
        else if (partial)
            SDL_UpdateWindowSurfaceRects(window_, damage_.data(), static_cast<int>(damage_.size()));
        else
            SDL_UpdateWindowSurface(window_);
        return;
    }
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_RenderCopy(sdlRenderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

namespace {
// An event the player made, which a frame answers at once rather than at the next one due.
// Motion (a drag, a pointer passing by) waits for the frame due: a mouse reports it faster
// than the screen shows it, and a frame for each would only spend the processor.
bool IsPlayerAction(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_WINDOWEVENT:
            return true;
        default:
            // A second start's raise comes to the front at once; key releases show
            // nothing.
            return e.type == g_raiseEvent.load();
    }
}
}  // namespace

void SdlBackend::Pump() {
    SDL_PumpEvents();
    pumpedAt_ = RealNow();
}

SdlBackend::Woken SdlBackend::WaitForEvent(double seconds) {
    SDL_Event e;
    if (!present_) {
        // Whole milliseconds, rounded up: a wait cut short by the rounding would end in a
        // second sleep for the rest, one more wake-up a frame.
        const int got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(seconds * 1000)));
        pumpedAt_ = RealNow();
        if (got != 1) return Woken::RanOut;
        woken_.push_back(e);
        return Woken::Events;
    }
    // On a local X server the loop sleeps on the server's connection itself, and SDL reads it
    // only when something came: SDL's wait reads it (each time twice) three times around its
    // sleep, 16 system calls a frame at the idle main menu with the frame's own. An event
    // another thread posts is taken by the next frame's look at the queue.
    const size_t before = woken_.size();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        woken_.push_back(e);
    if (woken_.size() > before) return Woken::Events;
    if (!present_->WaitForServer(seconds)) return Woken::RanOut;
    Pump();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        woken_.push_back(e);
    return woken_.size() > before ? Woken::Events : Woken::Nothing;
}

// Waits until the next frame is due on the high-resolution counter (a wait cut to whole
// milliseconds ran the loop at 61 to 62 frames a second), or for the player: a key, a click
// or a touch ends the wait and is answered by a frame at once, and the frame that was due
// keeps its time, so what moves keeps its 60 frames a second. In the background or while
// nothing moves, any event ends the wait and the frames after it are paced from then.
void SdlBackend::EndFrame(int targetFrameRate) {
    if (!pace_) return;
    int fps = targetFrameRate > 0 ? targetFrameRate : 60;
    const bool background = !visible_ || !focused_;
    if (background) fps = std::min(fps, kBackgroundFrameRate);
    const double end = RealNow();
    const double paced = pacer_.Next(end, fps);
    // Nothing changes the picture for a while: wait that long (but never less than paced).
    const double due = std::max(paced, end + idle_);
    const bool idle = due > paced;
    idle_ = 0;
    // The clock's own rounding may end a wait a little early: that is near enough.
    for (double left = due - RealNow(); left > 0.0002; left = due - RealNow()) {
        const size_t before = woken_.size();
        const Woken woken = WaitForEvent(left);
        if (woken == Woken::RanOut) {
            waitRanOut_ = true;
            break;
        }
        if (woken == Woken::Nothing) continue;  // the server's news made no event
        if (background || idle) {
            pacer_.Restart();  // the frame after the event is paced from now
            return;
        }
        if (std::any_of(woken_.begin() + static_cast<std::ptrdiff_t>(before), woken_.end(),
                        IsPlayerAction)) {
            pacer_.Hold();
            return;
        }
    }
    if (idle) pacer_.Restart();  // the frames after a wait are paced from it
}

bool SdlBackend::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = pixelW_;
    height = pixelH_;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!sdlRenderer_) return false;
    if (!software_) SDL_SetRenderTarget(sdlRenderer_, frame_);
    int rc = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(),
                                  width * 4);
    if (!software_) SDL_SetRenderTarget(sdlRenderer_, nullptr);
    return rc == 0;
}

bool SdlBackend::CapturePng(const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return WritePng(path, w, h, rgba, error);
}

void SdlBackend::PlayClip(const AudioClip& clip, float volume) {
    if (!audioLater_) OpenAudio();
    if (audio_) audio_->Play(clip, volume, Now());
}

void SdlBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    if (audio_) audio_->SetVolume(volume);
}

void SdlBackend::SetIcon(std::string_view svg) {
#if NUMERATE_HAVE_SDL_IMAGE
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
#define NUMERATE_SVG_ICON 1
#endif
#endif
#if NUMERATE_SVG_ICON
    // One size: the window system scales it for the task switcher and the title bar.
    constexpr int kIconSize = 128;
    SDL_RWops* in = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) {
        Log::Warning(std::string("The window has no icon: ") + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    iconSize_ = icon->w;
    SDL_FreeSurface(icon);
#else
    (void)svg;
#endif
}

bool SdlBackend::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Info("The desktop did not open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace numerate::platform::sdl
