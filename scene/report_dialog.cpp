/*
 * Turns the practice history into a report, saves it or offers it as a download, and tells the
 * outcome in a dialog. A press on the button runs Write, which reads the history into report data,
 * lays that out as a document and passes it to one of three outputs. Success and failure then meet
 * in one ending that fills the dialog's labels and shows it. path_ links Write to OpenFile: after
 * a write it is non-empty only when a file was left on the disk.
 */
#include "scene/report_dialog.h"

#include <cstdio>

#include "core/wired.h"
#include "history/history_recorder.h"
#include "history/local_day.h"
#include "i18n/language.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/players.h"
#include "platform/png_writer.h"
#include "platform/url_opener.h"
#include "report/page_picture.h"
#include "report/pdf_writer.h"
#include "report/report_data.h"
#include "report/report_download.h"
#include "report/report_layout.h"
#include "report/report_text.h"
#include "scene/scene_refs.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {

// Falls back to the English words both when no language is loaded and when the loaded one lacks
// the key, so the dialog is never left without a title.
std::string Text(const char* key, const char* english) {
    if (!i18n::Language::instance) return english;
    return i18n::Language::instance->GetString(key).value_or(english);
}

// The words of the language in use, as the game holds them.
report::Strings CurrentStrings() {
    const i18n::Language* l = i18n::Language::instance;
    // Without a named language the report gets default-built Strings. The name matters because it
    // serves as the tag for the strings and for the choice of font role.
    if (!l || l->currentLanguageUnit.name.empty()) return {};
    const std::string& tag = l->currentLanguageUnit.name;
    return report::Strings(tag, l->Strings, i18n::FontRoleForTag(tag));
}

// The name of the player who plays: the one whose folder the game plays in; empty for an
// unnamed first player or an older version's layout.
std::string PlayerName() {
    const std::string folder = platform::PlayerDataPath();
    const std::string data = platform::PersistentDataPath();
    // The player is found by comparing folder paths as plain text, so Players::Folder and
    // PlayerDataPath must spell the same folder identically.
    for (const platform::Player& p : platform::Players::List(data))
        if (platform::Players::Folder(data, p.id) == folder) return p.name;
    return "";
}

}  // namespace

