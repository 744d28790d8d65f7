// The practice history's writer thread and its queue.
#include "history/history_writer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "platform/files.h"
#include "platform/path_utf8.h"

namespace numerate::history {

namespace {

// Game calls become numbered ops appended to a queue under mutex_. One writer thread opens the
// store, copies ops from the front in batches, writes each batch, and removes it once it is
// written or has failed for good. A passing failure leaves the batch queued for another try after
// a growing pause, until Close sets a deadline. The store and the session-to-row map belong to the
// writing side and are used without the lock, so Close joins the thread before freeing the store.
// Under Emscripten the same loop runs inside the calls themselves.
constexpr Millis kCheckEvery = 7LL * 24 * 3600 * 1000;  // the whole-file check, at most weekly
constexpr size_t kBatch = 512;                          // ops per transaction at most
constexpr std::chrono::milliseconds kFirstRetry{10};
constexpr std::chrono::milliseconds kLastRetry{1000};

// Failures that pass: another program's lock, a full disk, a folder made read-only for a
// while. The ops stay queued and are tried again.
bool Transient(int code) {
    // The low byte of an extended SQLite code is its primary code, so variants count too:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

bool IsForeignKey(int code) {
    // Compares the whole extended code (787); its low byte, 19, is shared by every constraint
    // failure.
    return code == SQLITE_CONSTRAINT_FOREIGNKEY;
}

// The file beside the database says when its whole check last ran; a check is due when it
// is missing, unreadable, older than a week or in the future.
bool CheckDue(const std::string& database, Millis now) {
    std::ifstream in(platform::PathFromUtf8(CheckStampPath(database)));
    long long at = 0;
    if (!(in >> at)) return true;
    // A stamp six days old is not due. One up to a day ahead of the clock is tolerated, so a small
    // clock change does not force a check.
    return now - at >= kCheckEvery || at > now + 24LL * 3600 * 1000;
}

// Written straight to the system, not through the game's file layer: this runs on the
// writer's thread, and the file layer belongs to the main one.
#ifdef _WIN32  // wide paths; the file is replaced by the system's own call
void StampCheck(const std::string& database, Millis now) {
    const std::string path = CheckStampPath(database), temporary = path + ".tmp";
    bool ok;
    {
        // The inner block closes the stream before the rename, since Windows by default refuses to
        // move a file that is still open.
        std::ofstream out(platform::PathFromUtf8(temporary), std::ios::binary | std::ios::trunc);
        out << now << "\n";
        ok = static_cast<bool>(out.flush());
    }
    std::error_code ignored;
    if (!ok || !platform::FileSystem::Real().Rename(temporary, path, nullptr))
        std::filesystem::remove(platform::PathFromUtf8(temporary), ignored);
}

bool UncleanExit(const std::string& database) {
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::PathFromUtf8(database + "-wal"), error);
    return !error && size > 32;
}
#else
// Writes a temporary file and renames it over the stamp, so a failed write leaves the old stamp in
// place. Failures are not reported: the stamp just stays old or missing, and the check comes due
// again sooner.
void StampCheck(const std::string& database, Millis now) {
    const std::string path = CheckStampPath(database), temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string text = std::to_string(now) + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

// A log with frames in it at start-up: the last game did not close its history.
bool UncleanExit(const std::string& database) {
    struct stat st {};
    return ::stat((database + "-wal").c_str(), &st) == 0 && st.st_size > 32;
}
#endif

}  // namespace

std::string CheckStampPath(const std::string& database) {
    return database + ".checked";
}

HistoryWriter::HistoryWriter(std::string path) : path_(std::move(path)) {
#ifdef __EMSCRIPTEN__
    OpenStore();  // a browser page has no threads: everything happens in the call
#else
    // Started in the constructor's body, when every member Run uses has been initialised.
    thread_ = std::thread([this] { Run(); });
#endif
}

HistoryWriter::~HistoryWriter() {
    Close();
}

void HistoryWriter::Close() {
#ifdef __EMSCRIPTEN__
    Run();  // one more try at what waits
#endif
    {
        // The deadline is set under the same lock as stopping_, because Wait reads stopBy_ as soon
        // as it sees the flag. It limits the retries only; a write already under way is not cut
        // short.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        stopBy_ = std::chrono::steady_clock::now() + kCloseWait;
    }
    wake_.notify_all();
    // The thread uses store_ without a lock, so it must have finished before the store is freed.
    if (thread_.joinable()) thread_.join();
    store_.reset();
}

void HistoryWriter::Push(Op op) {
    {
        // Numbering and appending under one lock keeps the queue in seq order, which lets written_
        // stand for every op up to that number.
        std::lock_guard<std::mutex> lock(mutex_);
        op.seq = ++queued_;
        queue_.push_back(std::move(op));
    }
    wake_.notify_one();
#ifdef __EMSCRIPTEN__
    Run();
#endif
}

// Returns the writer's own session number at once instead of a database row id, so the caller need
// not wait for the insert. WriteBatch later ties the number to a row.
HistoryWriter::Session HistoryWriter::BeginSession(const core::DrillStarted& started, Millis at) {
    Op op;
    op.kind = Kind::Begin;
    op.started = started;
    op.at = at;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        op.session = nextSession_++;
    }
    const Session session = op.session;
    Push(std::move(op));
    return session;
}

void HistoryWriter::AddAnswer(Session session, const core::AnswerChecked& answer, Millis asked) {
    Op op;
    op.kind = Kind::Answer;
    op.session = session;
    op.answer = answer;
    op.at = asked;
    Push(std::move(op));
}

void HistoryWriter::EndSession(Session session, const core::DrillEnded& ended, Millis at) {
    Op op;
    op.kind = Kind::End;
    op.session = session;
    op.ended = ended;
    op.at = at;
    Push(std::move(op));
}

// The erase takes its place in the queue: ops pushed before it are handled first, and ops pushed
// after it go into the emptied history.
void HistoryWriter::Erase() {
    Op op;
    op.kind = Kind::Erase;
    Push(std::move(op));
}

bool HistoryWriter::WaitForPending(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target is fixed here, so ops pushed during the wait do not prolong it.
    const uint64_t target = queued_;
    retryNow_ = true;  // a waiting writer tries again at once
    wake_.notify_all();
    return done_.wait_for(lock, limit, [&] { return written_ >= target; });
}

bool HistoryWriter::WaitForOpen(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    retryNow_ = true;
    wake_.notify_all();
    // A false result can mean either that the time ran out or that the open failed for good.
    done_.wait_for(lock, limit, [&] { return state_ != State::Opening; });
    return state_ == State::On;
}

bool HistoryWriter::on() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::On;
}

