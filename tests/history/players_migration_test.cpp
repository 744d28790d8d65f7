// The first start's move of an older version's files into the first player's folder: a
// failure or a kill at every step leaves one whole layout, and the next start finishes it
// with every answer and the save file as they were; an older version started afterwards
// plays fresh without touching the players' folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/players.h"
#include "tests/history/history_db.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace numerate {
namespace {

namespace fs = std::filesystem;
using platform::Players;
using testing::Db;
using testing::TempDir;

constexpr int kAnswers = 500;

// Every regular file under `folder`, by its path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] =
                platform::ReadFile(e.path().string()).value_or("<unreadable>");
    return files;
}

// The player files at the top of `folder`, as an older version keeps them.
std::map<std::string, std::string> OldFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && platform::IsPlayerFileName(e.path().filename().string()))
            files[e.path().filename().string()] = platform::ReadFile(e.path().string()).value();
    return files;
}

// A data directory as an older version leaves it after an unclean exit: a save file,
// preferences, a history whose latest answers are still in its write-ahead log, a
// screenshot and the lock file; `variant` drops or adds companions.
class OldLayout {
public:
    explicit OldLayout(int variant) {
        const std::string d = dir.path();
        Write(d + "/gameData.dat", SaveBytes());
        if (variant % 3 != 1) Write(d + "/prefs.txt", "bestScore=17\nfluency.op=2\n");
        if (variant % 4 == 2) Write(d + "/gameData.dat.unreadable", std::string(40, '\x07'));
        fs::create_directory(d + "/Screenshots");
        Write(d + "/Screenshots/shot.png", "png");
        Write(d + "/numerate.lock", "");
        {
            // The history is copied while its connection is open, so the copy holds the
            // answers in the log, as a killed game leaves it.
            TempDir live;
            Db db(live.File("history.sqlite3"));
            db.Exec("PRAGMA journal_mode=WAL");
            db.Exec("PRAGMA wal_autocheckpoint=0");
            db.Exec("CREATE TABLE answer(id INTEGER PRIMARY KEY, fact TEXT, seconds REAL)");
            db.Exec("BEGIN");
            for (int i = 0; i < kAnswers; ++i)
                db.Exec("INSERT INTO answer(fact, seconds) VALUES('" + std::to_string(i % 10) +
                        "x7', " + std::to_string(1 + i % 5) + ")");
            db.Exec("COMMIT");
            fs::copy_file(live.File("history.sqlite3"), d + "/history.sqlite3");
            if (variant % 2 == 0)
                fs::copy_file(live.File("history.sqlite3-wal"), d + "/history.sqlite3-wal");
            else
                db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
            if (variant % 2 == 1) {
                fs::remove(d + "/history.sqlite3");
                fs::copy_file(live.File("history.sqlite3"), d + "/history.sqlite3");
            }
        }
        before = OldFiles(d);
    }

