// The file calls on Windows: a save replaces the file before it (rename() there refuses),
// leaves no temporary file, and every file of the data folder lands under its own name when
// the folder's name is not ASCII (a user name with an accent is enough for that).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_store.h"
#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/log.h"
#include "platform/png_writer.h"
#include "platform/prefs.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/win_test_support.h"

using namespace numerate;
using numerate::testing::win::Names;
using numerate::testing::win::WideFileExists;

namespace {

// ASCII, Latin with an accent, Cyrillic, and a name with a space and an emoji (beyond the
// 16-bit range: a surrogate pair in the wide name).
const char* const kFolderNames[] = {
    "plain", "xdg-\xC3\xA9", "xdg-\xD0\x96",
    "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 \xF0\x9F\x99\x82"};

class DataFolderNames : public ::testing::TestWithParam<const char*> {
protected:
    ~DataFolderNames() override {
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
    }
    std::string Folder() const { return root.path() + "/" + GetParam(); }

    numerate::testing::TempDir root;
    platform::LogCapture log;
};

TEST_P(DataFolderNames, AnAtomicWriteReplacesTheFileBeforeItAndLeavesNothingElse) {
    ASSERT_TRUE(platform::CreateDirectories(Folder()));
    const std::string file = Folder() + "/gameData.dat";
    for (const char* bytes : {"first", "second, longer", "3"}) {
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomic(file, bytes, &error)) << error;
        EXPECT_EQ(platform::ReadFile(file).value_or("<none>"), bytes);
    }
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"gameData.dat"}));
    EXPECT_EQ(Names(root.path()), (std::set<std::string>{GetParam()}));
}

TEST_P(DataFolderNames, TheSaveLockHistoryAndScreenshotsAllLandInTheFolder) {
    const std::string data = Folder() + "/numerate";
    platform::SetPersistentDataPath(data);
    platform::Prefs::Reload();
    ASSERT_EQ(platform::PersistentDataPath(), data);

    platform::InstanceLock lock = platform::InstanceLock::Acquire(data);
    EXPECT_EQ(lock.outcome(), platform::InstanceLock::Outcome::Held);

    {
        persist::DataController store;
        store.Load();  // the first run writes the defaults
        store.best_score = 41;
        store.Save();
        store.games_played = 3;
        store.Save();  // the second save replaces the first
        EXPECT_FALSE(store.LastWrite().failed) << store.LastWrite().reason;
    }
    persist::DataController again;
    again.Load();
    EXPECT_EQ(again.best_score, 41);
    EXPECT_EQ(again.games_played, 3);

    history::OpenResult history =
        history::HistoryStore::Open(history::DatabasePath(), history::OpenMode::Game);
    ASSERT_TRUE(history.store) << history.message;
    history.store.reset();

    ASSERT_TRUE(platform::CreateDirectories(data + "/Screenshots"));
    std::string error;
    EXPECT_TRUE(platform::WritePng(data + "/Screenshots/shot.png", 1, 1, {1, 2, 3, 255}, &error))
        << error;

    for (const char* name : {"gameData.dat", "numerate.lock", "history.sqlite3"})
        EXPECT_TRUE(WideFileExists(data + "/" + name)) << name;
    EXPECT_TRUE(WideFileExists(data + "/Screenshots/shot.png"));
    // Nothing went astray under a name of another code page.
    EXPECT_EQ(Names(root.path()), (std::set<std::string>{GetParam()}));
    for (const platform::LogLine& line : log.lines())
        EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(WindowsFiles, DataFolderNames, ::testing::ValuesIn(kFolderNames),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "Folder" + std::to_string(param.index);
                         });

// What a save file can be that is not one: each read fails with its reason, never blocks and
// never reads a device.
TEST(WindowsFiles, ReadsOfWhatIsNotASaveFileFailWithTheirReason) {
    numerate::testing::TempDir dir;
    ASSERT_TRUE(platform::CreateDirectories(dir.File("folder")));
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("big"), std::string(2000, 'x')));
    struct Case {
        std::string path;
        size_t maxBytes;
        std::string reason;
    };
    const Case cases[] = {
        {dir.File("missing"), 1000, "open " + dir.File("missing") + ": "},
        {dir.File("folder"), 1000, "is a directory, not a regular file"},
        {dir.File("big"), 1000, "is larger than 1000 bytes"},
        {"NUL", 1000, "is a special file, not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::ReadFile(c.path, &error, c.maxBytes)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    std::string error;
    EXPECT_EQ(platform::ReadFile(dir.File("big"), &error, 2000).value_or("").size(), 2000u)
        << error;
}

TEST(WindowsFiles, AFileWhereAFolderShouldBeIsReportedNotCreated) {
    numerate::testing::TempDir dir;
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("file"), "x"));
    std::string error;
    EXPECT_FALSE(platform::CreateDirectories(dir.File("file/inner"), &error));
    EXPECT_NE(error.find("create directory " + dir.File("file/inner")), std::string::npos) << error;
    EXPECT_FALSE(platform::DirectoryExists(dir.File("file")));
    EXPECT_TRUE(platform::FileExists(dir.File("file")));
}

}  // namespace
