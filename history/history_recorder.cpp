// The practice history's recorder component.
#include "history/history_recorder.h"

#include <mutex>
#include <set>

#include "history/fluency.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace numerate::history {

namespace {

// Records drills and their answers in the history store and steers the practice drill from the
// same answers. The store is opened once, on first need, and session_ is 0 whenever no drill is
// being recorded, which turns the writes into no-ops. Practice goes on without a store, because
// the chooser keeps its facts in memory. NextPracticeProblem remembers the fact it hands out, and
// AnswerChecked credits the next practice answer to it. Failures are logged sparingly and do not
// stop the drill.
std::mutex logMutex;
std::set<std::string> loggedThisRun;

// Logs a line unless one of the same key was logged this run.
void LogOnce(const std::string& key, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(logMutex);
        // insert reports false for a key already present. The lock covers only the set and is
        // released before the line is logged.
        if (!loggedThisRun.insert(key).second) return;
    }
    platform::Log::Warning(line);
}

}  // namespace

double FluencySeconds() {
    const int s =
        platform::Prefs::GetInt(kFluencySecondsPref, static_cast<int>(kDefaultFluencySeconds));
    // Other stored values fall back to the default: 4 gives 3.0, not the nearest choice.
    return s == 2 || s == 3 || s == 5 || s == 10 ? s : kDefaultFluencySeconds;
}

HistoryRecorder::HistoryRecorder() = default;
HistoryRecorder::~HistoryRecorder() = default;

void HistoryRecorder::ResetRunLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    loggedThisRun.clear();
}

bool HistoryRecorder::EnsureOpen() {
    if (!opened_) {
        // Set before the attempt, so a failed open is not retried and later calls just return
        // false.
        opened_ = true;
        OpenResult result = HistoryStore::Open(DatabasePath(), OpenMode::Game);
        if (!result.message.empty()) LogOnce(result.message, result.message);
        store_ = std::move(result.store);
    }
    return store_ != nullptr;
}

void HistoryRecorder::WriteFailed(const std::string& what, const std::string& error) {
    // All write failures share one key, so a failed answer is not logged after a failed start
    // until ResetRunLog clears the set.
    LogOnce("write", "The practice history could not " + what + " (" + error +
                         "); the game goes on, and further failures this run are not logged");
}

// Closes a drill that never reported its end, as unscored and with the counts stored so far.
// DrillEnded zeroes session_, so a second call does nothing.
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
    // Must come before kind_ and the counts are overwritten, since it closes the previous drill
    // with them.
    Cut();
    kind_ = started.kind;
    answered_ = right_ = 0;
    if (!EnsureOpen()) return;
    std::string error;
    session_ = store_->BeginSession(started, NowMillis(), &error);
    if (session_ == 0) WriteFailed("record a drill's start", error);
}

void HistoryRecorder::AnswerChecked(const core::AnswerChecked& answer) {
    // Works back from now to when the problem was asked. Adding 0.5 rounds to the nearest
    // millisecond: an age of 1.25 s gives 1250.
    const Millis asked = NowMillis() - static_cast<Millis>(answer.age * 1000.0f + 0.5f);
    // Runs before the session test below, so practice adapts even when nothing can be stored.
    if (kind_ == core::DrillKind::Practice && chooser_ && practiceFact_ >= 0 &&
        answer.operationId == practiceOperation_) {
        FactAnswer fact{asked, answer.correct, std::nullopt};
        if (answer.given) fact.seconds = answer.seconds;
        chooser_->Answered(practiceFact_, fact);
    }
    if (session_ == 0 || !store_) return;
    std::string error;
    if (!store_->AddAnswer(session_, answer, asked, &error)) {
        WriteFailed("record an answer", error);
        return;
    }
    // Reached only after a successful write, so the totals Cut reports match the stored answers.
    ++answered_;
    if (answer.correct) ++right_;
}

void HistoryRecorder::BeginPractice(int32_t operationId) {
    practiceOperation_ = operationId;
    // No fact is out yet, so an answer arriving before NextPracticeProblem is not credited to the
    // new chooser.
    practiceFact_ = -1;
    const double fluency = FluencySeconds();
    // If the store cannot be opened or read, these defaults stand and all 100 facts count as new.
    OperationFluency facts;
    facts.operationId = operationId;
    if (EnsureOpen()) {
        std::string error;
        if (auto read = ReadFluency(store_->db(), operationId, fluency, &error)) {
            facts = std::move(*read);
        } else {
            LogOnce("read", "The practice history could not be read (" + error +
                                "); practice starts from nothing");
        }
    }
    // The chooser calls back into this recorder for its draws and clamps them to 3 to 5 itself.
    chooser_ = std::make_unique<PracticeChooser>(std::move(facts), fluency,
                                                 [this] { return scene().random().Range(3, 6); });
}

std::pair<int32_t, int32_t> HistoryRecorder::NextPracticeProblem() {
    if (!chooser_) BeginPractice(practiceOperation_ ? practiceOperation_ : 3);
    practiceFact_ = chooser_->Next(NowMillis());
    // Undoes the fact numbering: fact 47 is x = 5, y = 8, which FactOperands turns into the
    // operands to show.
    return FactOperands(practiceOperation_, practiceFact_ / 10 + 1, practiceFact_ % 10 + 1);
}

std::pair<std::vector<std::pair<int32_t, int32_t>>, std::vector<std::pair<int32_t, int32_t>>>
HistoryRecorder::PracticeChanges() const {
    std::pair<std::vector<std::pair<int32_t, int32_t>>, std::vector<std::pair<int32_t, int32_t>>>
        out;
    if (!chooser_) return out;
    // These pairs are x and y positions, not passed through FactOperands as the problems are.
    for (int f : chooser_->BecameFluent()) out.first.emplace_back(f / 10 + 1, f % 10 + 1);
    for (int f : chooser_->Slipped()) out.second.emplace_back(f / 10 + 1, f % 10 + 1);
    return out;
}

void HistoryRecorder::DrillEnded(const core::DrillEnded& ended) {
    if (session_ == 0 || !store_) return;
    std::string error;
    if (!store_->EndSession(session_, ended, NowMillis(), &error))
        WriteFailed("record a drill's end", error);
    // Cleared even when the write failed, so the end is not tried again and later answers are not
    // added to this session.
    session_ = 0;
}

void HistoryRecorder::OnStart() {
    EnsureOpen();
}

void HistoryRecorder::OnDestroy() {
    // A drill cut by a reload or a closed window keeps its end time, marked as not completed.
    Cut();
    // Must follow Cut, which needs the store to write the end. opened_ stays true, so EnsureOpen
    // will not open it again.
    store_.reset();
}

}  // namespace numerate::history
