// The history database through the real SQLite on a temporary directory: the schema from
// nothing and from a version-1 file, damaged and newer files, failing disks, two writers,
// and writers killed in the middle of their writes.
#include "history/history_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "history/statement.h"
#include "tests/history/faulty_vfs.h"
#include "tests/history/history_db.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::HistoryStore;
using history::OpenMode;
namespace fs = std::filesystem;

// Fixed to the second so that names built from the clock can be written out in the tests: a file
// moved aside at this moment carries the suffix 20251224T033005Z, and the 250 ms left over show up
// only in the stored times.
constexpr history::Millis kNow = 1766547005250;  // 2025-12-24T03:30:05.250Z

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file, so a shorter text leaves no tail of the old one. Binary mode on both
// helpers keeps the byte comparisons exact.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Whether the answer is correct follows from the numbers: a given answer equal to the result is
// right, and no given answer compares unequal to every number, so it counts as wrong. The time of
// 1.5 s is exact in a float and reads back from the database as "1.5".
core::AnswerChecked Answer(int op, int left, int right, int result, std::optional<int> given,
                           bool typed = true) {
    core::AnswerChecked a;
    a.operationId = op;
    a.left = left;
    a.right = right;
    a.result = result;
    a.given = given;
    a.correct = given == result;
    a.seconds = 1.5f;
    a.typed = typed;
    return a;
}

// Gives each test its own directory and a path in it where no file exists yet, so a test decides
// itself whether the store starts from nothing, from a fixture or from damage. The directory is
// declared before the path because the path is built from it.
class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a store is opened, because opening may already need the time to name a file
        // it moves aside.
        history::SetClock([] { return kNow; });
    }
    void TearDown() override { history::SetClock({}); }

    // Passes on only the store and, if asked, the message. Tests that check the salvage counts
    // call Open themselves, since those fields are dropped here.
    std::unique_ptr<HistoryStore> OpenGame(std::string* message = nullptr) {
        history::OpenResult r = HistoryStore::Open(path, OpenMode::Game);
        if (message) *message = r.message;
        return std::move(r.store);
    }
    // A session of one answer, written through the store; false when any write failed.
    bool WriteOne(HistoryStore& store) {
        // The chain stops at the first write that fails; BeginSession reports failure as id 0. On
        // success the database has one more session and one more answer, 6 and 7 giving 42 under
        // operation 3, given and right, which is what the callers' counts and totals build on.
        std::string error;
        const int64_t id = store.BeginSession({core::DrillKind::LearnDrill, 4, 1}, kNow, &error);
        return id != 0 && store.AddAnswer(id, Answer(3, 6, 7, 42, 42), kNow, &error) &&
               store.EndSession(id, {core::DrillKind::LearnDrill, true, true, 1, 1, 0, 0, 1},
                                kNow + 1, &error);
    }

    TempDir dir;
    std::string path = dir.File("history.sqlite3");
};

// A closed history of `sessions` sessions of `answers` answers each, its log copied into
// the file.
void Fill(const std::string& p, int sessions, int answers, int left = 1) {
    // The store lives until the end of this function. Its closing is the last connection's, so
    // SQLite copies the log into the main file, and callers can read or damage that file alone. A
    // failed ASSERT returns from this function only; the calling test goes on.
    auto store = HistoryStore::Open(p, OpenMode::Game).store;
    ASSERT_TRUE(store);
    std::string e;
    // One transaction around all rows saves a commit per answer, which matters for the fills of
    // 5,000.
    ASSERT_TRUE(store->Begin(&e)) << e;
    for (int i = 0; i < sessions; ++i) {
        const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &e);
        // The right operand runs through 0 to 9 again and again, and every answer is right: with
        // left 1, answer k = 13 is 1 + 3 = 4. The callers choose the left operand and count on
        // operation 1 throughout.
        for (int k = 0; k < answers; ++k)
            ASSERT_TRUE(store->AddAnswer(id, Answer(1, left, k % 10, left + k % 10, left + k % 10),
                                         kNow + k, &e))
                << e;
    }
    ASSERT_TRUE(store->Commit(&e)) << e;
}

