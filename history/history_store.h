// The practice history: every drill session and every judged answer in an SQLite database
// beside the save file. Opening creates or migrates the schema; a damaged file is moved
// aside after every readable row is copied into a new one, a log that belongs to another
// database is moved aside unread, a file of a newer schema is left alone. Every call reports
// failure instead of throwing, so a caller can carry on without history.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/drill_record.h"
#include "history/local_day.h"  // Millis, IsoUtc

struct sqlite3;
struct sqlite3_stmt;

namespace numerate::history {

// The wall clock the history stamps its rows with. Tests set their own; an empty function
// restores the system clock.
Millis NowMillis();
void SetClock(std::function<Millis()> clock);

// The stored name of a drill kind ("game", "learn", "table", "practice").
const char* KindName(core::DrillKind kind);

// The game's database: the persistent data directory + "/history.sqlite3".
std::string DatabasePath();

enum class OpenMode {
    Game,      // create a missing file; move a damaged one aside and start a new one
    Existing,  // open only a file that is there; never move or create one (the tool's erase)
    // Read only a file that is there: never migrate, checkpoint or leave a file behind. An
    // older schema is migrated in a copy in memory; a folder the reader cannot write is read
    // as an unchanging file.
    Reader,
};

struct OpenOptions {
    // Game: check every page before the first write (after an unclean exit, or weekly).
    bool fullCheck = true;
};

class HistoryStore;

struct OpenResult {
    std::unique_ptr<HistoryStore> store;  // null: no history
    std::string message;                  // one line worth logging, or empty
    bool busy = false;                    // it failed on a lock held by another program
    // A log of another database was moved aside, unread.
    bool foreignLog = false;
    // A damaged file was moved aside; these of its rows were read into the new one.
    bool salvaged = false;
    int64_t keptSessions = 0;
    int64_t keptAnswers = 0;
};

class HistoryStore {
public:
    static constexpr int kSchemaVersion = 5;
    // The oldest schema the reports read as it is (later ones add only what writes need).
    static constexpr int kReadableVersion = 2;

    // Opens (and in Game mode creates) the database at path with WAL journaling,
    // synchronous=NORMAL, a busy timeout of 2 s and foreign keys on, then brings its schema
    // up to kSchemaVersion, one migration per transaction.
    static OpenResult Open(const std::string& path, OpenMode mode, OpenOptions options = {});

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Each returns false (or 0) with the reason in *error when the write fails.
    int64_t BeginSession(const core::DrillStarted& started, Millis at, std::string* error);
    bool EndSession(int64_t session, const core::DrillEnded& ended, Millis at, std::string* error);
    bool AddAnswer(int64_t session, const core::AnswerChecked& answer, Millis asked,
                   std::string* error);
    // Deletes every session and answer: the file is replaced, page by page, by an empty
    // history, so the log grows by a few pages and no deleted row stays in the file.
    bool Erase(std::string* error);

    // A transaction around several writes. Commit also rewrites the header's id, so every
    // log this program writes carries the page that tells whose log it is.
    bool Begin(std::string* error);
    bool Commit(std::string* error);
    void Rollback();
    // The SQLite result code of the last failed call (extended).
    int lastErrorCode() const { return lastError_; }

    sqlite3* db() const { return db_; }
    const std::string& path() const { return path_; }
    // The random id in the header that ties the file and its log together.
    uint32_t id() const { return id_; }

private:
    HistoryStore(sqlite3* db, std::string path, uint32_t id)
        : db_(db), path_(std::move(path)), id_(id) {}
    bool Failed(std::string* error);
    bool Prepare(std::string* error);
    void StartCheckpointer();
    static int WalHook(void* self, sqlite3* db, const char* name, int pages);

    sqlite3* db_ = nullptr;
    std::string path_;
    uint32_t id_ = 0;
    int lastError_ = 0;
    sqlite3_stmt* beginSession_ = nullptr;
    sqlite3_stmt* endSession_ = nullptr;
    sqlite3_stmt* addAnswer_ = nullptr;

    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointWanted_ = false;
    bool stopping_ = false;
};

// The schema version a database file holds, or -1 when it cannot be read (tests, the tool).
int SchemaVersionOf(const std::string& path);

// The id in the header of the connection's database file itself, leaving any log aside; 0
// when it has none (a history older than the id) or it cannot be read.
uint32_t HeaderIdOf(sqlite3* db);

}  // namespace numerate::history
