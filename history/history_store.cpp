// The practice history's database: opening, migrations, the damaged-file rule and the writes.
#include "history/history_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "history/schema.h"
#include "platform/app_paths.h"

namespace numerate::history {

namespace {

// Guards clockOverride. NowMillis calls the override while holding this lock, so a clock set
// through SetClock must not call NowMillis or SetClock itself: std::mutex is not recursive.
std::mutex clockMutex;
std::function<Millis()> clockOverride;

// Has to run before the connection is closed, because the text belongs to the handle. A null db,
// which SQLite leaves when it cannot allocate a connection, gives just the caller's words.
std::string Message(sqlite3* db, std::string_view what) {
    std::string text(what);
    if (db) {
        text += ": ";
        text += sqlite3_errmsg(db);
    }
    return text;
}

// Runs one or more statements separated by semicolons and stops at the first that fails. A
// transaction begun in the same text may then still be open, so the caller has to roll it back.
// SQLite allocates the message, hence sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// The first column of the first row of a query as text; nullopt with *error on failure.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    // Stays nullopt only when the step fails. No row, or a NULL in the column, becomes an empty
    // string, so callers can tell a failure from an empty answer.
    std::optional<std::string> out;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // Copied here because the text belongs to the statement and is gone once it is finalized.
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else if (rc == SQLITE_DONE) {
        out = "";
    } else if (error) {
        *error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return out;
}

// A new, empty database reports 0, so it starts with the first migration.
std::optional<int> UserVersion(sqlite3* db, std::string* error) {
    std::optional<std::string> text = QueryText(db, "PRAGMA user_version", error);
    if (!text) return std::nullopt;
    return std::atoi(text->c_str());
}

enum class FileKind { Missing, Regular, Other };

// Follows symbolic links, so a link to a database counts as Regular. When stat fails for whatever
// reason the result is Missing.
FileKind KindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

// Moves a damaged database (and its write-ahead log) aside under a name with the UTC time;
// returns the new name, or "" with *error.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string base = path + ".damaged-" + IsoUtc(NowMillis(), true);
    std::string target = base;
    // The time stamp has whole seconds, so a second damaged file within the same second needs a
    // suffix: first the plain name ending in 20261224T033005Z, then the same with -2, then -3.
    // Without this the rename could replace an earlier copy.
    for (int n = 2; KindOf(target) != FileKind::Missing; ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = std::string("cannot move it aside: ") + std::strerror(errno);
        return "";
    }
    // The log belongs to the damaged file; the shared-memory index is rebuilt from nothing.
    if (KindOf(path + "-wal") != FileKind::Missing)
        std::rename((path + "-wal").c_str(), (target + "-wal").c_str());
    // The result is ignored: the index file need not exist.
    std::remove((path + "-shm").c_str());
    return target;
}

// Only Damaged lets Open move the file away. Newer and Failed, which includes a lock that was not
// released in time, leave it where it is.
enum class Attempt { Open, Damaged, Newer, Failed };

// On Open, db is a live connection that the receiver has to close. In the other outcomes it is
// null and already closed, with the explanation in reason, or in version for Newer.
struct AttemptResult {
    Attempt outcome = Attempt::Failed;
    sqlite3* db = nullptr;
    std::string reason;
    int version = 0;
    bool busy = false;  // another connection held a lock the busy handler does not wait for
};

// Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT, so the variants count as damage too.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Makes one attempt. The order matters: the file's kind is checked before SQLite touches it, and
// its version is read before anything is written, so a file of a newer schema stays as it was.
AttemptResult TryOpen(const std::string& path, OpenMode mode) {
    AttemptResult r;
    const FileKind kind = KindOf(path);
    if (kind == FileKind::Missing && mode == OpenMode::Existing) {
        r.reason = "there is no history at " + path;
        return r;
    }
    if (kind == FileKind::Other) {  // a folder, a FIFO, a device: never opened (a FIFO would block)
        r.outcome = Attempt::Damaged;
        r.reason = "it is not a regular file";
        return r;
    }
    // NOMUTEX drops SQLite's own locking on the connection, so two threads must not use it at
    // once; the checkpoint thread therefore opens its own. Without CREATE, a file that vanishes
    // after the check above is an error and not a new database.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Game) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a handle that holds the error text, so the text
        // is read first and the handle closed afterwards. Closing null does nothing.
        r.reason = Message(db, "cannot open " + path);
        sqlite3_close(db);
        return r;
    }
    sqlite3_extended_result_codes(db, 1);
    // Set before the first query, so that reading the version already waits for a lock.
    sqlite3_busy_timeout(db, 2000);
    // Reads the error code before closing, as the handle is gone afterwards. A busy or locked code
    // sets the flag that makes TryOpenPatiently try again.
    auto fail = [&](std::string what) {
        const int code = sqlite3_extended_errcode(db);
        r.outcome = IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
        r.busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        r.reason = std::move(what);
        sqlite3_close(db);
        r.db = nullptr;
        return r;
    };

