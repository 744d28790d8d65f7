// The numerate program in a browser page: the same scene on the SDL backend, one frame per
// animation frame of the page. The data folder is loaded from the browser's storage before
// the scene is built, so the save file is read, as on the desktop, by the store's creation
// step; a frame that changed the folder (a save, the history's writes) writes it back.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/view.h"
#include "drill/game_controller.h"
#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/engine.h"
#include "platform/enum_names.h"
#include "platform/game_object.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/web_platform.h"
#include "scene/browser_page.h"
#include "scene/main_scene.h"
#include "ui/menu_controller.h"

using namespace numerate;
namespace web = numerate::platform::web;

namespace {

struct Page {
    std::unique_ptr<platform::sdl::SdlBackend> backend;
    std::unique_ptr<platform::Engine> engine;
    std::string dataFolder;
    bool firstFrame = true;
    std::string probe;  // the last answer of a probe, alive until the next one
};
Page* page = nullptr;

// One animation frame. Until the browser's storage has been read there is no scene; after
// that, a frame of the game. A quit from the game changes nothing: a page is closed by its tab.
void Frame() {
    if (!page->engine) {
        if (web::DataFolderStateNow() == web::DataFolderState::Loading) return;
        page->engine = std::make_unique<platform::Engine>(*page->backend);
        page->engine->AddScene(scene::kMainSceneName, scene::BuildMainScene);
        page->engine->OnSceneLoaded(scene::AdaptForBrowserPage);
        web::WriteBackWhenChanged(page->dataFolder);  // takes the folder as loaded
        page->engine->LoadScene(0);
    }
    page->engine->Step();
    web::WriteBackWhenChanged(page->dataFolder);
    if (page->firstFrame && page->backend->framesDrawn() > 0) {
        page->firstFrame = false;
        web::SignalFirstFrame();
    }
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
        for (size_t i = 0; i < gc->tempAnswers.size(); ++i)
            out += (i ? "," : "") + std::to_string(gc->tempAnswers[i]);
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

int main() {
    // The runtime starts with a file-creation mask of 0777, with which every file the game
    // writes would be made unreadable; a desktop session's usual mask instead.
    umask(022);
    page = new Page();
    // The device language is the browser's.
    const std::string language = web::BrowserLanguage();
    if (!language.empty()) setenv("LANG", language.c_str(), 1);

    page->dataFolder = platform::PersistentDataPath();
    web::MountDataFolder(page->dataFolder);

    platform::sdl::SdlOptions options;
    options.pace = false;      // the browser paces the frames
    options.software = false;  // WebGL
    std::string error;
    page->backend = platform::sdl::SdlBackend::Create(options, &error);
    if (!page->backend) {
        std::fprintf(stderr, "numerate: cannot draw in this page (%s)\n", error.c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
