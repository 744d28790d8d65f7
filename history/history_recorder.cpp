// The practice history's recorder component.
#include "history/history_recorder.h"

#include <mutex>
#include <set>

#include "engine/random.h"
#include "engine/scene.h"
#include "history/fluency.h"
#include "history/history_store.h"
#include "history/history_writer.h"
#include "history/practice_chooser.h"
#include "history/reports.h"
#include "platform/log.h"
#include "platform/prefs.h"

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

void HistoryRecorder::StartWriter() const {
    if (!writer_) writer_ = std::make_unique<HistoryWriter>(DatabasePath());
}

bool HistoryRecorder::WaitForPending(std::chrono::milliseconds limit) const {
    StartWriter();
    return writer_->WaitForPending(limit);
}

// The reader sees what the writer wrote: every answer handed over is written first (unless a
// lock held elsewhere makes that take longer than a moment).
bool HistoryRecorder::EnsureOpen() const {
    StartWriter();
    writer_->WaitForPending(kReadWait);
    // A file already at this schema needs nothing of the writer's open (its check, a
    // migration) to be read: the reader opens at once, so a view shown at start-up does not
    // wait for the check.
    if (writer_->TakeReplaced()) {
        store_.reset();
        readerTried_ = false;
    }
    const bool ready =
        writer_->on() || SchemaVersionOf(writer_->path()) == HistoryStore::kSchemaVersion;
    if (!store_ && !readerTried_ && (ready || writer_->WaitForOpen(kReadWait))) {
        // Read-write but never creating or migrating (the writer did that): the views read
        // through it, and tools and tests lay out histories through it.
        OpenResult result = HistoryStore::Open(writer_->path(), OpenMode::Existing);
        store_ = std::move(result.store);
        if (store_) ++readerNumber_;
        // Tried early, before the writer's open has moved a foreign log aside or rebuilt a
        // damaged file, it is tried again later; once the writer is on, once only.
        if (store_ || writer_->on()) {
            readerTried_ = true;
            if (!result.message.empty()) LogOnce(result.message, result.message);
        }
    }
    return store_ != nullptr;
}

HistoryStore* HistoryRecorder::store() const {
    return EnsureOpen() ? store_.get() : nullptr;
}

namespace {
constexpr const char* kNoHistory = "no practice history this run";
}

std::optional<ReadMark> HistoryRecorder::ChangeMark() const {
    if (!EnsureOpen()) return std::nullopt;
    const auto change = history::ChangeMark(store_->db());
    if (!change) return std::nullopt;
    return ReadMark{readerNumber_, *change};
}

std::optional<OperationFluency> HistoryRecorder::ReadFluency(int32_t operationId,
                                                             double fluencySeconds, Millis now,
                                                             std::string* error) const {
    if (!EnsureOpen()) {
        if (error) *error = kNoHistory;
        return std::nullopt;
    }
    return history::ReadFluency(store_->db(), operationId, fluencySeconds, now, error);
}

std::optional<FactDetail> HistoryRecorder::ReadFactDetail(int32_t operationId, int32_t x, int32_t y,
                                                          std::string* error) const {
    if (!EnsureOpen()) {
        if (error) *error = kNoHistory;
        return std::nullopt;
    }
    return history::ReadFactDetail(store_->db(), operationId, x, y, error);
}

bool HistoryRecorder::ReadWith(const std::function<bool(sqlite3* db, std::string* error)>& read,
                               std::string* error) const {
    if (!EnsureOpen()) {
        if (error) *error = kNoHistory;
        return false;
    }
    return read(store_->db(), error);
}

std::optional<Progress> HistoryRecorder::ReadProgress(Millis now, std::string* error) const {
    if (!EnsureOpen()) {
        if (error) *error = kNoHistory;
        return std::nullopt;
    }
    return history::ReadProgress(store_->db(), now, error);
}

void HistoryRecorder::EraseHistory() {
    StartWriter();
    writer_->Erase();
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
    Cut();
    kind_ = started.kind;
    answered_ = right_ = 0;
    StartWriter();
    session_ = writer_->BeginSession(started, NowMillis());
}

