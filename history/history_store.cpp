// The practice history's database: opening, migrations, the damaged-file rule and the writes.
#include "history/history_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include "history/schema.h"
#include "platform/app_paths.h"
#include "platform/path_utf8.h"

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

FileKind KindOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(platform::PathFromUtf8(path), error);
    if (error || !std::filesystem::exists(status)) return FileKind::Missing;
    return std::filesystem::is_regular_file(status) ? FileKind::Regular : FileKind::Other;
}

// Paths are UTF-8; std::rename and std::remove would read them in the system's code page on
// Windows.
bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    std::filesystem::rename(platform::PathFromUtf8(from), platform::PathFromUtf8(to), ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

// A name beside path for a file moved aside: path + tag + the UTC time, unused so far.
std::string AsideName(const std::string& path, const std::string& tag) {
    const std::string base = path + tag + IsoUtc(NowMillis(), true);
    std::string target = base;
    for (int n = 2; KindOf(target) != FileKind::Missing; ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// Moves a damaged database (and its write-ahead log) aside under a name with the UTC time;
// returns the new name, or "" with *error.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string target = AsideName(path, ".damaged-");
    std::string reason;
    if (!RenameFile(path, target, &reason)) {
        if (error) *error = "cannot move it aside: " + reason;
        return "";
    }
    // The log belongs to the damaged file; the shared-memory index is rebuilt from nothing.
    if (KindOf(path + "-wal") != FileKind::Missing)
        RenameFile(path + "-wal", target + "-wal", nullptr);
    std::error_code ignored;
    std::filesystem::remove(platform::PathFromUtf8(path + "-shm"), ignored);
    return target;
}

// Moves a log that belongs to another database aside, unread; returns the new name or "".
std::string MoveLogAside(const std::string& path, std::string* error) {
    const std::string target = AsideName(path + "-wal", ".foreign-");
    std::string reason;
    if (!RenameFile(path + "-wal", target, &reason)) {
        if (error) *error = "cannot move it aside: " + reason;
        return "";
    }
    std::error_code ignored;
    std::filesystem::remove(platform::PathFromUtf8(path + "-shm"), ignored);
    return target;
}

// "file:" URI of a path, for the open flags only a URI can give.
std::string UriOf(const std::string& path, const char* query) {
    std::string out = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "?" + query;
}

uint32_t RandomId() {
    std::random_device device;
    uint32_t id = 0;
    while (id == 0) id = static_cast<uint32_t>(device());
    return id;
}

bool RunMigrations(sqlite3* db, int from, std::string* error) {
    const auto migrations = Migrations();
    for (int v = from; v < HistoryStore::kSchemaVersion; ++v) {
        const std::string bump = "PRAGMA user_version=" + std::to_string(v + 1);
        if (!Exec(db, migrations[static_cast<size_t>(v)], error) || !Exec(db, bump.c_str(), error))
            return false;
    }
    return true;
}

enum class Attempt { Open, Damaged, Newer, Failed, ForeignLog };

struct AttemptResult {
    Attempt outcome = Attempt::Failed;
    sqlite3* db = nullptr;
    std::string reason;
    int version = 0;
    uint32_t id = 0;
    bool busy = false;  // another connection held a lock the busy handler does not wait for
};

// Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT, so the variants count as damage too.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// readFileAlone: read the main file as an unchanging one, without its log (a reader's
// fallback where it cannot share the log, or where the log is another database's).
AttemptResult TryOpen(const std::string& path, OpenMode mode, const OpenOptions& options,
                      bool readFileAlone) {
    AttemptResult r;
    const FileKind kind = KindOf(path);
    if (kind == FileKind::Missing && mode != OpenMode::Game) {
        r.reason = "there is no history at " + path;
        return r;
    }
    if (kind == FileKind::Other) {  // a folder, a FIFO, a device: never opened (a FIFO would block)
        r.outcome = Attempt::Damaged;
        r.reason = "it is not a regular file";
        return r;
    }
    const bool reader = mode == OpenMode::Reader;
    if (kind == FileKind::Missing) {
        // Created for its owner alone: a child's answers are nobody else's to read. SQLite
        // gives the log and the index the same mode.
#ifdef _WIN32  // no permission bits: the folder in the user's profile is the user's
        std::ofstream(platform::PathFromUtf8(path), std::ios::binary | std::ios::app);
#else
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
#endif
    }
    sqlite3* db = nullptr;
    int rc;
    if (reader) {
        // Without a log there is nothing to share: read the file as it is and create nothing.
        const bool alone = readFileAlone || KindOf(path + "-wal") == FileKind::Missing;
        rc = sqlite3_open_v2(UriOf(path, alone ? "immutable=1" : "mode=ro").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (mode == OpenMode::Game) flags |= SQLITE_OPEN_CREATE;
        rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        r.reason = Message(db, "cannot open " + path);
        sqlite3_close(db);
        return r;
    }
    sqlite3_extended_result_codes(db, 1);
    // Until the log is known to be this file's, closing must never copy it into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    auto fail = [&](std::string what) {
        const int code = sqlite3_extended_errcode(db);
        r.outcome = IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
        r.busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED ||
                 (code & 0xff) == SQLITE_PROTOCOL;
        r.reason = std::move(what);
        sqlite3_close(db);
        r.db = nullptr;
        return r;
    };

    std::string error;
    std::optional<int> version = UserVersion(db, &error);
    if (!version) return fail(error);
    std::optional<std::string> idText = QueryText(db, "PRAGMA application_id", &error);
    if (!idText) return fail(error);
    r.id = static_cast<uint32_t>(std::strtoll(idText->c_str(), nullptr, 10));
    // The header read through the log against the header of the file alone: a log that
    // carries another database's first page is not this file's.
    if (!readFileAlone && KindOf(path + "-wal") == FileKind::Regular) {
        const uint32_t own = HeaderIdOf(db);
        if (own != 0 && own != r.id) {
            sqlite3_close(db);
            r.outcome = Attempt::ForeignLog;
            return r;
        }
    }
    if (*version > HistoryStore::kSchemaVersion) {
        r.outcome = Attempt::Newer;
        r.version = *version;
        sqlite3_close(db);
        return r;
    }
    if (reader) {
        if (*version < HistoryStore::kReadableVersion) {
            // The reports need a newer schema: migrate a copy in memory, never the file.
            sqlite3* copy = nullptr;
            sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
            const int step = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
            sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE) {
                sqlite3_close(copy);
                return fail(sqlite3_errmsg(db));
            }
            sqlite3_close(db);
            db = copy;
            sqlite3_extended_result_codes(db, 1);
            if (!RunMigrations(db, *version, &error)) return fail("migration in memory: " + error);
        }
        r.outcome = Attempt::Open;
        r.db = db;
        return r;
    }
#ifdef __EMSCRIPTEN__
    // A browser page copies the folder's changed blocks to its storage after each frame: a
    // rollback journal is gone again when the commit ends, where a write-ahead log would grow
    // and be copied anew with every answer. The page's files take no locks, and the views read
    // through a connection of their own: in the normal locking mode each transaction looks
    // at the file's change counter, so neither connection reads pages the other has changed.
    std::optional<std::string> locking = QueryText(db, "PRAGMA locking_mode=NORMAL", &error);
    if (!locking) return fail(error);
    std::optional<std::string> journal = QueryText(db, "PRAGMA journal_mode=DELETE", &error);
    if (!journal) return fail(error);
    if (*journal != "delete") return fail("cannot use a rollback journal (" + *journal + ")");
#else
    std::optional<std::string> journal = QueryText(db, "PRAGMA journal_mode=WAL", &error);
    if (!journal) return fail(error);
    if (*journal != "wal") return fail("cannot turn on write-ahead logging (" + *journal + ")");
#endif
    // secure_delete: erased rows are overwritten on every SQLite build, not only where it is
    // the build's default.
    if (!Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON",
              &error))
        return fail(error);
    // The whole-file check reads every page: the game runs it after an unclean exit and once
    // a week; the command reads only what it reports and says so when that is damaged.
    if (*version > 0 && mode == OpenMode::Game && options.fullCheck) {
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
    // the write lock and then finds the version already raised. A file that is up to date
    // takes no write lock at all, so a lock held by another program does not stop the open.
    if (*version < HistoryStore::kSchemaVersion || (mode == OpenMode::Game && r.id == 0)) {
        const auto migrations = Migrations();
        for (;;) {
            if (!Exec(db, "BEGIN IMMEDIATE", &error)) return fail(error);
            std::optional<int> now = UserVersion(db, &error);
            if (!now) {
                Exec(db, "ROLLBACK", nullptr);
                return fail(error);
            }
            if (*now >= HistoryStore::kSchemaVersion) {
                std::optional<std::string> id = QueryText(db, "PRAGMA application_id", &error);
                r.id = id ? static_cast<uint32_t>(std::strtoll(id->c_str(), nullptr, 10)) : 0;
                if (r.id == 0 && mode == OpenMode::Game) {
                    r.id = RandomId();
                    Exec(db,
                         ("PRAGMA application_id=" + std::to_string(static_cast<int32_t>(r.id)))
                             .c_str(),
                         nullptr);
                }
                if (!Exec(db, "COMMIT", &error)) {
                    Exec(db, "ROLLBACK", nullptr);
                    return fail(error);
                }
                break;
            }
            const std::string bump = "PRAGMA user_version=" + std::to_string(*now + 1);
            if (!Exec(db, migrations[static_cast<size_t>(*now)], &error) ||
                !Exec(db, bump.c_str(), &error) || !Exec(db, "COMMIT", &error)) {
                Exec(db, "ROLLBACK", nullptr);
                return fail("migration to version " + std::to_string(*now + 1) + ": " + error);
            }
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    r.outcome = Attempt::Open;
    r.db = db;
    return r;
}

// Copies every row still readable from the damaged file at `from` into the new history db,
// each table by a scan of its own pages (the damage is often in an index). Returns the rows
// kept of sessions and answers.
std::pair<int64_t, int64_t> Salvage(sqlite3* db, const std::string& from) {
    std::pair<int64_t, int64_t> kept{0, 0};
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(UriOf(from, "mode=ro").c_str(), &old,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(old);
        return kept;
    }
    sqlite3_db_config(old, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db, "BEGIN", nullptr);
    for (const char* table : {"sessions", "answers"}) {
        sqlite3_stmt* read = nullptr;
        const std::string scan = std::string("SELECT * FROM ") + table + " NOT INDEXED";
        if (sqlite3_prepare_v2(old, scan.c_str(), -1, &read, nullptr) != SQLITE_OK) continue;
        std::string insert = std::string("INSERT INTO ") + table + " (";
        const int columns = sqlite3_column_count(read);
        for (int c = 0; c < columns; ++c) {
            insert += c ? ", " : "";
            insert += '"';
            insert += sqlite3_column_name(read, c);
            insert += '"';
        }
        insert += ") VALUES (";
        for (int c = 0; c < columns; ++c) insert += c ? ", ?" : "?";
        insert += ")";
        sqlite3_stmt* write = nullptr;
        if (sqlite3_prepare_v2(db, insert.c_str(), -1, &write, nullptr) == SQLITE_OK) {
            int64_t& count = std::string_view(table) == "sessions" ? kept.first : kept.second;
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                if (sqlite3_step(write) == SQLITE_DONE) ++count;  // else: a row that no longer fits
                sqlite3_reset(write);
            }
        }
        sqlite3_finalize(write);
        sqlite3_finalize(read);
    }
    if (!Exec(db, "COMMIT", nullptr)) {
        Exec(db, "ROLLBACK", nullptr);
        kept = {0, 0};
    }
    sqlite3_close(old);
    return kept;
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
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string* error, int* code) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) *code = sqlite3_extended_errcode(db);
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
    return platform::PlayerDataPath() + "/history.sqlite3";
}

