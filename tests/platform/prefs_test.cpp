// Player preferences: values by key, the file beside the save file, damaged files, failed
// writes.
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/app_paths.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

using namespace numerate::platform;
using numerate::testing::TempDir;

namespace {

// Tests the integer store behind Prefs, which holds its values in memory and in prefs.txt under
// the persistent data path. Each test gets its own temporary directory, and SetUp reloads so that
// no value from an earlier test remains. The tests then change values and either read the raw file
// through FileText or call Reload to force a fresh read. Failure cases swap the file system with
// ScopedFileSystem and read the messages through LogCapture.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPersistentDataPath(dir.path());
        Prefs::Reload();
    }
    void TearDown() override {
        // Runs before the temporary directory is destroyed, so Prefs no longer refers to it
        // afterwards.
        SetPersistentDataPath("");
        Prefs::Reload();
    }
    // The placeholder tells a missing file from an empty one, which the DeleteAll test relies on.
    std::string FileText() const { return ReadFile(dir.File("prefs.txt")).value_or("<missing>"); }

    TempDir dir;
};

TEST_F(PrefsTest, MissingKeysGiveTheDefaultAndReadsWriteNothing) {
    EXPECT_EQ(Prefs::FilePath(), dir.File("prefs.txt"));
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    EXPECT_EQ(Prefs::GetInt("bestScore"), 0);
    EXPECT_EQ(Prefs::GetInt("bestScore", 17), 17);
    // Looking up a missing key must not create the file, not even when a default is given.
    EXPECT_FALSE(FileExists(Prefs::FilePath()));
}

TEST_F(PrefsTest, ValuesAreWrittenAtOnceAndReadBack) {
    Prefs::SetInt("bestScore", 12);
    EXPECT_EQ(FileText(), "bestScore=12\n");
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetInt("bestScore", 40);
    // Lines are sorted by key, not by the order of the calls: "max" was set after "min". Setting a
    // key again replaces its line.
    EXPECT_EQ(FileText(), "bestScore=40\nmax=2147483647\nmin=-2147483648\n");

    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("bestScore"));
    EXPECT_EQ(Prefs::GetInt("bestScore"), 40);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_FALSE(Prefs::HasKey("bestscore"));  // keys are case-sensitive
}

TEST_F(PrefsTest, AwkwardKeysAreEscapedAndSurviveTheFile) {
    // The explicit length 5 keeps the zero byte and the "x" after it, where a plain literal would
    // end at the zero. The last key holds a backslash followed by "x41" as text and must not come
    // back as "A".
    const std::string keys[] = {
        "a=b", "back\\slash", "new\nline", "", "ключ", std::string("nul\0x", 5), "=\\x41"};
    int value = 1;
    for (const std::string& key : keys) Prefs::SetInt(key, value++);
    Prefs::Reload();
    value = 1;
    // No key was given -1, so that result would mean a lost key.
    for (const std::string& key : keys) EXPECT_EQ(Prefs::GetInt(key, -1), value++) << key;
    const std::string text = FileText();
    EXPECT_NE(text.find("a\\=b=1\n"), std::string::npos) << text;
    // Values count up from 1, so the third key has 3. Left unescaped, its newline would split the
    // entry into two lines.
    EXPECT_NE(text.find("new\\x0Aline=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\\=\\\\x41=7\n"), std::string::npos) << text;
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreAndTheFile) {
    Prefs::SetInt("bestScore", 5);
    Prefs::SetInt("other", 6);
    Prefs::DeleteKey("other");
    EXPECT_EQ(FileText(), "bestScore=5\n");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    // The file stays but holds nothing; a removed one would read as "<missing>".
    EXPECT_EQ(FileText(), "");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
}

TEST_F(PrefsTest, DamagedFilesReadAsEmptyWithAWarning) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"bestScore\n", 1},
        {"bestScore=\n", 1},
        {"bestScore=abc\n", 1},
        {"bestScore=12 \n", 1},
        {"bestScore=99999999999\n", 1},
        {"bestScore=1.5\n", 1},
        {"a\\qb=1\n", 1},
        {"a\\x4=1\n", 1},
        {"bestScore=3\r\n", 1},
        {"bestScore=3\ngarbage\n", 2},
        {"bestScore=3\n\n\x01=2\n", 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(Prefs::FilePath(), c.text));
        Prefs::Reload();
        // Created after Reload and still sees the warning, so the file is read at the first lookup
        // and not by Reload itself.
        LogCapture capture;
        EXPECT_FALSE(Prefs::HasKey("bestScore")) << c.text;
        EXPECT_EQ(capture.texts(),
                  std::vector<std::string>{"Prefs: damaged preference file " + Prefs::FilePath() +
                                           " at line " + std::to_string(c.line) +
                                           ", reading it as empty"})
            << c.text;
        EXPECT_EQ(capture.lines().at(0).level, LogLevel::Warning);
    }
    // The next change replaces the damaged file.
    Prefs::SetInt("bestScore", 8);
    EXPECT_EQ(FileText(), "bestScore=8\n");
}

TEST_F(PrefsTest, WellFormedEdgeLinesAreAccepted) {
    ASSERT_TRUE(WriteFileAtomic(Prefs::FilePath(), "=5\nx=-0\n\nbestScore=7"));
    LogCapture capture;
    EXPECT_EQ(Prefs::GetInt(""), 5);
    // The default is 9, so 0 proves that "-0" was parsed and the key found.
    EXPECT_EQ(Prefs::GetInt("x", 9), 0);
    EXPECT_EQ(Prefs::GetInt("bestScore"), 7);  // no final newline
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PrefsTest, AFailedWriteKeepsTheValueForThisRunAndTheOldFile) {
    Prefs::SetInt("bestScore", 1);
    FaultInjectingFileSystem faulty;
    {
        ScopedFileSystem scoped(faulty);
        // With the rename failing, the new text never takes the place of the old file.
        faulty.FailOp(FileOp::Rename);
        LogCapture capture;
        Prefs::SetInt("bestScore", 2);
        EXPECT_EQ(capture.texts(),
                  std::vector<std::string>{"Prefs: cannot write " + Prefs::FilePath() +
                                           " (injected failure of Rename)"});
        // Memory is updated even though the write failed, so this run goes on with 2 while the
        // file still holds 1.
        EXPECT_EQ(Prefs::GetInt("bestScore"), 2);
    }
    EXPECT_EQ(FileText(), "bestScore=1\n");
}

TEST_F(PrefsTest, SettingTheSameValueAgainWritesNothing) {
    Prefs::SetInt("bestScore", 3);
    FaultInjectingFileSystem counting;
    ScopedFileSystem scoped(counting);
    Prefs::SetInt("bestScore", 3);
    Prefs::DeleteKey("absent");
    // Creating a temporary file is taken as the mark of a write; other calls are allowed. Deleting
    // an absent key must not write either.
    for (FileOp op : counting.Calls()) EXPECT_NE(op, FileOp::CreateTemporary);
}

TEST_F(PrefsTest, MovingTheDataDirectoryReadsThatDirectorysFile) {
    Prefs::SetInt("bestScore", 10);
    TempDir other;
    // No Reload follows: the change of path alone makes Prefs turn to the other directory's file.
    SetPersistentDataPath(other.path());
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    Prefs::SetInt("bestScore", 20);
    SetPersistentDataPath(dir.path());
    EXPECT_EQ(Prefs::GetInt("bestScore"), 10);
    EXPECT_EQ(ReadFile(other.File("prefs.txt")), "bestScore=20\n");
}

}  // namespace