size_t HistoryWriter::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::vector<std::string> HistoryWriter::TakeLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(lines_, {});
}

bool HistoryWriter::TakeReplaced() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(replaced_, false);
}

std::optional<SalvageNotice> HistoryWriter::TakeSalvageNotice() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(notice_, std::nullopt);
}

std::string HistoryWriter::Trouble() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trouble_;
}

void HistoryWriter::Line(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(text));
}

// Keys are kept for the writer's lifetime. Failed starts, answers, ends and whole batches share
// the key "write", so only the first of them is logged.
void HistoryWriter::LineOnce(const std::string& key, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(loggedKeys_.begin(), loggedKeys_.end(), key) != loggedKeys_.end()) return;
    loggedKeys_.push_back(key);
    lines_.push_back(std::move(text));
}

// Pauses between two tries; the caller must not hold mutex_, which is not recursive. False means
// that the closing deadline has passed and the caller should give up.
bool HistoryWriter::Wait(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
        // Closing: keep trying until the deadline, at the same pace.
        const auto left = stopBy_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        lock.unlock();
        // A plain sleep, because stopping_ is already set and would end a wait on wake_ at once.
        // With a pause of 1000 ms and 200 ms left it sleeps 200 ms, which allows one last try.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(d, left));
        return true;
    }
    // A request that came while the writer was busy is still set here and skips this pause. Being
    // woken by Close also returns true, so one more try follows before the deadline counts.
    if (!retryNow_) wake_.wait_for(lock, d, [&] { return retryNow_ || stopping_; });
    retryNow_ = false;
    return true;
}

