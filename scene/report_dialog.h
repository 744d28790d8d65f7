// The Progress view's Report button: it writes the printable report of the player's history
// (report/report_layout.h, the same pages as numerate-history report) and says in a dialog
// where it went, with a button that opens it. On the Linux desktop the report is a PDF in the
// player's Reports folder; on Windows, which has no PDF writer, a PNG picture of its pages
// there; in the browser, that picture offered as a download.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/label.h"
#include "engine/selectable.h"

namespace numerate::history {
class HistoryRecorder;
}
namespace numerate::report {
struct Document;
}

namespace numerate::scene {

struct SceneRefs;

// The file:// address the desktop opens a written report by (a Windows path keeps its drive).
std::string FileUrl(const std::string& path);

class ReportWriter : public platform::Component {
public:
    // Scene fields.
    history::HistoryRecorder* recorder = nullptr;
    platform::GameObject* dialog = nullptr;
    platform::TextLabel* title = nullptr;
    platform::TextLabel* where = nullptr;  // the file's path, or the reason it failed
    platform::Button* open = nullptr;

    // Writes the report now and opens the dialog; true when the file was written.
    bool Write();
    void OpenFile();  // hands the file to the desktop (its PDF viewer)
    const std::string& lastPath() const { return path_; }
    // The name the player's report gets on a day: "numerate-report-2026-12-31.pdf".
    static std::string FileName(int64_t localDay, const char* extension);

private:
    bool PagesPicture(const report::Document& doc, std::string* png, std::string* error);
    std::string path_;
};

// Adds the button to the Progress view's top bar and the dialog to the overlays.
void BuildReportButton(SceneRefs& refs, platform::GameObject& panel);

}  // namespace numerate::scene
