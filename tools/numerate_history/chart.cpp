// numerate-history chart: the game's own view over time, drawn for a history file into a
// PNG on SDL's offscreen driver (no window, no display), as the screenshot tool draws. The
// scene runs on a throw-away data directory, so the player's save and preferences are never
// touched; only the history named is read.
#include "tools/numerate_history/chart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#if NUMERATE_CHART_SDL
#include "core/view.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "i18n/languages.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/main_scene.h"
#include "scene/over_time_charts.h"
#include "ui/menu_controller.h"
#endif

namespace numerate::tools {

#if NUMERATE_CHART_SDL

namespace {

// A fresh data directory for the scene, removed with everything in it.
class ScratchData {
public:
    ScratchData() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "numerate-chart-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchData() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int DrawChart(const history::Progress& progress, history::Millis now, const ChartOptions& options) {
    const i18n::LanguageInfo* language = nullptr;
    if (!options.language.empty()) {
        language = i18n::FindLanguage(options.language);
        if (!language) {
            std::fprintf(stderr, "numerate-history: unknown language: %s (",
                         options.language.c_str());
            for (const i18n::LanguageInfo& l : i18n::Languages())
                std::fprintf(stderr, " %s", l.tag);
            std::fprintf(stderr, " )\n");
            return 2;
        }
    }
    // A FIFO or a device would take the picture (or block on it); only a file is written.
    std::error_code ec;
    const auto kind = std::filesystem::status(options.out, ec);
    if (!ec && std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind)) {
        std::fprintf(stderr, "numerate-history: cannot write %s: it is not a regular file\n",
                     options.out.c_str());
        return 1;
    }
    ScratchData data;
    if (data.path().empty()) {
        std::perror("numerate-history: a scratch folder for the scene");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Log::SetEcho(false);
    platform::SetPersistentDataPath(data.path());
    platform::Prefs::Reload();
    // The scene's own history (in the scratch folder) keeps the same now as the charts.
    history::SetClock([now] { return now; });

    int status = 0;
    {
        std::string error;
        platform::sdl::SdlOptions sdlOptions;
        sdlOptions.width = options.width;
        sdlOptions.height = options.height;
        sdlOptions.hidden = true;
        sdlOptions.pace = false;
        sdlOptions.fixedFrameTime = 1.0 / 60;
        auto sdl = platform::sdl::SdlBackend::Create(sdlOptions, &error);
        if (!sdl) {
            std::fprintf(stderr, "numerate-history: no offscreen drawing (%s)\n", error.c_str());
            status = 1;
        } else {
            platform::Engine engine(*sdl);
            engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
            engine.SetSceneSeed(20261224);
            engine.LoadScene(0);
            for (int i = 0; i < 6; ++i) engine.Step();
            ui::MenuController* menus = ui::MenuController::Instance();
            if (language && i18n::Language::instance)
                i18n::Language::instance->SetLanguage(language->code);
            auto* charts =
                engine.scene() ? engine.scene()->FindComponent<scene::OverTimeCharts>() : nullptr;
            if (!menus || !charts) {
                std::fprintf(stderr, "numerate-history: the game's scene did not start\n");
                status = 1;
            } else {
                // The opening transition first, then the view's own.
                for (int i = 0; i < 600 && menus->inTransit; ++i) engine.Step();
                menus->OpenView(core::View::OverTime, false);
                for (int i = 0;
                     i < 600 && (menus->inTransit || menus->currentView != core::View::OverTime);
                     ++i)
                    engine.Step();
                for (int i = 0; i < 30; ++i)
                    engine.Step();  // the arriving panel's scale tween ends
                charts->Show(progress);
                // A picture of the charts alone: the back button has no use on paper.
                if (platform::GameObject* back = engine.scene()->Find("BackSlot"))
                    back->SetActive(false);
                // Until every label is drawn at its own size: a frame makes only so many new
                // glyphs, and draws the rest at a stand-in size meanwhile.
                for (int i = 0; i < 3 || (i < 600 && sdl->LastFrameHadStandIns()); ++i)
                    engine.Step();
                if (!sdl->CapturePng(options.out, &error)) {
                    std::fprintf(stderr, "numerate-history: cannot write %s: %s\n",
                                 options.out.c_str(), error.c_str());
                    status = 1;
                }
            }
        }
    }
    history::SetClock({});
    platform::SetPersistentDataPath("");
    platform::Prefs::Reload();
    if (status == 0)
        std::printf("Wrote %s (%dx%d).\n", options.out.c_str(), options.width, options.height);
    return status;
}

#else

int DrawChart(const history::Progress&, history::Millis, const ChartOptions&) {
    std::fprintf(stderr,
                 "numerate-history: this build draws no charts (it was built without SDL)\n");
    return 2;
}

#endif

}  // namespace numerate::tools