void HistoryWriter::OpenStore() {
    const Millis now = NowMillis();
    // Asked before the open, because opening a database can itself create or change the -wal file.
    const bool full = UncleanExit(path_) || CheckDue(path_, now);
    auto retry = kFirstRetry;
    for (;;) {
        OpenResult r = HistoryStore::Open(path_, OpenMode::Game, {full});
        if (r.store) {
            if (!r.message.empty()) Line(r.message);
            // Stamped only after a successful open, so a check that did not complete stays due.
            if (full) StampCheck(path_, now);
            std::lock_guard<std::mutex> lock(mutex_);
            if (r.salvaged) notice_ = SalvageNotice{r.keptSessions, r.keptAnswers, "", false};
            if (r.foreignLog && !r.salvaged) notice_ = SalvageNotice{0, 0, "", true};
            store_ = std::move(r.store);
            state_ = State::On;
            done_.notify_all();
            return;
        }
        // Any failure other than a lock is final: the loop ends, the state becomes Off, and Run
        // then drops what is queued.
        if (!r.busy) {
            if (!r.message.empty()) Line(r.message);
            std::lock_guard<std::mutex> lock(mutex_);
            trouble_ = r.message.empty() ? std::string("cannot be opened") : r.message;
            break;
        }
        LineOnce("open-busy",
                 "The practice history is locked by another program; answers wait and are "
                 "written once it lets go");
        if (!Wait(retry)) break;
        // The pauses run 10, 20, 40, 80, 160, 320, 640 and then 1000 ms.
        retry = std::min(retry * 2, kLastRetry);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Off;
    done_.notify_all();
}

// Uses the start details kept in the row, so a session made again carries its original start time.
// It leaves row.id alone, since WriteBatch may store the new id only after its commit; 0 means
// failure.
int64_t HistoryWriter::InsertSession(Row& row, std::string* error) {
    return store_->BeginSession(row.started, row.startedAt, error);
}

bool HistoryWriter::WriteBatch(const std::vector<Op>& ops, std::string* error, bool* transient) {
    // Kept apart from rows_ until the commit: after a rollback these ids would point to rows that
    // do not exist.
    std::map<Session, int64_t> fresh;  // rows made in this transaction
    std::set<Session> ended;
    // Nothing has been written yet, so a failure here keeps the ops queued whatever its code.
    if (!store_->Begin(error)) {
        *transient = true;
        return false;
    }
    auto abort = [&] {
        store_->Rollback();
        *transient = Transient(store_->lastErrorCode());
        return false;
    };
    // The row of a session, made now when there is none (its start failed, or an erase or
    // another program removed it).
    auto rowOf = [&](Session s, bool remake) -> int64_t {
        auto it = rows_.find(s);
        if (it == rows_.end()) return 0;
        auto f = fresh.find(s);
        // An id made in this transaction wins over the one in rows_, which may be 0 or belong to a
        // row that is gone.
        int64_t id = f != fresh.end() ? f->second : it->second.id;
        if (id == 0 || remake) {
            id = InsertSession(it->second, error);
            if (id != 0) fresh[s] = id;
        }
        return id;
    };
    for (const Op& op : ops) {
        switch (op.kind) {
            case Kind::Begin: {
                // This entry survives a rollback, which does no harm: the retried batch sets the
                // same values again.
                Row& row = rows_[op.session];
                row.started = op.started;
                row.startedAt = op.at;
                row.id = 0;
                const int64_t id = InsertSession(row, error);
                if (id == 0) {
                    if (Transient(store_->lastErrorCode())) return abort();
                    LineOnce("write", "The practice history could not record a drill's start (" +
                                          *error + ")");
                    // The entry stays with id 0, so the session's next answer or end tries the
                    // insert again through rowOf.
                    break;
                }
                fresh[op.session] = id;
                break;
            }
            case Kind::Answer:
            case Kind::End: {
                bool remade = false;
                // Goes round at most twice. If the row has vanished, the first try fails on the
                // foreign key, rowOf inserts a new row, and the op is tried on that; a second such
                // failure is logged and the op skipped.
                for (;;) {
                    const int64_t id = rowOf(op.session, remade);
                    if (id == 0) {
                        // For an unknown session rowOf makes no database call, so the last error
                        // code would belong to something earlier; hence the test of rows_ first.
                        if (rows_.count(op.session) && Transient(store_->lastErrorCode()))
                            return abort();
                        break;  // a session never begun here: nothing to add to
                    }
                    const bool ok = op.kind == Kind::Answer
                                        ? store_->AddAnswer(id, op.answer, op.at, error)
                                        : store_->EndSession(id, op.ended, op.at, error);
                    if (ok) break;
                    const int code = store_->lastErrorCode();
                    if (Transient(code)) return abort();
                    if (IsForeignKey(code) && !remade) {
                        remade = true;  // its session went: it goes on in a new one
                        continue;
                    }
                    LineOnce("write",
                             std::string("The practice history could not record ") +
                                 (op.kind == Kind::Answer ? "an answer" : "a drill's end") + " (" +
                                 *error + ")");
                    break;
                }
                // Only noted here, because a batch that is rolled back runs again and still needs
                // the session's entry.
                if (op.kind == Kind::End) ended.insert(op.session);
                break;
            }
            case Kind::Erase:
                break;  // written alone
        }
    }
    if (!store_->Commit(error)) return abort();
    // Must come before the erasing below: rows_[s] would create the entry of an ended session
    // anew.
    for (const auto& [s, id] : fresh) rows_[s].id = id;
    for (Session s : ended) rows_.erase(s);
    return true;
}

bool HistoryWriter::WriteErase(std::string* error, bool* transient) {
    if (!store_->Erase(error)) {
        *transient = Transient(store_->lastErrorCode());
        return false;
    }
    // Every drill still running goes on in a new row; one that cannot be made now is made
    // with its next answer.
    for (auto& [s, row] : rows_) {
        std::string ignored;
        row.id = InsertSession(row, &ignored);
    }
    return true;
}

void HistoryWriter::Run() {
#ifndef __EMSCRIPTEN__
    OpenStore();
#endif
    auto retry = kFirstRetry;
    bool failing = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
#ifdef __EMSCRIPTEN__
        if (queue_.empty()) return;
#else
        // Waits with the lock released, and each pass of the loop starts with it held. An empty
        // queue after the wait means stopping; a queue with ops in it is still worked off while
        // closing.
        wake_.wait(lock, [&] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
#endif
        if (state_ != State::On) {
            // Dropped ops count as written, so WaitForPending does not hang on a history that is
            // off.
            written_ = queue_.back().seq;
            queue_.clear();
            done_.notify_all();
            continue;
        }
        std::vector<Op> batch;
        if (queue_.front().kind == Kind::Erase) {
            batch.push_back(queue_.front());
        } else {
            // Ops are copied, not moved, so a failed write leaves the queue whole. Begin, Answer,
            // Erase, Answer is written as three batches: the first two ops, the erase, then the
            // last answer.
            for (const Op& op : queue_) {
                if (op.kind == Kind::Erase || batch.size() >= kBatch) break;
                batch.push_back(op);
            }
        }
        // Released during the database work, so Push does not wait for the disk. Others only
        // append meanwhile, so the batch is still at the front when it is popped.
        lock.unlock();
        std::string error;
        bool transient = false;
        const bool ok = batch[0].kind == Kind::Erase ? WriteErase(&error, &transient)
                                                     : WriteBatch(batch, &error, &transient);
        if (!ok && !transient)
            LineOnce(batch[0].kind == Kind::Erase ? "erase" : "write",
                     "The practice history could not be written (" + error + ")");
        // A lasting failure also removes the batch; kept, it would block everything queued behind
        // it.
        if (ok || !transient) {
            if (failing) Line("The practice history is written again");
            failing = false;
            retry = kFirstRetry;
            lock.lock();
            trouble_ = ok ? std::string() : error;
            for (size_t i = 0; i < batch.size(); ++i) queue_.pop_front();
            written_ = batch.back().seq;
            done_.notify_all();
            continue;
        }
        failing = true;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            trouble_ = error;
        }
        // The error text is part of the key, so each different cause is logged once, however many
        // retries it takes.
        LineOnce("wait:" + error, "The practice history cannot be written now (" + error +
                                      "); the answers wait and are written once it can be");
#ifdef __EMSCRIPTEN__
        lock.lock();
        return;  // tried again with the next write
#else
        if (!Wait(retry)) {
            lock.lock();
            // Appended directly because Line would lock mutex_ again, which is held here. The
            // failed batch is still queued, so back() below has an element.
            lines_.push_back("The practice history lost " + std::to_string(queue_.size()) +
                             " writes that waited when the game closed");
            written_ = queue_.back().seq;
            queue_.clear();
            done_.notify_all();
            return;
        }
        retry = std::min(retry * 2, kLastRetry);
        lock.lock();
#endif
    }
}

}  // namespace numerate::history