void HistoryRecorder::AnswerChecked(const core::AnswerChecked& answer) {
    const Millis asked = NowMillis() - static_cast<Millis>(answer.age * 1000.0f + 0.5f);
    if (kind_ == core::DrillKind::Practice && chooser_ && practiceFact_ >= 0 &&
        answer.operationId == practiceOperation_) {
        FactAnswer fact{asked, answer.correct, std::nullopt, answer.typed};
        if (answer.given) fact.seconds = answer.seconds;
        chooser_->Answered(practiceFact_, fact);
    }
    if (session_ == 0 || !writer_) return;
    writer_->AddAnswer(session_, answer, asked);
    ++answered_;
    if (answer.correct) ++right_;
}

void HistoryRecorder::BeginPractice(int32_t operationId, const core::PracticeFacts& facts,
                                    bool review) {
    practiceOperation_ = operationId;
    practiceFact_ = -1;
    const double fluency = FluencySeconds();
    const Millis now = NowMillis();
    OperationFluency read;
    read.operationId = operationId;
    read.judgedAt = now;
    if (EnsureOpen()) {
        std::string error;
        if (auto got = history::ReadFluency(store_->db(), operationId, fluency, now, &error)) {
            read = std::move(*got);
        } else {
            LogOnce("read", "The practice history could not be read (" + error +
                                "); practice starts from nothing");
        }
    }
    FactSet set;
    for (size_t i = 0; i < set.size(); ++i) set[i] = facts[i];
    PracticeChooser::Mode mode =
        review ? PracticeChooser::Mode::Review : PracticeChooser::Mode::Practice;
    if (!review && store_) {
        std::string error;
        if (const auto before = PractisedBefore(store_->db(), operationId, &error);
            before && !*before)
            mode = PracticeChooser::Mode::Check;
    }
    chooser_ = std::make_unique<PracticeChooser>(
        std::move(read), fluency, [this] { return scene().random().Range(3, 6); }, set, mode);
}

bool HistoryRecorder::PracticeIsCheck() const {
    return chooser_ && chooser_->mode() == PracticeChooser::Mode::Check;
}

std::vector<int32_t> HistoryRecorder::PracticeKnownTables() const {
    return chooser_ ? chooser_->KnownTables() : std::vector<int32_t>{};
}

std::optional<std::pair<int32_t, int32_t>> HistoryRecorder::NextPracticeProblem() {
    if (!chooser_) BeginPractice(practiceOperation_ ? practiceOperation_ : 3, {}, false);
    const std::optional<int> fact = chooser_->Next(NowMillis());
    if (!fact) return std::nullopt;
    practiceFact_ = *fact;
    return FactOperands(practiceOperation_, practiceFact_ / 10 + 1, practiceFact_ % 10 + 1);
}

double HistoryRecorder::PracticeFluencySeconds() const {
    return FluencySeconds();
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
    if (session_ == 0 || !writer_) return;
    writer_->EndSession(session_, ended, NowMillis());
    session_ = 0;
}

void HistoryRecorder::OnStart() {
#ifdef __EMSCRIPTEN__
    // A browser page has no threads: the open (the first one creates the file) would hold
    // up the page's first frame, so it comes with the next frame, or sooner when a drill
    // or a read needs it.
    updatesBeforeWriter_ = 2;
#else
    StartWriter();
#endif
}

void HistoryRecorder::OnUpdate() {
    if (!writer_ && updatesBeforeWriter_ > 0 && --updatesBeforeWriter_ == 0) StartWriter();
    if (!writer_) return;
    for (const std::string& line : writer_->TakeLines()) LogOnce(line, line);
}

void HistoryRecorder::OnDestroy() {
    // A drill cut by a reload or a closed window keeps its end time, marked as not completed.
    Cut();
    store_.reset();  // the reader goes first, so the writer's close is the last and tidies up
    if (writer_) {
        writer_->Close();  // writes what waits (a few seconds at most), then closes
        for (const std::string& line : writer_->TakeLines()) LogOnce(line, line);
        writer_.reset();
    }
}

}  // namespace numerate::history