TEST_F(HistoryStoreTest, ANewFileGetsTheWholeSchemaAndItsSettings) {
    std::string message;
    auto store = OpenGame(&message);
    ASSERT_TRUE(store) << message;
    EXPECT_EQ(message, "");
    // A second connection, opened while the store still has the file, sees what is recorded in the
    // file itself: the schema version and the journal mode.
    Db db(path);
    EXPECT_EQ(db.Int("PRAGMA user_version"), HistoryStore::kSchemaVersion);
    EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
    // Per-connection settings, read on the store's own connection.
    sqlite3* own = store->db();
    auto pragma = [own](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(own, sql, -1, &s, nullptr);
        sqlite3_step(s);
        const int v = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return v;
    };
    EXPECT_EQ(pragma("PRAGMA synchronous"), 1);  // NORMAL
    EXPECT_EQ(pragma("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(pragma("PRAGMA busy_timeout"), 2000);
    EXPECT_EQ(pragma("PRAGMA secure_delete"), 1);  // an erase leaves no row behind, on any build
    // The owner's alone, the log and its index too: a child's answers are nobody else's.
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        // The log and its index exist only while a connection is open in WAL mode, so this check
        // has to run before the store is closed. The mask 0777 drops the file type bits and leaves
        // the permissions.
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }

    std::string error;
    const int64_t id = store->BeginSession({core::DrillKind::TimedGame, 0b1011, 2}, kNow, &error);
    ASSERT_NE(id, 0) << error;
    ASSERT_TRUE(store->AddAnswer(id, Answer(1, 7, 5, 12, 12, false), kNow + 100, &error)) << error;
    ASSERT_TRUE(store->AddAnswer(id, Answer(2, 9, 4, 5, std::nullopt), kNow + 200, &error))
        << error;
    ASSERT_TRUE(store->EndSession(id, {core::DrillKind::TimedGame, true, true, 3, 1, 10, 1, 0},
                                  kNow + 300, &error));
    // The mask 0b1011 reads back as 11, and the end is the start plus 300 ms. The 3 problems are
    // those passed to EndSession, not a count of the two answers added above. A game's mark is
    // stored as NULL.
    EXPECT_EQ(
        db.Rows("SELECT kind, started_ms, ended_ms, operations, range_level, problems, "
                "right_answers, score, "
                "level, mark, completed FROM sessions"),
        (std::vector<std::vector<std::string>>{{"game", "1766547005250", "1766547005550", "11", "2",
                                                "3", "1", "10", "1", "NULL", "1"}}));
    // The second answer was passed without a given value: it is stored as NULL, which stays
    // distinct from a wrong number, and as not correct. Its time is kNow + 200, the first one's
    // kNow + 100.
    EXPECT_EQ(db.Rows("SELECT session_id, asked_ms, operation, left_operand, right_operand, "
                      "result, given, correct, "
                      "seconds, typed FROM answers ORDER BY id"),
              (std::vector<std::vector<std::string>>{
                  {"1", "1766547005350", "1", "7", "5", "12", "12", "1", "1.5", "0"},
                  {"1", "1766547005450", "2", "9", "4", "5", "NULL", "0", "1.5", "1"}}));
    // The columns are the operation, the answers, the right ones and those with a given value.
    // Operation 2 has one answer that was neither right nor given, hence 1, 0, 0.
    EXPECT_EQ(db.Rows("SELECT * FROM answer_totals ORDER BY operation"),
              (std::vector<std::vector<std::string>>{{"1", "1", "1", "1"}, {"2", "1", "0", "0"}}));
    // An answer of no session is refused: the foreign key holds.
    EXPECT_FALSE(store->AddAnswer(999, Answer(1, 1, 1, 2, 2), kNow, &error));
}

TEST_F(HistoryStoreTest, AVersionOneFileIsMigratedWithEveryRowKept) {
    // Works on a copy, since the migration rewrites the file and the fixture must stay at version
    // 1 for the next run.
    fs::copy_file(std::string(NUMERATE_HISTORY_FIXTURES) + "/history_v1.sqlite3", path);
    std::string message;
    auto store = OpenGame(&message);
    ASSERT_TRUE(store) << message;
    EXPECT_EQ(message, "");
    Db db(path);
    EXPECT_EQ(db.Int("PRAGMA user_version"), HistoryStore::kSchemaVersion);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.Rows("SELECT id, kind, completed, mark FROM sessions ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", "game", "1", "NULL"},
                                                     {"2", "learn", "0", "1"}}));
    // Old answers keep their values; their input style was never recorded.
    EXPECT_EQ(
        db.Rows("SELECT id, operation, left_operand, right_operand, given, correct, seconds, typed "
                "FROM answers "
                "ORDER BY id"),
        (std::vector<std::vector<std::string>>{{"1", "1", "7", "5", "12", "1", "1.25", "NULL"},
                                               {"2", "3", "6", "4", "20", "0", "2.5", "NULL"},
                                               {"3", "3", "7", "8", "56", "1", "3.0", "NULL"},
                                               {"4", "3", "9", "9", "NULL", "0", "10.0", "NULL"},
                                               {"5", "3", "6", "7", "42", "1", "1.5", "NULL"}}));
    // The running totals start from the old rows and go on from there.
    EXPECT_EQ(db.Rows("SELECT * FROM answer_totals ORDER BY operation"),
              (std::vector<std::vector<std::string>>{{"1", "1", "1", "1"}, {"3", "4", "2", "3"}}));
    // Adds one right, given answer of operation 3, so its totals go from 4, 2, 3 to 5, 3, 4. This
    // shows that the migrated file also has working triggers, not just totals counted once.
    ASSERT_TRUE(WriteOne(*store));
    EXPECT_EQ(db.Rows("SELECT * FROM answer_totals WHERE operation = 3"),
              (std::vector<std::vector<std::string>>{{"3", "5", "3", "4"}}));
    // A second open finds nothing to do.
    store.reset();
    store = OpenGame(&message);
    ASSERT_TRUE(store);
    // Five rows from the fixture and one from WriteOne; a migration run a second time must neither
    // lose nor double them.
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 6);
}

