// The writer thread's open: the whole-file check runs after an unclean exit or when the last
// one is a week old, and not otherwise, so the game's start does not read every page.
#include "history/history_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/history/history_db.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

namespace fs = std::filesystem;
using history::HistoryStore;
using history::HistoryWriter;
using history::OpenMode;

constexpr history::Millis kNow = 1766547005250;  // 2025-12-24T03:30:05.250Z
constexpr history::Millis kDay = 86'400'000;

core::AnswerChecked Right(int left, int right) {
    core::AnswerChecked a;
    a.operationId = 1;
    a.left = left;
    a.right = right;
    a.result = left + right;
    a.given = a.result;
    a.correct = true;
    a.seconds = 1.5f;
    return a;
}

class HistoryWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        history::SetClock([] { return kNow; });
    }
    void TearDown() override { history::SetClock({}); }

    // A closed history of 2,000 answers with 64 bytes of one index page flipped: it opens
    // and reads, and only the whole-file check finds the damage.
    void DamagedIndex() {
        {
            auto store = HistoryStore::Open(path, OpenMode::Game).store;
            ASSERT_TRUE(store);
            std::string e;
            ASSERT_TRUE(store->Begin(&e));
            for (int s = 0; s < 50; ++s) {
                const int64_t id =
                    store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &e);
                for (int k = 0; k < 40; ++k) store->AddAnswer(id, Right(k % 10, s % 10), kNow, &e);
            }
            ASSERT_TRUE(store->Commit(&e));
        }
        int64_t root = 0;
        {
            Db db(path);
            root = db.Int("SELECT rootpage FROM sqlite_master WHERE name = 'answers_fact'");
        }
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((root - 1) * 4096 + 12);
        f << std::string(64, '\x5A');
    }
    void Stamp(history::Millis at) { std::ofstream(history::CheckStampPath(path)) << at << "\n"; }
    // Opens through a writer as the game does; true when it found the damage (moved aside).
    bool CheckedAtOpen() {
        HistoryWriter writer(path);
        EXPECT_TRUE(writer.WaitForOpen(std::chrono::seconds(20)));
        return fs::exists(path + ".damaged-20251224T033005Z");
    }

    TempDir dir;
    std::string path = dir.File("history.sqlite3");
};

TEST_F(HistoryWriterTest, TheWholeFileIsCheckedOnlyAfterAnUncleanExitOrAWeek) {
    DamagedIndex();
    Stamp(kNow - 2 * kDay);  // checked two days ago, closed cleanly since
    EXPECT_FALSE(CheckedAtOpen());
    Stamp(kNow - 8 * kDay);
    EXPECT_TRUE(CheckedAtOpen());
    // The check ran: its time is kept, and the rebuilt file is checked no more this week.
    std::ifstream stamp(history::CheckStampPath(path));
    long long at = 0;
    stamp >> at;
    EXPECT_EQ(at, kNow);
}

TEST_F(HistoryWriterTest, AGameKilledWhileWritingHasItsHistoryCheckedAtTheNextStart) {
    DamagedIndex();
    Stamp(kNow - kDay);
    const pid_t child = fork();
    if (child == 0) {
        auto store = HistoryStore::Open(path, OpenMode::Game, {false}).store;
        std::string e;
        const int64_t id =
            store ? store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kNow, &e) : 0;
        if (id) store->AddAnswer(id, Right(1, 1), kNow, &e);
        kill(getpid(), SIGKILL);  // the log stays with its frames
        _exit(1);
    }
    waitpid(child, nullptr, 0);
    ASSERT_GT(fs::file_size(path + "-wal"), 32u);
    EXPECT_TRUE(CheckedAtOpen());
}

}  // namespace
}  // namespace numerate::testing
