// The game's writer of the practice history: a thread of its own that opens the database
// (after the first frame, checking the whole file only after an unclean exit or once a week)
// and writes the drills' sessions and answers from a queue. A frame only ever appends to the
// queue; answers wait there, in order, while another program holds the lock or the disk is
// full, and are written once they can be.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/drill_record.h"
#include "history/history_store.h"

namespace numerate::history {

// What the player is told on screen after the history was damaged and rebuilt, or a log
// of another database beside it was set aside.
struct SalvageNotice {
    int64_t sessions = 0;
    int64_t answers = 0;
    std::string movedTo;
    bool foreignLog = false;  // the history was kept as it was; only the log went aside
};

class HistoryWriter {
public:
    // A session as the recorder knows it; the writer maps it to its row.
    using Session = int64_t;

    // Starts the thread, which opens the database at path.
    explicit HistoryWriter(std::string path);
    // Writes what is queued (waiting at most kCloseWait for a lock), then closes.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    static constexpr std::chrono::milliseconds kCloseWait{3000};
    // What the destructor does, early: the lines it leaves can still be taken.
    void Close();

    Session BeginSession(const core::DrillStarted& started, Millis at);
    void AddAnswer(Session session, const core::AnswerChecked& answer, Millis asked);
    void EndSession(Session session, const core::DrillEnded& ended, Millis at);
    // Empties the history; a session still running goes on in a new row.
    void Erase();

    // Waits until everything queued so far is written (or dropped, the history being off),
    // at most `limit`; true when it is.
    bool WaitForPending(std::chrono::milliseconds limit);
    // Waits until the open has finished, at most `limit`; true when the history is on.
    bool WaitForOpen(std::chrono::milliseconds limit);
    // The history is open and written (false while opening, or when it is off).
    bool on() const;
    // Lines to log, taken by the main thread (the log is not shared between threads).
    std::vector<std::string> TakeLines();
    // True once after the open moved the file or its log aside: a reader opened before
    // then has the old one.
    bool TakeReplaced();
    // The notice of a rebuilt history, once.
    std::optional<SalvageNotice> TakeSalvageNotice();
    // Why the history cannot be written (it could not be opened, or the last write failed),
    // empty while it is written; for the player's notice.
    std::string Trouble() const;

    const std::string& path() const { return path_; }
    // Operations waiting to be written.
    size_t pending() const;

private:
    enum class Kind { Begin, Answer, End, Erase };
    struct Op {
        Kind kind = Kind::Answer;
        uint64_t seq = 0;
        Session session = 0;
        Millis at = 0;
        core::DrillStarted started;
        core::AnswerChecked answer;
        core::DrillEnded ended;
    };
    struct Row {
        int64_t id = 0;  // 0: not written yet
        core::DrillStarted started;
        Millis startedAt = 0;
    };
    enum class State { Opening, On, Off };

    void Push(Op op);
    void Run();
    void OpenStore();
    // Writes ops in one transaction; false leaves them queued.
    bool WriteBatch(const std::vector<Op>& ops, std::string* error, bool* transient);
    bool WriteErase(std::string* error, bool* transient);
    int64_t InsertSession(Row& row, std::string* error);
    void Line(std::string text);
    void LineOnce(const std::string& key, std::string text);
    bool Wait(std::chrono::milliseconds d);  // false when stopping

    const std::string path_;
    std::unique_ptr<HistoryStore> store_;  // the thread's alone
    std::map<Session, Row> rows_;          // the thread's alone: sessions not ended yet

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread: work or stop
    std::condition_variable done_;  // waiters: progress
    std::deque<Op> queue_;
    uint64_t queued_ = 0;   // sequence of the last op queued
    uint64_t written_ = 0;  // every op up to this one is written or dropped
    State state_ = State::Opening;
    bool stopping_ = false;
    bool retryNow_ = false;
    bool replaced_ = false;  // a reader waits: try again without waiting out the pause
    std::chrono::steady_clock::time_point stopBy_{};
    std::vector<std::string> lines_;
    std::vector<std::string> loggedKeys_;
    std::optional<SalvageNotice> notice_;
    std::string trouble_;
    Session nextSession_ = 1;
    std::thread thread_;
};

// The file beside the database that holds when its whole-file check last ran.
std::string CheckStampPath(const std::string& database);

}  // namespace numerate::history