// Opens, and tries again while another instance holds the file in a step where SQLite does
// not wait by itself (two instances turning on write-ahead logging at once), up to the busy
// timeout.
static AttemptResult TryOpenPatiently(const std::string& path, OpenMode mode,
                                      const OpenOptions& options, bool readFileAlone = false) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        AttemptResult attempt = TryOpen(path, mode, options, readFileAlone);
        if (!attempt.busy || std::chrono::steady_clock::now() >= deadline) return attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

OpenResult HistoryStore::Open(const std::string& path, OpenMode mode, OpenOptions options) {
    OpenResult result;
    AttemptResult attempt = TryOpenPatiently(path, mode, options);
    if (attempt.outcome == Attempt::ForeignLog) {
        const std::string line =
            "The log beside the practice history at " + path + " belongs to another database";
        if (mode == OpenMode::Game) {
            std::string error;
            const std::string moved = MoveLogAside(path, &error);
            if (moved.empty()) {
                result.message = line + " and " + error + "; no history is kept this run";
                return result;
            }
            result.message = line + "; it was moved to " + moved + " unread and the history kept";
            result.foreignLog = true;
            attempt = TryOpenPatiently(path, mode, options);
        } else if (mode == OpenMode::Reader) {
            result.message = line + "; it was left unread";
            attempt = TryOpenPatiently(path, mode, options, true);
        } else {
            result.message = line + "; it is left as it is (the game moves it aside)";
            return result;
        }
    }
    // A reader that cannot share the log (another user's file, a read-only folder) reads the
    // file as it is.
    if (mode == OpenMode::Reader && attempt.outcome == Attempt::Failed && !attempt.busy &&
        KindOf(path) == FileKind::Regular)
        attempt = TryOpenPatiently(path, mode, options, true);
    if (attempt.outcome == Attempt::Damaged && mode == OpenMode::Game) {
        std::string error;
        const bool isFile = KindOf(path) == FileKind::Regular;
        const std::string moved = MoveAside(path, &error);
        if (moved.empty()) {
            result.message = "The practice history at " + path + " is damaged (" + attempt.reason +
                             ") and " + error + "; no history is kept this run";
            return result;
        }
        result.message = "The practice history at " + path + " was damaged (" + attempt.reason +
                         "); it was moved to " + moved + " and a new one started";
        attempt = TryOpenPatiently(path, mode, options);
        if (attempt.outcome != Attempt::Open) {
            result.message +=
                ", but that failed too (" + attempt.reason + "); no history is kept this run";
            return result;
        }
        if (isFile) {
            const auto kept = Salvage(attempt.db, moved);
            if (kept.first + kept.second > 0) {
                result.salvaged = true;
                result.keptSessions = kept.first;
                result.keptAnswers = kept.second;
                result.message += " with the " + std::to_string(kept.first) + " sessions and " +
                                  std::to_string(kept.second) + " answers still readable";
            }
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
        case Attempt::Damaged:
            result.message =
                "The practice history at " + path + " cannot be read (" + attempt.reason + ")";
            return result;
        case Attempt::ForeignLog:  // the log came back after it was moved: leave everything
            result.message = "The log beside the practice history at " + path +
                             " belongs to another database; no history is kept this run";
            return result;
        case Attempt::Failed:
            result.busy = attempt.busy;
            result.message = mode == OpenMode::Game
                                 ? "The practice history is off this run: " + attempt.reason
                                 : "Cannot open the practice history: " + attempt.reason;
            return result;
    }
    std::unique_ptr<HistoryStore> store(new HistoryStore(attempt.db, path, attempt.id));
    if (mode == OpenMode::Reader) {
        result.store = std::move(store);
        return result;
    }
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
    if (!beginSession_) {
        if (error) *error = "the history is open for reading only";
        return 0;
    }
    sqlite3_bind_text(beginSession_, 1, KindName(started.kind), -1, SQLITE_STATIC);
    sqlite3_bind_int64(beginSession_, 2, at);
    sqlite3_bind_int64(beginSession_, 3, started.operations);
    sqlite3_bind_int(beginSession_, 4, started.rangeLevel);
    if (!Run(db_, beginSession_, error, &lastError_)) return 0;
    return sqlite3_last_insert_rowid(db_);
}

bool HistoryStore::EndSession(int64_t session, const core::DrillEnded& ended, Millis at,
                              std::string* error) {
    if (!endSession_) {
        if (error) *error = "the history is open for reading only";
        return 0;
    }
    const bool game = ended.kind == core::DrillKind::TimedGame;
    sqlite3_bind_int64(endSession_, 1, at);
    sqlite3_bind_int(endSession_, 2, ended.completed ? 1 : 0);
    sqlite3_bind_int(endSession_, 3, ended.problems);
    sqlite3_bind_int(endSession_, 4, ended.rightAnswers);
    BindOptional(endSession_, 5, ended.scored && game, ended.score);
    BindOptional(endSession_, 6, ended.scored && game, ended.level);
    BindOptional(endSession_, 7, ended.scored && !game && ended.markScore > 0, ended.markScore);
    sqlite3_bind_int64(endSession_, 8, session);
    return Run(db_, endSession_, error, &lastError_);
}

bool HistoryStore::AddAnswer(int64_t session, const core::AnswerChecked& a, Millis asked,
                             std::string* error) {
    if (!addAnswer_) {
        if (error) *error = "the history is open for reading only";
        return 0;
    }
    sqlite3_bind_int64(addAnswer_, 1, session);
    sqlite3_bind_int64(addAnswer_, 2, asked);
    sqlite3_bind_int(addAnswer_, 3, a.operationId);
    sqlite3_bind_int(addAnswer_, 4, a.left);
    sqlite3_bind_int(addAnswer_, 5, a.right);
    sqlite3_bind_int(addAnswer_, 6, a.result);
    BindOptional(addAnswer_, 7, a.given.has_value(), a.given.value_or(0));
    sqlite3_bind_int(addAnswer_, 8, a.correct ? 1 : 0);
    sqlite3_bind_double(addAnswer_, 9, a.seconds);
    sqlite3_bind_int(addAnswer_, 10, a.typed ? 1 : 0);
    return Run(db_, addAnswer_, error, &lastError_);
}

bool HistoryStore::Failed(std::string* error) {
    lastError_ = sqlite3_extended_errcode(db_);
    if (error) *error = sqlite3_errmsg(db_);
    return false;
}

bool HistoryStore::Begin(std::string* error) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed(error);
    return true;
}

