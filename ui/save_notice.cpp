// The save notice: failed writes of the save file, and the first good one after them.
#include "ui/save_notice.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "history/history_recorder.h"
#include "history/history_writer.h"
#include "i18n/language.h"
#include "persist/data_controller.h"

namespace numerate::ui {
namespace {

// The text of `key` in the language in use, or the English one when the key is missing.
std::string Text(const char* key, const char* english) {
    // Without a language object the English text still gets through, so a failure at start-up can
    // be told.
    if (!i18n::Language::instance) return english;
    return i18n::Language::instance->Strings.contains(key)
               ? i18n::Language::instance->Strings.at(key)
               : english;
}

std::string Help() {
    return Text("save_failed_help",
                "Free some space on the disk, or check that the game's folder can be written to.");
}

}  // namespace

bool SaveNotice::Showing() const {
    return panel && panel->activeSelf();
}

void SaveNotice::OnStart() {
    if (panel) panel->SetActive(false);
}

// Leaves failing_ set, so the first good write after a dismissed failure still announces itself.
void SaveNotice::Dismiss() {
    if (panel) panel->SetActive(false);
    left_ = 0;
}

// One line serves all notices: when several arise in one frame, the last Show wins. The countdown
// comes last and also runs in the frame that opened the notice.
void SaveNotice::OnUpdate() {
    if (const persist::DataController* store = persist::DataController::Instance()) {
        const persist::DataController::WriteReport& report = store->LastWrite();
        // Comparing the write count handles each report once, so a dismissed failure does not
        // return on the next frame. Of several writes between two frames, only the last is seen.
        if (report.writes != seenWrites_) {
            seenWrites_ = report.writes;
            if (report.failed) {
                failing_ = true;
                Show(Text("save_failed", "Your progress could not be saved:") + "\n" +
                         report.reason + "\n" + Help(),
                     Kind::SaveFailure);
            } else if (failing_) {
                // Good writes with no failure seen before them stay silent.
                failing_ = false;
                Show(Text("save_again", "Saved again"), Kind::News);
            }
        }
    }
    if (history && history->writer()) {
        const std::string trouble = history->writer()->Trouble();
        // The same reason is not shown twice in a row, while a changed reason opens the notice
        // again.
        if (trouble != historyTrouble_) {
            historyTrouble_ = trouble;
            if (!trouble.empty()) {
                Show(Text("history_failed", "The practice history could not be written:") + "\n" +
                         trouble + "\n" + Help(),
                     Kind::HistoryFailure);
            } else if (shown_ == Kind::HistoryFailure && Showing()) {
                // Closes only the history's own notice; a save failure shown in its place stays
                // up.
                Dismiss();  // written again
            }
        }
        if (auto rebuilt = history->writer()->TakeSalvageNotice(); rebuilt && rebuilt->foreignLog) {
            Show(Text("history_foreign_log",
                      "A file beside the practice history belonged to another one. It was set "
                      "aside, and your history is kept as it was."),
                 Kind::News);
        } else if (rebuilt) {
            std::string line = Text("history_salvaged",
                                    "The practice history was damaged. A new one keeps its {0} "
                                    "answers of {1} sessions that could still be read.");
            // Replaces the first occurrence of a three-character mark: with 120 answers, "{0}"
            // becomes "120". A translation without the mark is left unchanged.
            const auto put = [&line](const char* mark, int64_t n) {
                const size_t at = line.find(mark);
                if (at != std::string::npos) line.replace(at, 3, std::to_string(n));
            };
            put("{0}", rebuilt->answers);
            put("{1}", rebuilt->sessions);
            Show(std::move(line), Kind::News);
        }
    }
    // Failures have left_ at 0 and never enter the countdown; neither does news that was
    // dismissed.
    if (shown_ == Kind::News && left_ > 0) {
        left_ -= platform::Time::deltaTime();
        if (left_ <= 0 && panel)
            panel->SetActive(false);
        else
            platform::Time::WakeWithin(left_);  // hidden on time by a loop that waits
    }
}

// Replaces whatever notice is up, including its kind, which decides both the timing and whether
// the dismiss button appears.
void SaveNotice::Show(std::string line, Kind kind) {
    if (text) text->SetText(std::move(line));
    if (panel) panel->SetActive(true);
    shown_ = kind;
    // Good news goes by itself; a failure stays until it is dismissed or mended.
    left_ = kind == Kind::News ? seconds : 0;
    if (dismiss) dismiss->SetActive(kind != Kind::News);
}

}  // namespace numerate::ui