TEST_F(HistoryStoreTest, ADamagedFileIsMovedAsideAndANewOneStarted) {
    // A database whose second page is overwritten: it opens, but fails its check.
    auto brokenDatabase = [](const std::string& p) {
        {
            // The inner block closes the store before the file's bytes are read, so nothing writes
            // to the file after the damage is done.
            auto store = HistoryStore::Open(p, OpenMode::Game).store;
            for (int i = 0; i < 50; ++i) {
                std::string e;
                const int64_t id =
                    store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &e);
                for (int k = 0; k < 20; ++k)
                    store->AddAnswer(id, Answer(1, k, i, k + i, k + i), kNow, &e);
            }
            // Brings all pages into the main file and empties the log; otherwise good copies of
            // the pages could still sit in the log and the damage below would not be what a reader
            // meets.
            sqlite3_exec(store->db(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        }
        std::string bytes = ReadBytes(p);
        // With pages of 4096 bytes this overwrites bytes 4196 to 12287: page 2 after its first 100
        // bytes, and all of page 3 if the file is that long. Page 1 with the database header stays
        // intact, so SQLite still recognises the file.
        for (size_t i = 4096 + 100; i < 4096 * 3 && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0xA5);
        WriteBytes(p, bytes);
    };
    // The flag isFile tells whether the content can be compared before and after. A folder has no
    // bytes to read, and opening a FIFO for reading would block until some writer turned up.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool isFile;
    };
    // The truncated header is 18 bytes long: the 16 bytes of SQLite's magic text with its null,
    // then the page size 0x10 0x00, which is 4096. Its last byte is the literal's own terminator.
    // The explicit length is needed because a plain C string would end at the first null.
    const Case cases[] = {
        {"text", [](const std::string& p) { WriteBytes(p, std::string(5000, 'x')); }, true},
        {"a truncated header",
         [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0\x10", 18)); },
         true},
        {"a broken page", brokenDatabase, true},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
    };
    const std::string aside = path + ".damaged-20251224T033005Z";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty place: path may be a folder left by the case before,
        // hence remove_all, and an old log beside a new file would be a different kind of damage.
        fs::remove_all(path);
        fs::remove_all(aside);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        c.make(path);
        const std::string before = c.isFile ? ReadBytes(path) : "";
        std::string message;
        auto store = OpenGame(&message);
        ASSERT_TRUE(store) << message;
        EXPECT_NE(message.find("was damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("moved to " + aside + " and a new one started"), std::string::npos)
            << message;
        ASSERT_TRUE(fs::exists(aside));
        if (c.isFile) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary
            // files.
            EXPECT_TRUE(ReadBytes(aside) == before);  // byte for byte
        }
        EXPECT_TRUE(WriteOne(*store));
        Db db(path);
        // Only the answer from WriteOne. The broken database held 50 × 20 = 1,000 answers, and
        // none of them is expected in the new file here; the test with a damaged index covers the
        // case where rows are carried over.
        EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 1);

        // The tool opens only what is there and never moves it.
        store.reset();
        fs::remove_all(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        // Puts the damaged item back under the original name, after the game's new file and its
        // log are gone, so that the other open mode meets the same damage.
        fs::rename(aside, path);
        history::OpenResult tool = HistoryStore::Open(path, OpenMode::Existing);
        // It skips the whole-file check, so a broken page only shows where it is read.
        if (!tool.store) {
            EXPECT_NE(tool.message.find("cannot be read"), std::string::npos) << tool.message;
        }
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(fs::exists(aside));
    }
}

TEST_F(HistoryStoreTest, ALogOfAnotherDatabaseIsNeverAppliedAndTheGameMovesItAside) {
    // The two histories differ in their operation, 1 here and 2 in the other, so a single frame of
    // the wrong log taken in would show in the counts or in the smallest operation.
    Fill(path, 10, 5, 1);  // 50 answers
    const std::string own = ReadBytes(path);
    // Another history's log, full of frames, copied beside this one.
    const std::string other = dir.File("other.sqlite3");
    {
        // Zero sessions still create the schema and close the file cleanly, so the log written
        // next holds just the 30 answers' transaction.
        Fill(other, 0, 0);
        auto store = HistoryStore::Open(other, OpenMode::Game).store;
        std::string e;
        ASSERT_TRUE(store->Begin(&e));
        const int64_t id = store->BeginSession({core::DrillKind::TimedGame, 1, 0}, kNow, &e);
        for (int k = 0; k < 30; ++k) store->AddAnswer(id, Answer(2, 9, 1, 8, 8), kNow, &e);
        ASSERT_TRUE(store->Commit(&e)) << e;
        // Copied while the other store is still open: its closing would move the frames into its
        // own file and delete the log.
        fs::copy_file(other + "-wal", path + "-wal");
    }
    const std::string log = ReadBytes(path + "-wal");
    // More than one page's worth, so the log really carries frames and the refusals below are not
    // tested on an empty one.
    ASSERT_GT(log.size(), 4096u);

    // A reader reads the file alone and leaves everything as it is.
    {
        history::OpenResult r = HistoryStore::Open(path, OpenMode::Reader);
        ASSERT_TRUE(r.store) << r.message;
        EXPECT_EQ(r.message, "The log beside the practice history at " + path +
                                 " belongs to another database; it was left unread");
        // Declared after the open result, so the statement is finalized before the connection it
        // runs on is closed.
        history::Statement count(r.store->db(), "SELECT count(*), min(operation) FROM answers");
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.Int(0), 50);
        EXPECT_EQ(count.Int(1), 1);
    }
    EXPECT_TRUE(ReadBytes(path) == own);
    EXPECT_TRUE(ReadBytes(path + "-wal") == log);
    // The tool's erase opens read-write: it refuses rather than take the log in.
    EXPECT_FALSE(HistoryStore::Open(path, OpenMode::Existing).store);
    EXPECT_TRUE(ReadBytes(path) == own);

    // The game moves it aside, unread, and keeps its own history.
    std::string message;
    auto store = OpenGame(&message);
    ASSERT_TRUE(store) << message;
    const std::string aside = path + "-wal.foreign-20251224T033005Z";
    EXPECT_EQ(message, "The log beside the practice history at " + path +
                           " belongs to another database; it was moved to " + aside +
                           " unread and the history kept");
    EXPECT_TRUE(ReadBytes(aside) == log);
    store.reset();
    Db db(path);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers WHERE operation = 1"), 50);
    // Together with the line above this leaves no room for rows of operation 2: all 50 answers are
    // of operation 1.
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 50);
}