// A file path as a file:// address, every byte outside the unreserved ones escaped. A Windows
// path ("C:\Users\...") has its separators turned and its drive kept: file:///C:/Users/...
std::string FileUrl(const std::string& path) {
    std::string url = "file://";
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // A path such as /home/a brings its own third slash; C:\a does not, so it is added here.
    if (drive) url += '/';
    for (size_t i = 0; i < path.size(); ++i) {
        // Unsigned, because a negative char would widen to FFFFFFC3 in the hex format below. As it
        // is, the two UTF-8 bytes of "é" become %C3%A9.
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // Without a drive a backslash is an ordinary character of a file name, and is escaped as
        // %5C.
        if (c == '\\' && drive) {
            url += '/';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || (drive && i == 1)) {
            // A colon passes only as the drive's, at index 1; elsewhere it becomes %3A.
            url += static_cast<char>(c);
        } else {
            // Exactly a percent sign, two hex digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

// The name depends only on the day and the extension, so a second report on one day gets the same
// path as the first.
std::string ReportWriter::FileName(int64_t localDay, const char* extension) {
    const history::CivilDate d = history::DateOfDay(localDay);
    char name[64];
    std::snprintf(name, sizeof name, "numerate-report-%04d-%02d-%02d.%s", d.year, d.month, d.day,
                  extension);
    return name;
}

// Without a PDF writer (the browser, Windows): the pages one under the other in one picture.
bool ReportWriter::PagesPicture(const report::Document& doc, std::string* png, std::string* error) {
    constexpr float kPixelsPerPoint = 1.25f;
    int width = 0, height = 0;
    std::vector<uint8_t> all;
    for (size_t page = 0; page < doc.pages.size(); ++page) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!report::DrawPagePicture(doc, page, kPixelsPerPoint, &w, &h, &rgba, error))
            return false;
        // Four rows of four-byte pixels, every byte 200. They are as wide as the page that
        // follows, and the picture gets the last page's width, so all pages must be equally wide.
        if (page > 0) all.insert(all.end(), static_cast<size_t>(w) * 4 * 4, 200);  // a rule
        all.insert(all.end(), rgba.begin(), rgba.end());
        width = w;
        // Counts the same four rows added above: three pages of 1000 rows give 1000 + 1004 + 1004
        // = 3008.
        height += h + (page > 0 ? 4 : 0);
    }
    *png = platform::EncodePng(width, height, all);
    return true;
}

bool ReportWriter::Write() {
    std::string error;
    bool ok = false;
    bool downloaded = false;
    if (!NUMERATE_WIRED(recorder) || !recorder->HasHistory()) {
        error = "no practice history is open";
    } else {
        // Answers just given are part of the report.
        recorder->WaitForPending();
        // One moment serves both the data and the file name, so a report made around midnight
        // cannot carry two different days.
        const history::Millis now = history::NowMillis();
        std::optional<report::ReportData> data = report::ReadReport(
            *recorder, now, report::kDefaultDays, history::FluencySeconds(), &error);
        if (data) {
            data->playerName = PlayerName();
            const report::Document doc = report::BuildReport(*data, CurrentStrings());
            // Where the page offers downloads (the browser), a picture of the pages; else the
            // PDF where this build writes one; else (Windows) that picture as a file.
            const std::string folder = platform::PlayerDataPath() + "/Reports";
            std::string png;
            if (report::CanOfferDownload()) {
                // Set before the outcome is known, so the code below has to look at ok first.
                downloaded = true;
                // A bare file name without a folder: it names the download and is shown in the
                // dialog.
                path_ = FileName(history::LocalDay(now), "png");
                ok = PagesPicture(doc, &png, &error);
                if (ok && !report::OfferDownload(path_, "image/png", png)) {
                    error = "the browser took no download";
                    ok = false;
                }
            } else if (report::CanWritePdf()) {
                path_ = folder + "/" + FileName(history::LocalDay(now), "pdf");
                // The chain stops at the first step that fails, so error keeps that step's reason.
                ok = platform::CreateDirectories(folder, &error) &&
                     report::WritePdf(doc, path_, &error);
            } else {
                path_ = folder + "/" + FileName(history::LocalDay(now), "png");
                ok = PagesPicture(doc, &png, &error) &&
                     platform::CreateDirectories(folder, &error) &&
                     platform::WriteFileAtomic(path_, png, &error);
            }
        }
    }
    if (ok) {
        platform::Log::Info("Wrote the report " + path_);
    } else {
        platform::Log::Warning("The report could not be written: " + error);
        // Also drops the path of an earlier report, so Open cannot bring up an old file after a
        // failure.
        path_.clear();
    }
    if (NUMERATE_WIRED(title))
        title->SetText(!ok ? Text("report_failed", "The report could not be written")
                       : downloaded
                           ? Text("report_downloaded", "The report page is in your downloads.")
                           : Text("report_written", "Report written to"));
    // Must run before path_ is emptied below, or a download would be announced without its name.
    if (NUMERATE_WIRED(where)) where->SetText(ok ? path_ : error);
    if (NUMERATE_WIRED(open)) open->gameObject().SetActive(ok && !downloaded);
    if (downloaded) path_.clear();  // nothing on the disk to open
    // Shown after a failure too, since the dialog is where the player reads the reason.
    if (NUMERATE_WIRED(dialog)) dialog->SetActive(true);
    return ok;
}

void ReportWriter::OpenFile() {
    if (!path_.empty()) platform::OpenUrl(FileUrl(path_));
}

void BuildReportButton(SceneRefs& refs, GameObject& panel) {
    Scene& s = *refs.scene;
    ReportWriter& writer = panel.AddComponent<ReportWriter>();
    writer.recorder = refs.history;
    // The click handlers outlive this function, so they capture pointers to the component and the
    // dialog, not references to locals.
    ReportWriter* self = &writer;

    // In the top bar, between the view's title and the top-right corner, which the tester
    // unlock takes (160 wide).
    MakeButton(s, &panel,
               {.name = "Report",
                .caption = "Report",
                .key = "report_button",
                .box = {.anchor = kTop,
                        .position = {540 - 170 - 70, -theme::kTopBarHeight / 2},
                        .size = {140, theme::kTouchHeight}},
                .face = theme::kSurface,
                .fontSize = theme::kCaptionSize,
                .captionPadding = {8, 8, 8, 8},
                .fitMin = 20,
                .onClick = [self] { self->Write(); }});

    GameObject& dialog = s.CreateObject("ReportDialog", refs.overlays);
    dialog.rect().Stretch();
    GameObject* d = &dialog;
    Dialog built = MakeDialog(
        s, dialog,
        {.cardSize = {900, 600},
         .title = {.name = "Title",
                   .text = "Report written to",
                   .key = "",
                   .box = {.anchor = kTop, .position = {0, -100}, .size = {800, 110}},
                   .fontSize = theme::kTitleSize * 0.6f,
                   .fitMin = 30},
         .text = LabelDef{.name = "Where",
                          .text = "",
                          .key = "",
                          .box = {.anchor = kTop, .position = {0, -260}, .size = {800, 200}},
                          .fontSize = theme::kCaptionSize,
                          .color = theme::kTextSecondary,
                          .fitMin = 22},
         .buttons = {{.name = "Close",
                      .caption = "Close",
                      .key = "report_close",
                      .face = theme::kSwitchOff,
                      .fitMin = 30,
                      .shortcut = platform::Key::Escape,
                      .onClick = [d] { d->SetActive(false); }},
                     {.name = "Open",
                      .caption = "Open",
                      .key = "report_open",
                      .fitMin = 30,
                      .onClick =
                          [d, self] {
                              d->SetActive(false);
                              self->OpenFile();
                          }}},
         .buttonsBottom = 50});
    // Stays hidden until Write has filled it.
    dialog.SetActive(false);
    writer.dialog = &dialog;
    // The labels are looked up by the names given in the definition above; a name changed in one
    // place must change in the other. A label not found stays null, which Write checks for.
    if (GameObject* card = built.card) {
        if (GameObject* t = card->FindChild("Title"))
            writer.title = t->GetComponent<platform::TextLabel>();
        if (GameObject* w = card->FindChild("Where")) {
            writer.where = w->GetComponent<platform::TextLabel>();
            if (writer.where) writer.where->SetWordWrap(true);
        }
    }
    // Buttons are taken to come in the order listed above: Close is 0, Open is 1. Write hides Open
    // when there is no file to open.
    if (built.buttons.size() == 2) writer.open = built.buttons[1];
    // The dialog hangs under the overlays, not under the panel, so it has to be tied to the panel
    // separately.
    CloseWithPanel(panel, dialog);
}

}  // namespace numerate::scene