    static std::string SaveBytes() {
        std::string bytes = "NRBF-like save bytes \x01\x02";
        bytes.push_back('\0');
        return bytes + "end";
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TempDir dir;
    std::map<std::string, std::string> before;
};

// Exactly one layout holds the player's files, whole: the old one (no players' folder, the
// files at the top as they were) or the new one (the first player's folder holds them all;
// old names may remain only while the list of names still to remove says so).
void ExpectOneLayout(const OldLayout& old, const std::string& when) {
    const std::string d = old.dir.path();
    const std::string root = Players::Root(d);
    if (!fs::exists(root)) {
        EXPECT_EQ(OldFiles(d), old.before) << when << ": the old layout changed";
        return;
    }
    ASSERT_TRUE(fs::is_directory(root + "/1")) << when;
    std::map<std::string, std::string> moved = OldFiles(root + "/1");
    EXPECT_EQ(moved, old.before) << when << ": the new layout is not whole";
    if (!fs::exists(root + "/cleanup.txt")) {
        EXPECT_TRUE(OldFiles(d).empty()) << when << ": old names left without a list";
    }
}

// After the next start: the new layout alone, every answer readable, the save as it was.
void ExpectFinished(const OldLayout& old, const std::string& when) {
    const std::string d = old.dir.path();
    std::string error;
    ASSERT_TRUE(Players::EnsureLayout(d, &error)) << when << ": " << error;
    EXPECT_TRUE(OldFiles(d).empty()) << when;
    EXPECT_FALSE(fs::exists(d + "/players.new")) << when;
    EXPECT_FALSE(fs::exists(Players::Root(d) + "/cleanup.txt")) << when;
    EXPECT_EQ(OldFiles(Players::Folder(d, "1")), old.before) << when;
    EXPECT_EQ(platform::ReadFile(d + "/Screenshots/shot.png"), "png") << when;
    ASSERT_EQ(Players::List(d).size(), 1u) << when;
    // Read a copy: opening the history would change the files compared above.
    TempDir copy;
    for (const auto& [name, bytes] : OldFiles(Players::Folder(d, "1")))
        OldLayout::Write(copy.File(name), bytes);
    Db db(copy.File("history.sqlite3"));
    EXPECT_EQ(db.Int("SELECT count(*) FROM answer"), kAnswers) << when;
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok") << when;
}

// The steps of a whole migration of `variant`, in order.
std::vector<std::string> Steps(int variant) {
    OldLayout old(variant);
    std::vector<std::string> steps;
    Players::SetStepHook([&](std::string_view s) {
        steps.emplace_back(s);
        return true;
    });
    EXPECT_TRUE(Players::EnsureLayout(old.dir.path()));
    Players::SetStepHook(nullptr);
    return steps;
}

TEST(PlayersMigration, MovesTheOldFilesIntoTheFirstPlayerAndLeavesDeviceFilesAtTheTop) {
    OldLayout old(0);
    ExpectFinished(old, "first start");
    const std::string d = old.dir.path();
    EXPECT_TRUE(fs::exists(d + "/numerate.lock"));
    EXPECT_EQ(Players::Last(d), "1");
    EXPECT_EQ(Players::List(d)[0].name, "");
    // A second start finds the layout made and changes nothing.
    const auto tree = Tree(d);
    ASSERT_TRUE(Players::EnsureLayout(d));
    EXPECT_EQ(Tree(d), tree);
}

TEST(PlayersMigration, AFreshDataDirectoryGetsOneEmptyPlayer) {
    TempDir dir;
    ASSERT_TRUE(Players::EnsureLayout(dir.path()));
    ASSERT_EQ(Players::List(dir.path()).size(), 1u);
    EXPECT_TRUE(Tree(Players::Folder(dir.path(), "1")).count("player.txt"));
    EXPECT_EQ(Players::StartFolder(dir.path(), true), Players::Folder(dir.path(), "1"));
}

TEST(PlayersMigration, AFailureAtEveryStepLeavesOneLayoutAndTheNextStartFinishes) {
    for (int variant = 0; variant < 4; ++variant) {
        const std::vector<std::string> steps = Steps(variant);
        ASSERT_GT(steps.size(), 6u);
        for (size_t failAt = 0; failAt < steps.size(); ++failAt) {
            OldLayout old(variant);
            size_t seen = 0;
            Players::SetStepHook([&](std::string_view) { return seen++ != failAt; });
            std::string error;
            Players::EnsureLayout(old.dir.path(), &error);
            Players::SetStepHook(nullptr);
            const std::string when =
                "variant " + std::to_string(variant) + ", failed at " + steps[failAt];
            ExpectOneLayout(old, when);
            ExpectFinished(old, when);
        }
    }
}

TEST(PlayersMigration, TwoHundredKillsAtRandomStepsLeaveOneLayout) {
    std::mt19937 random(29);
    std::vector<std::vector<std::string>> steps;
    for (int variant = 0; variant < 4; ++variant) steps.push_back(Steps(variant));
    for (int run = 0; run < 200; ++run) {
        const int variant = static_cast<int>(random() % 4);
        const size_t killAt = random() % (steps[variant].size() + 1);
        OldLayout old(variant);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            size_t seen = 0;
            Players::SetStepHook([&](std::string_view) {
                if (seen++ == killAt) ::raise(SIGKILL);
                return true;
            });
            Players::EnsureLayout(old.dir.path());
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string when =
            "run " + std::to_string(run) + ", killed before " +
            (killAt < steps[variant].size() ? steps[variant][killAt] : std::string("the end"));
        if (killAt < steps[variant].size())
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << when;
        ExpectOneLayout(old, when);
        ExpectFinished(old, when);
    }
}

TEST(PlayersMigration, FilesAnOlderVersionWritesAfterwardsAreNeverRemoved) {
    OldLayout old(0);
    const std::string d = old.dir.path();
    // Killed after the commit, before any old name was removed; then an older version ran
    // and, finding no history, made a new one of the same name.
    size_t seen = 0;
    Players::SetStepHook(
        [&](std::string_view s) { return !(s.starts_with("unlink") && seen++ == 0); });
    Players::EnsureLayout(d);
    Players::SetStepHook(nullptr);
    ASSERT_TRUE(fs::exists(Players::Root(d) + "/cleanup.txt"));
    const auto remaining = OldFiles(d);
    ASSERT_FALSE(remaining.empty());
    fs::remove(d + "/gameData.dat");
    OldLayout::Write(d + "/gameData.dat", "an older version's own save");
    ASSERT_TRUE(Players::EnsureLayout(d));
    EXPECT_EQ(platform::ReadFile(d + "/gameData.dat"), "an older version's own save");
    EXPECT_EQ(OldFiles(d).size(), 1u);
    EXPECT_EQ(platform::ReadFile(Players::Folder(d, "1") + "/gameData.dat"),
              OldLayout::SaveBytes());
}

TEST(PlayersMigration, ADataDirectoryThatCannotHoldPlayersKeepsTheOldLayout) {
    struct Case {
        const char* what;
        void (*prepare)(const std::string& dir);
    };
    const Case cases[] = {
        {"a file named players",
         [](const std::string& d) { OldLayout::Write(d + "/players", "x"); }},
        {"a read-only folder", [](const std::string& d) { fs::permissions(d, fs::perms(0500)); }},
    };
    for (const Case& c : cases) {
        OldLayout old(0);
        c.prepare(old.dir.path());
        if (std::string(c.what) == "a read-only folder" && ::geteuid() == 0) continue;
        std::string error;
        EXPECT_EQ(Players::StartFolder(old.dir.path(), true, &error), "") << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(OldFiles(old.dir.path()), old.before) << c.what;
        fs::permissions(old.dir.path(), fs::perms(0700));
    }
}

// An older version knows nothing of players: it reads its files at the top of the data
// directory, as the game does without a player's folder.
class PlayersDowngrade : public testing::SceneFixture {};

TEST_F(PlayersDowngrade, AnOlderVersionStartsFreshAndLeavesThePlayersAlone) {
    TempDir elsewhere;
    // Ends the scene that runs, so that its files rest: the next one plays elsewhere.
    const auto quiesce = [&] {
        platform::SetPlayerDataPath(elsewhere.path());
        StartScene();
    };
    // Today's version played on the top of the data directory...
    StartScene();
    persist::DataController::Instance()->games_played = 12;
    persist::DataController::Instance()->Save();
    Frames(5);
    quiesce();
    // ...and this one moved it into the first player's folder.
    ASSERT_TRUE(Players::EnsureLayout(dataDir.path()));
    const auto players = Tree(Players::Root(dataDir.path()));
    ASSERT_TRUE(players.count("1/gameData.dat"));
    ASSERT_FALSE(fs::exists(dataDir.File("gameData.dat")));

    platform::SetPlayerDataPath("");  // the older version
    StartScene();
    EXPECT_EQ(persist::DataController::Instance()->games_played, 0);
    persist::DataController::Instance()->games_played = 3;
    persist::DataController::Instance()->Save();
    Frames(5);
    quiesce();
    EXPECT_EQ(Tree(Players::Root(dataDir.path())), players);
    EXPECT_TRUE(fs::exists(dataDir.File("gameData.dat")));

    // This version again: the older version's files stay where it put them, and the player's
    // progress is there.
    const std::string folder = Players::StartFolder(dataDir.path(), true);
    EXPECT_EQ(Tree(Players::Root(dataDir.path())), players);
    EXPECT_TRUE(fs::exists(dataDir.File("gameData.dat")));
    platform::SetPlayerDataPath(folder);
    StartScene();
    EXPECT_EQ(persist::DataController::Instance()->games_played, 12);
    quiesce();
    platform::SetPlayerDataPath("");
}

}  // namespace
}  // namespace numerate