TEST_F(HistoryStoreTest, DamageInAnIndexKeepsEveryRowInANewFileAndTheDamagedOneAside) {
    Fill(path, 125, 40);  // 5,000 answers
    int64_t root = 0;
    {
        Db db(path);
        // The page number of the index's root, looked up rather than fixed, since it depends on
        // the order in which the schema is created. The connection is closed again before the
        // bytes are changed.
        root = db.Int("SELECT rootpage FROM sqlite_master WHERE name = 'answers_fact'");
    }
    // Page 1 holds the database header and the schema table; damage there would be a different
    // case from damage in an index.
    ASSERT_GT(root, 1);
    std::string bytes = ReadBytes(path);
    // Pages count from 1, so page n starts at (n - 1) * 4096; root 5 would be hit from byte 16396
    // on. With 5,000 entries the root is an inner page, whose header takes 12 bytes, so the 64
    // bytes changed are cell pointers. XOR with a nonzero value changes every one of them. The
    // tables' own pages stay whole, which is why all rows can be kept.
    for (size_t i = 0; i < 64; ++i) bytes[static_cast<size_t>(root - 1) * 4096 + 12 + i] ^= 0x5A;
    WriteBytes(path, bytes);

    history::OpenResult r = HistoryStore::Open(path, OpenMode::Game);
    ASSERT_TRUE(r.store) << r.message;
    const std::string aside = path + ".damaged-20251224T033005Z";
    EXPECT_NE(r.message.find("was damaged"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("moved to " + aside +
                             " and a new one started with the 125 "
                             "sessions and 5000 answers still readable"),
              std::string::npos)
        << r.message;
    EXPECT_TRUE(r.salvaged);
    EXPECT_EQ(r.keptSessions, 125);
    EXPECT_EQ(r.keptAnswers, 5000);
    // The comparison is with the bytes after the damage was done: salvaging only reads the old
    // file and must not repair it.
    EXPECT_TRUE(ReadBytes(aside) == bytes);  // kept as it was
    r.store.reset();
    Db db(path);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 5000);
    EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 125);
    // The totals of the new file have to agree with the rows carried over, not start again from
    // zero.
    EXPECT_EQ(db.Int("SELECT answered FROM answer_totals WHERE operation = 1"), 5000);
}

