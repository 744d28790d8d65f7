// The view over time: its title and the charts, read from the practice history each time
// the view opens (never per frame).
#include "core/wired.h"
#include "history/history_recorder.h"
#include "platform/log.h"
#include "scene/over_time_charts.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {

// On the panel: reads the history as the view opens and hands it to the charts.
class ReadProgressOnOpen : public platform::Component {
public:
    OverTimeCharts* charts = nullptr;
    const history::HistoryRecorder* recorder = nullptr;

private:
    bool loadedOnce_ = false;

protected:
    void OnEnable() override {
        // The scene's load enables every view once before the menus hide all but the first:
        // that enable reads nothing, so the first frame never waits for the history.
        const bool atLoad = !loadedOnce_;
        loadedOnce_ = true;
        if (!NUMERATE_WIRED(charts) || atLoad) return;
        history::Progress progress;
        if (NUMERATE_WIRED(recorder) && recorder->HasHistory()) {
            std::string error;
            if (auto read = recorder->ReadProgress(history::NowMillis(), &error))
                progress = std::move(*read);
            else
                platform::Log::Warning("Over time: the history cannot be read: " + error);
        }
        charts->Show(progress);
    }
};

}  // namespace

void BuildOverTimeView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "OverTime");
    refs.panel(core::View::OverTime) = &panel;
    MakeViewTitle(s, panel, {.text = "Over time", .key = "over_time_title"});
    OverTimeCharts& charts = BuildOverTimeCharts(s, panel);
    auto& reader = panel.AddComponent<ReadProgressOnOpen>();
    reader.charts = &charts;
    reader.recorder = refs.history;
}

}  // namespace numerate::scene
