// The scene's link to the practice history: it hears the drill's start, answers and end and
// hands them to the history's writer thread. It never changes the drill and never makes a
// frame wait for the database: when it cannot be opened or written, the reason is logged and
// the drill goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/drill_record.h"
#include "core/practice_source.h"
#include "engine/component.h"
#include "history/fluency.h"
#include "history/progress.h"

struct sqlite3;

namespace numerate::history {

class HistoryStore;
class HistoryWriter;
class PracticeChooser;

// The preference that holds the fluency time of the practice menu, in whole seconds.
constexpr const char* kFluencySecondsPref = "fluencySeconds";
double FluencySeconds();  // the preference, or the default when unset or not one of 2, 3, 5, 10

// What a view keeps of its last read to tell whether the history changed since: the reader it
// went through (a new one after the file was replaced) and that reader's change mark.
struct ReadMark {
    uint64_t reader = 0;
    std::pair<int64_t, int64_t> change;
    bool operator==(const ReadMark&) const = default;
};

class HistoryRecorder : public platform::Component, public core::PracticeSource {
public:
    HistoryRecorder();
    ~HistoryRecorder() override;

    void DrillStarted(const core::DrillStarted& started);
    void AnswerChecked(const core::AnswerChecked& answer);
    void DrillEnded(const core::DrillEnded& ended);

    // The practice drill's problems, by the schedule read from the history when it begins.
    void BeginPractice(int32_t operationId, const core::PracticeFacts& facts, bool review) override;
    std::optional<std::pair<int32_t, int32_t>> NextPracticeProblem() override;
    std::pair<std::vector<std::pair<int32_t, int32_t>>, std::vector<std::pair<int32_t, int32_t>>>
    PracticeChanges() const override;
    double PracticeFluencySeconds() const override;
    bool PracticeIsCheck() const override;
    std::vector<int32_t> PracticeKnownTables() const override;
    const PracticeChooser* chooser() const { return chooser_.get(); }

    // The views' reads, on the main thread. The recorder owns the connection they go
    // through; each read waits first (a moment at most) for every answer handed over so far
    // to be written, so it sees them all.
    // Whether this run has a history to read (false when it cannot be opened).
    bool HasHistory() const { return EnsureOpen(); }
    // nullopt without a history or when the mark cannot be read.
    std::optional<ReadMark> ChangeMark() const;
    // As history::ReadFluency, ReadFactDetail and ReadProgress; nullopt with the reason in
    // *error when the read fails or there is no history.
    std::optional<OperationFluency> ReadFluency(int32_t operationId, double fluencySeconds,
                                                Millis now, std::string* error) const;
    std::optional<FactDetail> ReadFactDetail(int32_t operationId, int32_t x, int32_t y,
                                             std::string* error) const;
    std::optional<Progress> ReadProgress(Millis now, std::string* error) const;
    // One read of a layer above with queries of its own (the printed report) on the same
    // connection, lent for the call only; false with the reason in *error when there is no
    // history, else what `read` returns.
    bool ReadWith(const std::function<bool(sqlite3* db, std::string* error)>& read,
                  std::string* error) const;

    // The database itself, or null (no history this run), after the same wait: for tools and
    // tests that lay out a history. Views read through the functions above.
    HistoryStore* store() const;
    // Empties the history; a drill running goes on into a new session.
    void EraseHistory();
    // Waits (at most `limit`) until everything handed over is written; true when it is.
    bool WaitForPending(std::chrono::milliseconds limit = kReadWait) const;
    HistoryWriter* writer() const { return writer_.get(); }
    // The longest a read waits for the writer.
    static constexpr std::chrono::milliseconds kReadWait{1000};

    // Forgets which lines were logged this run (tests start each case afresh).
    static void ResetRunLog();

protected:
    // Starts the writer, which opens the database on its own thread.
    void OnStart() override;
    // Logs what the writer has to say.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool EnsureOpen() const;
    void StartWriter() const;
    void Cut();  // ends the open session, if any, as not completed

    mutable std::unique_ptr<HistoryWriter> writer_;
    mutable std::unique_ptr<HistoryStore> store_;  // the main thread's reader
    mutable bool readerTried_ = false;
    mutable uint64_t readerNumber_ = 0;  // counts the readers opened, for ReadMark
    int updatesBeforeWriter_ = 0;        // > 0: the update that counts it down starts the writer
    core::DrillKind kind_ = core::DrillKind::TimedGame;
    int64_t session_ = 0;   // the open session (the writer's number), 0: none
    int32_t answered_ = 0;  // answers and right answers written for the open session
    int32_t right_ = 0;
    std::unique_ptr<PracticeChooser> chooser_;
    int32_t practiceOperation_ = 0;
    int practiceFact_ = -1;  // the fact on screen
};

}  // namespace numerate::history
