// The practice history's recorder component.
#include "history/history_recorder.h"

#include <mutex>
#include <set>

#include "history/history_store.h"
#include "platform/log.h"

namespace numerate::history {

namespace {

std::mutex logMutex;
std::set<std::string> loggedThisRun;

// Logs a line unless one of the same key was logged this run.
void LogOnce(const std::string& key, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (!loggedThisRun.insert(key).second) return;
    }
    platform::Log::Warning(line);
}

}  // namespace

HistoryRecorder::HistoryRecorder() = default;
HistoryRecorder::~HistoryRecorder() = default;

void HistoryRecorder::ResetRunLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    loggedThisRun.clear();
}

bool HistoryRecorder::EnsureOpen() {
    if (!opened_) {
        opened_ = true;
        OpenResult result = HistoryStore::Open(DatabasePath(), OpenMode::Game);
        if (!result.message.empty()) LogOnce(result.message, result.message);
        store_ = std::move(result.store);
    }
    return store_ != nullptr;
}

void HistoryRecorder::WriteFailed(const std::string& what, const std::string& error) {
    LogOnce("write", "The practice history could not " + what + " (" + error +
                         "); the game goes on, and further failures this run are not logged");
}

void HistoryRecorder::Cut() {
    if (session_ == 0) return;
    core::DrillEnded ended;
    ended.kind = kind_;
    ended.scored = false;
    ended.problems = answered_;
    ended.rightAnswers = right_;
    DrillEnded(ended);
}

void HistoryRecorder::DrillStarted(const core::DrillStarted& started) {
    Cut();
    kind_ = started.kind;
    answered_ = right_ = 0;
    if (!EnsureOpen()) return;
    std::string error;
    session_ = store_->BeginSession(started, NowMillis(), &error);
    if (session_ == 0) WriteFailed("record a drill's start", error);
}

void HistoryRecorder::AnswerChecked(const core::AnswerChecked& answer) {
    if (session_ == 0 || !store_) return;
    std::string error;
    const Millis asked = NowMillis() - static_cast<Millis>(answer.age * 1000.0f + 0.5f);
    if (!store_->AddAnswer(session_, answer, asked, &error)) {
        WriteFailed("record an answer", error);
        return;
    }
    ++answered_;
    if (answer.correct) ++right_;
}

void HistoryRecorder::DrillEnded(const core::DrillEnded& ended) {
    if (session_ == 0 || !store_) return;
    std::string error;
    if (!store_->EndSession(session_, ended, NowMillis(), &error)) WriteFailed("record a drill's end", error);
    session_ = 0;
}

void HistoryRecorder::OnStart() { EnsureOpen(); }

void HistoryRecorder::OnDestroy() {
    // A drill cut by a reload or a closed window keeps its end time, marked as not completed.
    Cut();
    store_.reset();
}

}  // namespace numerate::history
