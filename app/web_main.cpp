// The numerate program in a browser page: the same scene on the SDL backend, one frame per
// animation frame of the page. The data folder is loaded from the browser's storage before
// the scene is built, so the save file is read, as on the desktop, by the store's creation
// step; a frame that changed the folder (a save, the history's writes) writes it back.
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/view.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/enum_names.h"
#include "platform/log.h"
#include "platform/motion.h"
#include "platform/players.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/web_platform.h"
#include "report/report_download.h"
#include "scene/browser_page.h"
#include "scene/main_scene.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using namespace numerate;
namespace web = numerate::platform::web;

namespace {

// A file handed to the browser as a download: a link to its bytes, clicked and let go.
EM_JS(int, numerate_offer_download,
      (const char* name, const char* mime, const char* data, int size), {
          try {
              const blob = new Blob([HEAPU8.slice(data, data + size)], {
                  type:
                      UTF8ToString(mime)
              });
              const link = document.createElement("a");
              link.href = URL.createObjectURL(blob);
              link.download = UTF8ToString(name);
              document.body.appendChild(link);
              link.click();
              link.remove();
              setTimeout(
                  function() { URL.revokeObjectURL(link.href); }, 60000);
              return 1;
          } catch (e) {
              console.warn("numerate: the download was refused: " + e);
              return 0;
          }
      });

// The name field of the player edit while it takes text (active 0: no field takes text), in
// canvas units, y up: the page lays its hidden text box over it, which a tap on the field
// focuses, so that a phone opens its on-screen keyboard.
EM_JS(void, numerate_text_field, (int active, float x, float y, float w, float h), {
    if (Module.numerateTextField) Module.numerateTextField(active, x, y, w, h);
});

struct Page {
    std::unique_ptr<platform::sdl::SdlBackend> backend;
    std::unique_ptr<platform::Engine> engine;
    std::string dataFolder;
    bool firstFrame = true;
    int framesAfterFirst = 0;
    std::string probe;        // the last answer of a probe, alive until the next one
    std::string languageTag;  // the page's <html lang> as last set
    core::View lastView = core::View::MenuMain;
    std::optional<platform::Rect> textField;  // as last told to the page
};
Page* page = nullptr;

void FollowTextField();

// The language tag of the page for a language unit's short name.
std::string PageLanguageTag(const std::string& unit) {
    if (unit == "jp") return "ja";
    if (unit == "cn") return "zh";
    return unit.empty() ? "en" : unit;
}

// What the page follows of the game each frame: the storage's write-backs go to the save
// store's report (the save notice shows a refused one, as a failed save on the desktop), the
// page's language follows the game's, and the first drill finished asks the browser to keep
// the storage.
void FollowTheGame() {
    auto* data = persist::DataController::Instance();
    if (std::optional<bool> stored = web::TakeWriteBackResult(); stored && data)
        data->ReportBackingStore(*stored, *stored ? std::string() : web::StorageReason());
    if (auto* language = i18n::Language::instance) {
        const std::string tag = PageLanguageTag(language->currentLanguageUnit.name);
        if (tag != page->languageTag) {
            page->languageTag = tag;
            web::SetPageLanguage(tag);
        }
    }
    if (auto* menus = ui::MenuController::Instance()) {
        const core::View view = menus->currentView;
        if (page->lastView == core::View::Game && view != core::View::Game &&
            view != core::View::MenuMain)
            web::KeepStorage();
        page->lastView = view;
    }
}

// One animation frame. Until the browser's storage has been read there is no scene; after
// that, a frame of the game. A quit from the game changes nothing: a page is closed by its tab.
void Frame() {
    if (!page->engine) {
        const web::DataFolderState state = web::DataFolderStateNow();
        if (state == web::DataFolderState::Loading) return;
        // Each player's files in a folder of their own, as on the desktop. The page runs
        // only while it holds the browser's lock: it may move the files.
        std::string error;
        const std::string folder = platform::Players::StartFolder(
            page->dataFolder, state == web::DataFolderState::Ready, &error);
        if (folder.empty()) platform::Log::Warning("Players: " + error);
        platform::SetPlayerDataPath(folder);
        page->engine = std::make_unique<platform::Engine>(*page->backend);
        page->engine->AddScene(scene::kMainSceneName, scene::BuildMainScene);
        page->engine->OnSceneLoaded(scene::AdaptForBrowserPage);
        web::WriteBackWhenChanged(page->dataFolder);  // takes the folder as loaded
        page->engine->LoadScene(0);
        // Without the browser's storage the game plays on, and says that nothing is kept.
        if (state == web::DataFolderState::Failed)
            if (auto* data = persist::DataController::Instance())
                data->ReportBackingStore(false, web::StorageReason());
    }
    page->engine->Step();
    web::WriteBackWhenChanged(page->dataFolder);
    FollowTheGame();
    FollowTextField();
    if (page->firstFrame && page->backend->framesDrawn() > 0) {
        page->firstFrame = false;
        web::SignalFirstFrame();
    } else if (!page->firstFrame && ++page->framesAfterFirst == 2) {
        // The sound device, off the first frame's path: the frame after the one that opens
        // the practice history (the browser starts the sound with the first touch or key).
        page->backend->OpenAudio();
    }
}

platform::GameObject* Find(const std::string& path);

// The page's text box follows the name field: over it while the player edit takes a name,
// and let go (the on-screen keyboard closes) when another view shows or the removal's
// question covers it.
void FollowTextField() {
    std::optional<platform::Rect> field;
    auto* menus = ui::MenuController::Instance();
    if (menus && menus->currentView == core::View::PlayerEdit && !menus->inTransit) {
        platform::GameObject* dialog = Find("Canvas/Overlays/RemovePlayerDialog");
        platform::GameObject* name = Find("Canvas/Views/PlayerEdit/Name");
        if (name && name->activeInHierarchy() && !(dialog && dialog->activeInHierarchy()))
            field = name->rect().CanvasRect();
    }
    const auto same = [](const platform::Rect& a, const platform::Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    if (field.has_value() == page->textField.has_value() &&
        (!field || same(*field, *page->textField)))
        return;
    page->textField = field;
    const platform::Rect r = field.value_or(platform::Rect{});
    numerate_text_field(field ? 1 : 0, r.x, r.y, r.w, r.h);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

platform::GameObject* Find(const std::string& path) {
    if (!page->engine || !page->engine->scene()) return nullptr;
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (const auto& o : page->engine->scene()->objects())
        if (!o->parent() && o->name() == root)
            return slash == std::string::npos
                       ? o.get()
                       : o->FindChild(std::string_view(path).substr(slash + 1));
    return nullptr;
}

}  // namespace

// What the page's tests read of the game, as JSON: the view shown and whether a transition
// runs, the problem on screen, the games played, the sound switch; with a path
// ("Canvas/Views/MenuMain/Learn") also that object's canvas rectangle, whether it is shown, and its
// label's text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* numerate_probe(const char* path) {
    std::string& out = page->probe;
    out = "{\"started\":" + std::string(page->engine ? "true" : "false");
    if (auto* menus = ui::MenuController::Instance()) {
        out += ",\"view\":" + Quote(std::string(platform::EnumName(menus->currentView)));
        out += ",\"transit\":" + std::string(menus->inTransit ? "true" : "false");
    }
    if (auto* gc = drill::GameController::instance) {
        out += ",\"playing\":" + std::string(gc->isPlaying ? "true" : "false");
        out += ",\"typed\":" + std::string(gc->isInput ? "true" : "false");
        out += ",\"answer\":" + std::to_string(gc->result_value) + ",\"answers\":[";
        for (size_t i = 0; i < gc->options.size(); ++i)
            out += (i ? "," : "") + std::to_string(gc->options[i]);
        out += "]";
    }
    if (auto* data = persist::DataController::Instance()) {
        out += ",\"games\":" + std::to_string(data->games_played);
        out += ",\"sound\":" + std::string(data->sound ? "true" : "false");
    }
    if (path && *path) {
        if (platform::GameObject* o = Find(path)) {
            const platform::Rect r = o->rect().CanvasRect();
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          ",\"object\":{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f,\"shown\":%s",
                          r.x, r.y, r.w, r.h, o->activeInHierarchy() ? "true" : "false");
            out += buf;
            if (auto* label = o->GetComponentInChildren<platform::LabelBase>())
                out += ",\"text\":" + Quote(label->text());
            out += "}";
        }
    }
    out += "}";
    return out.c_str();
}