    std::string error;
    // SQLite opens files lazily, so this is the first real read: a file that is no database is
    // found out here and not in sqlite3_open_v2.
    std::optional<int> version = UserVersion(db, &error);
    if (!version) return fail(error);
    // Must come before the switch to write-ahead logging, which is recorded in the file's header.
    if (*version > HistoryStore::kSchemaVersion) {
        r.outcome = Attempt::Newer;
        r.version = *version;
        sqlite3_close(db);
        return r;
    }
    std::optional<std::string> journal = QueryText(db, "PRAGMA journal_mode=WAL", &error);
    if (!journal) return fail(error);
    if (*journal != "wal") return fail("cannot turn on write-ahead logging (" + *journal + ")");
    // Neither setting is stored in the file; both belong to the connection and have to be made at
    // every open.
    if (!Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", &error)) return fail(error);
    // The game checks the whole file once a run (a million answers take a fifth of a second);
    // the command reads only what it reports and says so when that is damaged.
    if (*version > 0 && mode == OpenMode::Game) {
        std::optional<std::string> check = QueryText(db, "PRAGMA quick_check", &error);
        if (!check) return fail(error);
        if (*check != "ok") {
            r.outcome = Attempt::Damaged;
            r.reason = "integrity check: " + *check;
            sqlite3_close(db);
            return r;
        }
    }
    // One transaction per migration; a second instance opening at the same time waits for
    // the write lock and then finds the version already raised.
    const auto migrations = Migrations();
    // Each pass raises the version by one. A new file at 0 runs migrations[0] and becomes 1, runs
    // migrations[1] and becomes 2, and the third pass sees 2 and leaves the loop.
    for (;;) {
        // IMMEDIATE takes the write lock at once, so the version read next cannot change before
        // the commit. The version read earlier was taken without that lock and may be out of date.
        if (!Exec(db, "BEGIN IMMEDIATE", &error)) return fail(error);
        std::optional<int> now = UserVersion(db, &error);
        if (!now) {
            Exec(db, "ROLLBACK", nullptr);
            return fail(error);
        }
        if (*now >= HistoryStore::kSchemaVersion) {
            Exec(db, "COMMIT", nullptr);
            break;
        }
        // The version number takes part in the transaction, so a rollback undoes it along with the
        // schema change and the file never claims a migration it lacks.
        const std::string bump = "PRAGMA user_version=" + std::to_string(*now + 1);
        // The chain stops at the first failing step, which leaves its reason in error.
        // migrations[n] leads from version n to n + 1, so the list's order must not change.
        if (!Exec(db, migrations[static_cast<size_t>(*now)], &error) ||
            !Exec(db, bump.c_str(), &error) || !Exec(db, "COMMIT", &error)) {
            Exec(db, "ROLLBACK", nullptr);
            return fail("migration to version " + std::to_string(*now + 1) + ": " + error);
        }
    }
    r.outcome = Attempt::Open;
    r.db = db;
    return r;
}

// Stores NULL and not 0 for a missing value, so that queries such as "score IS NOT NULL" can tell
// a missing score from a score of zero.
void BindOptional(sqlite3_stmt* stmt, int index, bool present, int64_t value) {
    if (present) {
        sqlite3_bind_int64(stmt, index, value);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

// Runs a prepared write to its end and resets it for the next use.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string* error) {
    // The prepared writes return no rows, so SQLITE_DONE is their only success. The error text is
    // read before the reset, and the reset happens after a failure too, since the statement cannot
    // be bound again without it.
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok && error) *error = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

}  // namespace

Millis NowMillis() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (clockOverride) return clockOverride();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetClock(std::function<Millis()> clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    clockOverride = std::move(clock);
}

std::string IsoUtc(Millis t, bool basic) {
    Millis seconds = t / 1000;
    int64_t ms = t % 1000;
    // Division rounds toward zero, so times before 1970 need a correction. For t = -1, seconds is
    // 0 and ms is -1; they become -1 and 999, which prints as 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const std::time_t tt = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char out[96];
    if (basic) {
        std::snprintf(out, sizeof out, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    } else {
        std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                      static_cast<int>(ms));
    }
    return out;
}

// These words are stored in sessions.kind, and the progress queries select on 'game'. Changing one
// would separate new rows from those already written.
const char* KindName(core::DrillKind kind) {
    switch (kind) {
        case core::DrillKind::TimedGame:
            return "game";
        case core::DrillKind::LearnDrill:
            return "learn";
        case core::DrillKind::TableDrill:
            return "table";
        case core::DrillKind::Practice:
            return "practice";
    }
    return "other";
}

std::string DatabasePath() {
    return platform::PersistentDataPath() + "/history.sqlite3";
}

// Opens, and tries again while another instance holds the file in a step where SQLite does
// not wait by itself (two instances turning on write-ahead logging at once), up to the busy
// timeout.
static AttemptResult TryOpenPatiently(const std::string& path, OpenMode mode) {
    // The steady clock is not moved by changes to the system time. The deadline is looked at only
    // between attempts, so there is at least one, and an attempt that is itself waiting for a lock
    // is not cut short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        AttemptResult attempt = TryOpen(path, mode);
        if (!attempt.busy || std::chrono::steady_clock::now() >= deadline) return attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A null store always comes with a message. A store together with a message means that a damaged
// file was moved aside and a new one begun.
OpenResult HistoryStore::Open(const std::string& path, OpenMode mode) {
    OpenResult result;
    AttemptResult attempt = TryOpenPatiently(path, mode);
    if (attempt.outcome == Attempt::Damaged && mode == OpenMode::Game) {
        std::string error;
        // TryOpen has closed its connection by the time it reports damage, so this program no
        // longer holds the file it renames.
        const std::string moved = MoveAside(path, &error);
        if (moved.empty()) {
            result.message = "The practice history at " + path + " is damaged (" + attempt.reason +
                             ") and " + error + "; no history is kept this run";
            return result;
        }
        result.message = "The practice history at " + path + " was damaged (" + attempt.reason +
                         "); it was moved to " + moved + " and a new one started";
        // The path is free now, so Game mode creates an empty database there and runs all
        // migrations.
        attempt = TryOpenPatiently(path, mode);
        if (attempt.outcome != Attempt::Open) {
            result.message +=
                ", but that failed too (" + attempt.reason + "); no history is kept this run";
            return result;
        }
    }
    switch (attempt.outcome) {
        case Attempt::Open:
            break;
        case Attempt::Newer:
            result.message = "The practice history at " + path + " has schema version " +
                             std::to_string(attempt.version) + ", newer than this program's " +
                             std::to_string(kSchemaVersion) + "; it is left untouched" +
                             (mode == OpenMode::Game ? " and no history is kept this run" : "");
            return result;
        // Only Existing mode gets here, since Game mode has dealt with damage above. The file
        // stays in place.
        case Attempt::Damaged:
            result.message =
                "The practice history at " + path + " cannot be read (" + attempt.reason + ")";
            return result;
        case Attempt::Failed:
            result.message = mode == OpenMode::Game
                                 ? "The practice history is off this run: " + attempt.reason
                                 : "Cannot open the practice history: " + attempt.reason;
            return result;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the store owns
    // the connection, and if Prepare fails its destructor stops the thread and closes the
    // database.
    std::unique_ptr<HistoryStore> store(new HistoryStore(attempt.db, path));
    std::string error;
    if (mode == OpenMode::Game) store->StartCheckpointer();
    if (!store->Prepare(&error)) {
        result.message = "The practice history is off this run: " + error;
        return result;
    }
    result.store = std::move(store);
    return result;
}

// ---- Checkpoints ------------------------------------------------------------------------------
// SQLite would copy the write-ahead log back into the database (and sync both) inside the
// commit that fills it, which is a drill's frame. The game's connection leaves that to a
// thread of its own, woken when the log passes kCheckpointPages; a passive checkpoint never
// blocks the writes. Should the log still grow far past that, the writer checkpoints itself.
namespace {
constexpr int kCheckpointPages = 1000;
// With pages of 4096 bytes the thread is woken at about 4 MB of log, and the writer steps in at
// about 65 MB.
constexpr int kSelfCheckpointPages = 16 * kCheckpointPages;
}  // namespace

// SQLite calls this after a commit, on the committing thread, with the number of pages now in the
// log. Below the first limit it does nothing.
int HistoryStore::WalHook(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<HistoryStore*>(self);
    if (pages >= kSelfCheckpointPages) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
        // The flag is set under the lock so that the wake-up cannot fall between the thread's test
        // of the flag and its sleep.
        std::lock_guard<std::mutex> lock(store->checkpointMutex_);
        store->checkpointWanted_ = true;
        store->checkpointWake_.notify_one();
    }
    // Another value would be passed on as an error of the statement that has just committed.
    return SQLITE_OK;
}

void HistoryStore::StartCheckpointer() {
#ifdef __EMSCRIPTEN__
    return;  // a browser page has no threads: SQLite checkpoints inside the commit, its default
#endif
    sqlite3_wal_hook(db_, &HistoryStore::WalHook, this);
    checkpointer_ = std::thread([this] {
        // The thread's own connection, opened at the first wake-up and closed by the thread. db_
        // stays with the thread that writes.
        sqlite3* own = nullptr;
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        for (;;) {
            checkpointWake_.wait(lock, [this] { return checkpointWanted_ || stopping_; });
            if (stopping_) break;
            // Cleared before the checkpoint, so a commit that fills the log in the meantime sets
            // it again and earns another pass.
            checkpointWanted_ = false;
            // Released while the disk is busy; otherwise a commit entering WalHook would wait for
            // the whole checkpoint.
            lock.unlock();
            if (!own &&
                sqlite3_open_v2(path_.c_str(), &own, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                // A failed open is not fatal: own goes back to null and the next wake-up tries
                // again.
                sqlite3_close(own);
                own = nullptr;
            }
            if (own) {
                sqlite3_busy_timeout(own, 2000);
                sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr);
            }
            lock.lock();
        }
        sqlite3_close(own);
    });
}

// The thread has to end first, as it uses the mutex, the condition and path_. The statements go
// before the connection because sqlite3_close refuses while any are left. Finalizing null does
// nothing, so a store whose Prepare failed halfway is handled too.
HistoryStore::~HistoryStore() {
    // Not joinable when the thread was never started, as in Existing mode or in a browser.
    if (checkpointer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_one();
        checkpointer_.join();
    }
    sqlite3_finalize(beginSession_);
    sqlite3_finalize(endSession_);
    sqlite3_finalize(addAnswer_);
    sqlite3_close(db_);
}

// Compiles the three writes once for the life of the store. The order of the question marks must
// match the index numbers bound in BeginSession, EndSession and AddAnswer.
bool HistoryStore::Prepare(std::string* error) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&beginSession_,
         "INSERT INTO sessions (kind, started_ms, operations, range_level) VALUES (?, ?, ?, ?)"},
        {&endSession_,
         "UPDATE sessions SET ended_ms = ?, completed = ?, problems = ?, right_answers = ?, score "
         "= ?, level = ?, "
         "mark = ? WHERE id = ?"},
        {&addAnswer_,
         "INSERT INTO answers (session_id, asked_ms, operation, left_operand, right_operand, "
         "result, given, correct, "
         "seconds, typed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"},
    };
    for (const auto& s : statements) {
        // PERSISTENT tells SQLite that the statement will be kept for long, so it does not tie up
        // the connection's small pool of fast memory.
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            if (error) *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

int64_t HistoryStore::BeginSession(const core::DrillStarted& started, Millis at,
                                   std::string* error) {
    // KindName returns string literals, which outlive the statement, so SQLite need not copy the
    // text.
    sqlite3_bind_text(beginSession_, 1, KindName(started.kind), -1, SQLITE_STATIC);
    sqlite3_bind_int64(beginSession_, 2, at);
    sqlite3_bind_int64(beginSession_, 3, started.operations);
    sqlite3_bind_int(beginSession_, 4, started.rangeLevel);
    if (!Run(db_, beginSession_, error)) return 0;
    // The last row id is kept per connection, so an insert by another instance cannot slip in
    // between.
    return sqlite3_last_insert_rowid(db_);
}

// Fills in the row BeginSession made. Success means the statement ran; it does not show that a row
// with this id was found.
bool HistoryStore::EndSession(int64_t session, const core::DrillEnded& ended, Millis at,
                              std::string* error) {
    const bool game = ended.kind == core::DrillKind::TimedGame;
    sqlite3_bind_int64(endSession_, 1, at);
    sqlite3_bind_int(endSession_, 2, ended.completed ? 1 : 0);
    sqlite3_bind_int(endSession_, 3, ended.problems);
    sqlite3_bind_int(endSession_, 4, ended.rightAnswers);
    // A timed game stores score and level, other kinds store only a mark, and only one above 0. A
    // scored game with score 0 keeps the 0, while a scored drill of another kind with mark 0
    // leaves all three columns NULL.
    BindOptional(endSession_, 5, ended.scored && game, ended.score);
    BindOptional(endSession_, 6, ended.scored && game, ended.level);
    BindOptional(endSession_, 7, ended.scored && !game && ended.markScore > 0, ended.markScore);
    sqlite3_bind_int64(endSession_, 8, session);
    return Run(db_, endSession_, error);
}

bool HistoryStore::AddAnswer(int64_t session, const core::AnswerChecked& a, Millis asked,
                             std::string* error) {
    sqlite3_bind_int64(addAnswer_, 1, session);
    sqlite3_bind_int64(addAnswer_, 2, asked);
    sqlite3_bind_int(addAnswer_, 3, a.operationId);
    sqlite3_bind_int(addAnswer_, 4, a.left);
    sqlite3_bind_int(addAnswer_, 5, a.right);
    sqlite3_bind_int(addAnswer_, 6, a.result);
    // The 0 only fills the argument when nothing was given; the column then becomes NULL.
    BindOptional(addAnswer_, 7, a.given.has_value(), a.given.value_or(0));
    sqlite3_bind_int(addAnswer_, 8, a.correct ? 1 : 0);
    sqlite3_bind_double(addAnswer_, 9, a.seconds);
    sqlite3_bind_int(addAnswer_, 10, a.typed ? 1 : 0);
    return Run(db_, addAnswer_, error);
}

// One transaction, so a failure leaves the history whole. Answers go before the sessions they
// refer to, as foreign keys are enforced on this connection.
bool HistoryStore::Erase(std::string* error) {
    if (Exec(db_,
             "BEGIN IMMEDIATE; DELETE FROM answers; DELETE FROM sessions; DELETE FROM "
             "answer_totals; COMMIT",
             error))
        return true;
    // Autocommit is off only while a transaction is open. If BEGIN itself failed, for instance on
    // a lock, there is nothing to roll back.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", nullptr);
    return false;
}

// Opens read-only, so it neither creates nor migrates a file. An empty file gives 0, not -1.
int SchemaVersionOf(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    std::optional<int> version = UserVersion(db, nullptr);
    sqlite3_close(db);
    return version.value_or(-1);
}

}  // namespace numerate::history