TEST_F(HistoryStoreTest, TheTotalsFollowDeletedSessionsAndAVersionTwoFileIsCountedAgain) {
    Fill(path, 6, 10);
    // Works the totals out afresh from the answers, in the column order of answer_totals.
    // count(given) skips NULL, so unanswered problems are left out of the last column.
    const char* recount =
        "SELECT operation, count(*), sum(correct != 0), count(given) FROM answers GROUP BY "
        "operation ORDER BY operation";
    {
        Db db(path);
        db.Exec("PRAGMA foreign_keys = ON; DELETE FROM sessions WHERE id IN (2, 5)");
        EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 40);
        EXPECT_EQ(db.Rows("SELECT * FROM answer_totals ORDER BY operation"), db.Rows(recount));
        // A version-2 file whose totals went stale is counted again by the migration.
        db.Exec(
            "DROP TRIGGER answers_untotal; UPDATE answer_totals SET answered = 999; PRAGMA "
            "user_version = 2");
        // Nor has it the later versions' counts.
        db.Exec(
            "DROP TABLE answer_times; DROP TABLE fact_totals; DROP TABLE fact_times; DROP "
            "TRIGGER answers_times; DROP TRIGGER answers_untimes; DROP TRIGGER answers_fact_total;"
            " DROP TRIGGER answers_fact_untotal; DROP TABLE session_totals; DROP TRIGGER "
            "sessions_total; DROP TRIGGER sessions_untotal");
    }
    std::string message;
    auto store = OpenGame(&message);
    ASSERT_TRUE(store) << message;
    Db db(path);
    EXPECT_EQ(db.Int("PRAGMA user_version"), HistoryStore::kSchemaVersion);
    // The stale 999 must be gone: the migration may not take over existing totals but has to count
    // the 40 remaining answers.
    EXPECT_EQ(db.Rows("SELECT * FROM answer_totals ORDER BY operation"), db.Rows(recount));
}

TEST_F(HistoryStoreTest, AFileOfANewerSchemaIsLeftUntouched) {
    {
        Db db(path);
        // The number 9 has to stay above kSchemaVersion; once the schema gets there, this test
        // needs a higher one.
        db.Exec("CREATE TABLE future(x); INSERT INTO future VALUES (1); PRAGMA user_version = 9");
    }
    const std::string before = ReadBytes(path);
    for (OpenMode mode : {OpenMode::Game, OpenMode::Existing}) {
        history::OpenResult r = HistoryStore::Open(path, mode);
        EXPECT_FALSE(r.store);
        EXPECT_EQ(r.message,
                  "The practice history at " + path +
                      " has schema version 9, newer than this program's " +
                      std::to_string(HistoryStore::kSchemaVersion) + "; it is left untouched" +
                      (mode == OpenMode::Game ? " and no history is kept this run" : ""));
    }
    EXPECT_TRUE(ReadBytes(path) == before);  // byte for byte
    // Opening a database in WAL mode would leave traces beside it, so the version has to be
    // checked before the store changes the journal mode.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(history::SchemaVersionOf(path), 9);
}

TEST_F(HistoryStoreTest, AFullDiskFailsTheWriteAndTheStoreWorksOnceThereIsRoom) {
    // In place before the store is opened, so the store's writes go through it, and declared
    // first, so it outlives the connection.
    FaultyVfs vfs;
    auto store = OpenGame();
    ASSERT_TRUE(store);
    ASSERT_TRUE(WriteOne(*store));
    vfs.SetFull(true);
    std::string error;
    const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &error);
    EXPECT_EQ(id, 0);
    EXPECT_NE(error.find("full"), std::string::npos) << error;
    // Confirms that the error came from the injected fault and not from something else that
    // happened to mention "full".
    EXPECT_GT(vfs.failedWrites(), 0);
    vfs.SetFull(false);
    EXPECT_TRUE(WriteOne(*store));
    store.reset();
    Db db(path);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    // One session from before the disk was full and one from after; the failed one left nothing
    // behind.
    EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 2);
}

