// Files: atomic replacement of a file, reads, directories, and an atomic write interrupted
// at every one of its steps.
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/fault_injecting_file_system.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

using namespace numerate::platform;
using numerate::testing::TempDir;

namespace {

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("gameData.dat");
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesAndLeavesNoTemporaryFile) {
    const std::string binary("\0\x01\xff\x0b\x00tail", 9);
    const std::string contents[] = {"first", "a longer second version", "", binary, "x"};
    for (const std::string& bytes : contents) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(path, bytes, &error)) << error;
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_FALSE(FileExists(path + ".tmp"));
    }
}

TEST_F(FilesTest, AtomicWriteReplacesATemporaryFileLeftByACrash) {
    ASSERT_TRUE(WriteFileAtomic(path + ".tmp", "half-written garbage from before"));
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_FALSE(FileExists(path + ".tmp"));
}

TEST_F(FilesTest, AtomicWriteIntoAMissingDirectoryFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.File("missing/gameData.dat"), "x", &error));
    EXPECT_EQ(error, "open " + dir.File("missing/gameData.dat.tmp") + ": No such file or directory");
    EXPECT_FALSE(DirectoryExists(dir.File("missing")));
}

TEST_F(FilesTest, ReadsOfMissingFilesAndDirectoriesGiveNothing) {
    std::string error;
    EXPECT_EQ(ReadFile(path, &error), std::nullopt);
    EXPECT_EQ(error, "open " + path + ": No such file or directory");
    EXPECT_EQ(ReadFile(dir.path()), std::nullopt);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.path()));  // a directory is not a file
}

TEST_F(FilesTest, DirectoriesAreCreatedWithTheirParents) {
    const std::string nested = dir.File("a/b/c");
    EXPECT_FALSE(DirectoryExists(nested));
    ASSERT_TRUE(CreateDirectories(nested));
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_TRUE(CreateDirectories(nested));  // already there
    EXPECT_TRUE(DirectoryExists(dir.File("a")));

    ASSERT_TRUE(WriteFileAtomic(dir.File("plain"), "x"));
    std::string error;
    EXPECT_FALSE(CreateDirectories(dir.File("plain/sub"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DirectoryExists(dir.File("plain")));
}

TEST_F(FilesTest, ScopedFileSystemInstallsAndRestores) {
    FaultInjectingFileSystem faulty;
    EXPECT_EQ(&FileSystem::Current(), &FileSystem::Real());
    {
        ScopedFileSystem scoped(faulty);
        EXPECT_EQ(&FileSystem::Current(), &faulty);
        ReadFile(path);
    }
    EXPECT_EQ(&FileSystem::Current(), &FileSystem::Real());
    EXPECT_EQ(faulty.Calls(), std::vector<FileOp>{FileOp::ReadAll});
}

TEST_F(FilesTest, AtomicWriteUsesTheExpectedSteps) {
    FaultInjectingFileSystem faulty;
    ScopedFileSystem scoped(faulty);
    ASSERT_TRUE(WriteFileAtomic(path, "new contents"));
    const std::vector<FileOp> expected = {FileOp::OpenForWrite, FileOp::Write, FileOp::Sync,
                                          FileOp::Close, FileOp::Rename, FileOp::SyncDirectory};
    EXPECT_EQ(faulty.Calls(), expected);
}

// Fails each step of the atomic write in turn, over an existing file and over none.
TEST_F(FilesTest, OldContentsSurviveAFailureAtEveryStep) {
    const std::string oldBytes = "old contents that must survive";
    const std::string newBytes = "new contents, rather longer than the old ones were";
    size_t steps = 0;
    {
        FaultInjectingFileSystem counter;
        ScopedFileSystem scoped(counter);
        ASSERT_TRUE(WriteFileAtomic(dir.File("count"), newBytes));
        steps = counter.Calls().size();
    }
    ASSERT_GE(steps, 6u);
    for (const bool existed : {true, false}) {
        for (size_t n = 1; n <= steps; ++n) {
            SCOPED_TRACE(testing::Message() << (existed ? "over a file" : "no file") << ", failing call " << n);
            std::remove(path.c_str());
            if (existed) {
                ASSERT_TRUE(WriteFileAtomic(path, oldBytes));
            }

            FaultInjectingFileSystem faulty;
            ScopedFileSystem scoped(faulty);
            faulty.FailCall(static_cast<int>(n));
            LogCapture capture;
            std::string error;
            const bool ok = WriteFileAtomic(path, newBytes, &error);
            ASSERT_EQ(faulty.Failures(), 1);
            const FileOp failed = faulty.Calls()[n - 1];
            FileSystem::SetCurrent(nullptr);

            EXPECT_FALSE(FileExists(path + ".tmp"));
            if (failed == FileOp::SyncDirectory) {
                // The rename already happened: the new contents stand, with a warning.
                EXPECT_TRUE(ok);
                EXPECT_EQ(ReadFile(path), newBytes);
                ASSERT_EQ(capture.lines().size(), 1u);
                EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
                EXPECT_EQ(capture.lines()[0].text, "WriteFileAtomic: " + path +
                                                       " written, but the directory was not flushed "
                                                       "(injected failure of SyncDirectory)");
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(error, std::string("injected failure of ") + FileOpName(failed));
                if (existed) {
                    EXPECT_EQ(ReadFile(path), oldBytes);
                } else {
                    EXPECT_FALSE(FileExists(path));
                }
                EXPECT_TRUE(capture.lines().empty());
            }
        }
    }
}

TEST_F(FilesTest, FailOpPicksTheNthCallOfOneKind) {
    FaultInjectingFileSystem faulty;
    ScopedFileSystem scoped(faulty);
    faulty.FailOp(FileOp::Rename, 2);
    EXPECT_TRUE(WriteFileAtomic(path, "one"));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "two", &error));
    EXPECT_EQ(error, "injected failure of Rename");
    EXPECT_TRUE(WriteFileAtomic(path, "three"));  // disarmed after one failure
    EXPECT_EQ(ReadFile(path), "three");
    EXPECT_EQ(faulty.Failures(), 1);
}

}  // namespace