bool HistoryStore::Commit(std::string* error) {
    const std::string stamp = "PRAGMA application_id=" + std::to_string(static_cast<int32_t>(id_));
    if (sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed(error);
    return true;
}

void HistoryStore::Rollback() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool HistoryStore::Erase(std::string* error) {
    // An empty history of the same page size and id, copied over the file: the log takes the
    // few pages of an empty schema, and the file is cut to them at the next checkpoint.
    std::optional<std::string> pageSize = QueryText(db_, "PRAGMA page_size", error);
    if (!pageSize) return Failed(nullptr);
    sqlite3* empty = nullptr;
    sqlite3_open_v2(":memory:", &empty, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string setup = "PRAGMA page_size=" + *pageSize +
                        "; PRAGMA application_id=" + std::to_string(static_cast<int32_t>(id_));
    bool ok = Exec(empty, setup.c_str(), error) && RunMigrations(empty, 0, error);
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", empty, "main");
        int rc = SQLITE_ERROR;
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        ok = rc == SQLITE_DONE;
        if (!ok) Failed(error);
    }
    sqlite3_close(empty);
    if (!ok) return false;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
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

uint32_t HeaderIdOf(sqlite3* db) {
    // Read through the connection's own descriptor. Opening and closing another one on the
    // file would drop every POSIX lock this process holds on it: the shared lock of every
    // connection here, so another program closing its connection would find itself the last
    // one, copy the log into the file and delete it, and this program's later commits would
    // go to a log nobody else reads.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return 0;
    unsigned char header[100];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        return 0;
    return static_cast<uint32_t>(header[68]) << 24 | static_cast<uint32_t>(header[69]) << 16 |
           static_cast<uint32_t>(header[70]) << 8 | header[71];
}

}  // namespace numerate::history