TEST_F(HistoryStoreTest, AnUnwritableDirectoryGivesNoStoreAndALine) {
    FaultyVfs vfs;
    vfs.SetReadOnly(true);
    std::string message;
    auto store = OpenGame(&message);
    EXPECT_FALSE(store);
    EXPECT_NE(message.find("The practice history is off this run: "), std::string::npos) << message;
    // A directory that cannot be written is not damage, so nothing may be moved aside.
    EXPECT_FALSE(fs::exists(path + ".damaged-20251224T033005Z"));
}

TEST_F(HistoryStoreTest, EraseEmptiesEverythingAndTheTotals) {
    Fill(path, 100, 50);
    auto store = OpenGame();
    ASSERT_TRUE(WriteOne(*store));
    const auto before = fs::file_size(path);
    // Makes the limit below meaningful: the file must start at more than twice the size allowed
    // after the erase.
    ASSERT_GT(before, 200'000u);
    std::string error;
    ASSERT_TRUE(store->Erase(&error)) << error;
    // The file is replaced by an empty one: the log took a few pages, not the whole file.
    EXPECT_LT(fs::file_size(path) + fs::file_size(path + "-wal"), 100'000u);
    Db db(path);
    // The sum of the three counts is 0 only if each is 0. The store is still open, so this other
    // connection has to see the erase through the shared log.
    EXPECT_EQ(db.Int("SELECT (SELECT count(*) FROM sessions) + (SELECT count(*) FROM answers) + "
                     "(SELECT count(*) FROM answer_totals)"),
              0);
    // Writing again on the same store shows that the tables and the totals' triggers survived the
    // erase, and that counting restarts at 1.
    ASSERT_TRUE(WriteOne(*store));
    EXPECT_EQ(db.Rows("SELECT * FROM answer_totals"),
              (std::vector<std::vector<std::string>>{{"3", "1", "1", "1"}}));
}

// ---- Processes ----------------------------------------------------------------------------

// Runs fn in a child process; returns its pid. The child exits 0 when fn returns true.
template <class Fn>
pid_t Child(Fn fn) {
    // An SQLite connection must not be carried across a fork, so callers fork while the parent has
    // no database open. A child ends with _exit, which runs no destructors or exit handlers: the
    // test's objects, the temporary directory among them, remain the parent's to clean up.
    const pid_t pid = fork();
    if (pid == 0) _exit(fn() ? 0 : 1);
    return pid;
}

int ExitCode(pid_t pid) {
    // Also reaps the child. One ended by a signal gives -1, so a crash cannot pass for the exit
    // code 0 of success.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HistoryStoreTest, TwoProcessesWritingAtOnceBothKeepEveryRow) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    auto writer = [&](int kind) {
        return Child([&, kind] {
            char c;
            // The pipe is a starting gate: each child blocks here until the parent writes, and
            // takes one of its two bytes.
            if (read(go[0], &c, 1) != 1) return false;
            history::OpenResult opened = HistoryStore::Open(path, OpenMode::Game);
            if (!opened.store) {
                // The parent sees only an exit code, so the reason goes to stderr, which is
                // unbuffered and therefore not lost in _exit.
                std::fprintf(stderr, "%s\n", opened.message.c_str());
                return false;
            }
            auto& store = opened.store;
            for (int s = 0; s < 100; ++s) {
                std::string e;
                const int64_t id =
                    store->BeginSession({static_cast<core::DrillKind>(kind), 1, 0}, kNow, &e);
                if (id == 0) {
                    std::fprintf(stderr, "%s\n", e.c_str());
                    return false;
                }
                for (int k = 0; k < 5; ++k)
                    if (!store->AddAnswer(id, Answer(1, kind, k, kind + k, kind + k), kNow, &e))
                        return false;
                if (!store->EndSession(
                        id, {static_cast<core::DrillKind>(kind), true, true, 5, 5, 0, 0, 10}, kNow,
                        &e))
                    return false;
            }
            return true;
        });
    };
    // The number serves as the kind of the sessions and as the left operand of the answers, so
    // each writer's rows can be counted apart: 100 sessions and 100 × 5 = 500 answers each.
    const pid_t a = writer(1), b = writer(2);
    ASSERT_EQ(write(go[1], "go", 2), 2);  // both start together, on a file that does not exist yet
    EXPECT_EQ(ExitCode(a), 0);
    EXPECT_EQ(ExitCode(b), 0);
    close(go[0]);
    close(go[1]);
    Db db(path);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(
        db.Rows("SELECT kind, count(*), sum(completed) FROM sessions GROUP BY kind ORDER BY kind"),
        (std::vector<std::vector<std::string>>{{"game", "100", "100"}, {"learn", "100", "100"}}));
    EXPECT_EQ(
        db.Rows("SELECT left_operand, count(*) FROM answers GROUP BY left_operand ORDER BY 1"),
        (std::vector<std::vector<std::string>>{{"1", "500"}, {"2", "500"}}));
}

// A child process that runs one step per command byte from the parent and answers each with
// '+' when it succeeded; it exits on 'q' (a later child holds this pipe's ends too).
class Program {
public:
    // The step runs only in the child, inside this constructor's call, so holding it by reference
    // is enough. Each side closes the pipe ends it does not use; with its copy of the answers'
    // write end closed, the parent's read ends instead of hanging if the child dies.
    explicit Program(const std::function<bool(char)>& step) {
        if (pipe(commands_) != 0 || pipe(answers_) != 0) ADD_FAILURE() << "pipe";
        pid_ = Child([&] {
            close(commands_[1]);
            close(answers_[0]);
            char c;
            while (read(commands_[0], &c, 1) == 1 && c != 'q') {
                const char answer = step(c) ? '+' : '-';
                if (write(answers_[1], &answer, 1) != 1) return false;
            }
            return true;
        });
        close(commands_[0]);
        close(answers_[1]);
    }
    // Waits for the answer before returning, so steps given to two programs run strictly one after
    // the other in the order of the calls.
    bool Do(char command) {
        char answer = 0;
        return write(commands_[1], &command, 1) == 1 && read(answers_[0], &answer, 1) == 1 &&
               answer == '+';
    }
    int Finish() {
        if (pid_ < 0) return -1;
        // Closing the pipe alone would not end the child: a program forked later inherited a copy
        // of this write end, so end of file would not arrive while that one runs.
        const bool told = write(commands_[1], "q", 1) == 1;
        close(commands_[1]);
        close(answers_[0]);
        const int code = ExitCode(pid_);
        // Makes a second call harmless, so a test can check the exit code itself and the
        // destructor then does nothing.
        pid_ = -1;
        return told ? code : -1;
    }
    ~Program() { Finish(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

private:
    int commands_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// A program that opens the history beside another program's connection must keep its share
// of the file. Should it lose it, the other program, closing first, takes itself for the last
// one: it copies the log into the file and deletes it, and every later commit of this program
// goes to a log no other connection reads (and is lost when a third one writes meanwhile).
TEST_F(HistoryStoreTest, ACommitAfterAnotherProgramClosedIsSeenByEveryConnection) {
    struct Case {
        const char* what;
        // In turn: who runs the step ('G' the game, 'O' the other program) and its command.
        std::vector<std::pair<char, char>> steps;
        int sessions;  // the sessions written in all
    };
    // Commands: o open a writer, w write a session, r open a reader beside the writer, s a
    // plain SQLite connection that reads, c close everything.
    const Case cases[] = {
        {"a second writer opening while the first has the file",
         {{'O', 'o'}, {'O', 'w'}, {'G', 'o'}, {'G', 'w'}, {'O', 'c'}, {'G', 'w'}},
         3},
        {"the views' reader opening beside the game's writer",
         {{'G', 'o'}, {'G', 'w'}, {'O', 's'}, {'G', 'r'}, {'O', 'c'}, {'G', 'w'}},
         2},
        {"the first writer back, writing while the second still has the file",
         {{'O', 'o'},
          {'O', 'w'},
          {'G', 'o'},
          {'G', 'w'},
          {'O', 'c'},
          {'G', 'w'},
          {'O', 'o'},
          {'O', 'w'}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        // After the forks each child has its own copies of these three and fills them through its
        // commands. The parent's stay empty, so it holds no connection of its own between the
        // steps.
        std::unique_ptr<HistoryStore> writer, reader;
        std::unique_ptr<Db> plain;
        auto step = [&](char command) {
            switch (command) {
                case 'o':
                    writer = HistoryStore::Open(path, OpenMode::Game).store;
                    return writer != nullptr;
                case 'r':
                    reader = HistoryStore::Open(path, OpenMode::Reader).store;
                    return reader != nullptr;
                case 's':
                    plain = std::make_unique<Db>(path);
                    // SQLite opens a database lazily, so the connection has to read something
                    // before it really takes part in sharing the file and its log.
                    return plain->Text("SELECT count(*) FROM sessions") != "";
                case 'w':
                    return writer && WriteOne(*writer);
                case 'c':
                    reader.reset();
                    writer.reset();
                    plain.reset();
                    return true;
            }
            return false;
        };
        // Both children are forked before any database is opened in this round, so neither
        // inherits a connection.
        Program game(step), other(step);
        for (const auto& [who, command] : c.steps)
            ASSERT_TRUE((who == 'G' ? game : other).Do(command)) << who << " " << command;
        // Each 'w' adds one session with one answer, so both counts equal the number of 'w' steps.
        // In the first case O writes one, G writes one, O closes and G writes another: 3 and 3.
        const std::vector<std::vector<std::string>> all = {
            {std::to_string(c.sessions), std::to_string(c.sessions)}};
        const std::string count =
            "SELECT (SELECT count(*) FROM sessions), (SELECT count(*) FROM answers)";
        {
            Db db(path);  // the game still has the file open
            EXPECT_EQ(db.Rows(count), all);
        }
        EXPECT_TRUE(game.Do('c'));
        EXPECT_TRUE(other.Do('c'));
        EXPECT_EQ(game.Finish(), 0);
        EXPECT_EQ(other.Finish(), 0);
        Db db(path);
        EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
        // Counted again after every program has closed, when the log has been copied into the
        // file: a commit visible before must not vanish with the last closing.
        EXPECT_EQ(db.Rows(count), all);
    }
}

// Tests the loss of a process, not of power: pages a killed writer had already handed to the
// operating system survive it, so a commit that returned must be found by the next connection.
TEST_F(HistoryStoreTest, AWriterKilledInABurstLosesNoAnswerWhoseWriteReturned) {
    // A fixed seed repeats the drawn numbers from run to run; where exactly each kill lands still
    // depends on timing.
    std::mt19937 draw(20261224);
    std::set<std::pair<int, int>> written;  // (round, answer) the children reported as written
    for (int round = 0; round < 100; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t pid = Child([&] {
            close(acks[0]);
            auto store = HistoryStore::Open(path, OpenMode::Game).store;
            if (!store) return false;
            std::string e;
            const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &e);
            // Runs until killed. The number k goes to the parent only after AddAnswer has
            // returned, so every number received stands for a finished write. Round and k are
            // stored as the two operands, which lets each answer be found again.
            for (int k = 0;; ++k) {
                if (!store->AddAnswer(id, Answer(1, round, k, round + k, round + k), kNow, &e))
                    return false;
                if (write(acks[1], &k, sizeof k) != sizeof k) return false;
            }
        });
        // The parent must give up its own write end, or the reading after the kill would never
        // reach end of file.
        close(acks[1]);
        // Kill it after a random number of returned writes, at a random moment after that.
        const int killAfter = std::uniform_int_distribution<int>(0, 40)(draw);
        int k = -1;
        for (int seen = 0; seen < killAfter; ++seen)
            if (read(acks[0], &k, sizeof k) == sizeof k) written.insert({round, k});
        volatile int spin = 0;
        for (int n = std::uniform_int_distribution<int>(0, 200000)(draw); n > 0; --n)
            spin = spin + 1;
        kill(pid, SIGKILL);
        // Waiting first means that the child can send nothing more, so draining the pipe
        // afterwards collects all reported writes, including those beyond killAfter.
        waitpid(pid, nullptr, 0);
        while (read(acks[0], &k, sizeof k) == sizeof k) written.insert({round, k});
        close(acks[0]);

        // No writer is left, so this connection recovers the log that the killed one left behind,
        // and the next round opens the result.
        Db db(path);
        ASSERT_EQ(db.Text("PRAGMA integrity_check"), "ok") << "round " << round;
    }
    Db db(path);
    std::set<std::pair<int, int>> stored;
    for (const auto& row : db.Rows("SELECT left_operand, right_operand FROM answers"))
        stored.insert({std::stoi(row[0]), std::stoi(row[1])});
    // Checked in one direction only: an answer may have been committed just before the kill and
    // not yet reported, so the database can hold more than the set, but not less.
    for (const auto& w : written)
        EXPECT_TRUE(stored.count(w)) << "round " << w.first << " answer " << w.second;
    EXPECT_GE(stored.size(), written.size());
    // The draws from 0 to 40 average 20, about 2,000 reported writes over 100 rounds, so 500
    // leaves a wide margin while still catching children that fail early.
    EXPECT_GT(written.size(), 500u);  // the kills did land in the middle of bursts
}

}  // namespace
}  // namespace numerate::testing