// The browser's Back (a phone's back gesture) inside the game: the game's own Back, as its
// back key, on every view but the main menu, where it leaves the page. 1 when the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int numerate_back() {
    auto* menus = ui::MenuController::Instance();
    if (!page->engine || !menus || menus->currentView == core::View::MenuMain) return 0;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    return 1;
}

// Text from the page's text box (an on-screen keyboard, an input method's composition): the
// game's text input, as the keyboard's text comes, in events of whole characters.
extern "C" EMSCRIPTEN_KEEPALIVE void numerate_type(const char* text) {
    if (!page->engine || !text) return;
    const std::string all = text;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    constexpr size_t room = sizeof e.text.text - 1;
    for (size_t at = 0; at < all.size();) {
        size_t n = std::min(room, all.size() - at);
        // Back to the start of a character: a continuation byte is 10xxxxxx.
        while (n < all.size() - at && n > 0 &&
               (static_cast<unsigned char>(all[at + n]) & 0xC0) == 0x80)
            --n;
        if (n == 0) break;
        std::memset(e.text.text, 0, sizeof e.text.text);
        std::memcpy(e.text.text, all.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

// A deletion in the page's text box (an on-screen keyboard's backspace): the Backspace key.
extern "C" EMSCRIPTEN_KEEPALIVE void numerate_erase() {
    if (!page->engine) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_BACKSPACE;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

int main() {
    // The runtime starts with a file-creation mask of 0777, with which every file the game
    // writes would be made unreadable; a desktop session's usual mask instead.
    umask(022);
    page = new Page();
    // The device language is the browser's.
    const std::string language = web::BrowserLanguage();
    if (!language.empty()) setenv("LANG", language.c_str(), 1);
    // The player's own choice in the game, once made, goes before it.
    platform::Motion::SetSystemPreference(web::PrefersReducedMotion());

    page->dataFolder = platform::PersistentDataPath();
    web::MountDataFolder(page->dataFolder);
    // The printed report comes as a picture among the browser's downloads.
    report::SetDownloadOffer(
        [](const std::string& name, const std::string& mime, std::string_view bytes) {
            return numerate_offer_download(name.c_str(), mime.c_str(), bytes.data(),
                                           static_cast<int>(bytes.size())) != 0;
        });

    platform::sdl::SdlOptions options;
    options.pace = false;       // the browser paces the frames
    options.software = false;   // WebGL
    options.audioLater = true;  // opened after the first frame
    std::string error;
    page->backend = platform::sdl::SdlBackend::Create(options, &error);
    if (!page->backend || page->backend->drawsInSoftware()) {
        // Without WebGL the page would get the CPU's frames at one pixel per CSS pixel in a
        // corner of the window, and presses would miss: the page says the game cannot run.
        std::fprintf(stderr, "error: numerate cannot draw in this page (%s)\n",
                     page->backend ? "no WebGL" : error.c_str());
        web::CannotDraw();
        return 1;
    }
    // The GPU's first use of each way of drawing, while the page reads its storage.
    page->backend->WarmUp();
    EM_ASM(performance.mark("numerate:window ready"));
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
