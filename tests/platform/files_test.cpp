// Files: atomic replacement of a file, reads, directories, and an atomic write interrupted
// at every one of its steps.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/fault_injecting_file_system.h"
#include "platform/forwarding_file_system.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

using namespace numerate::platform;
using numerate::testing::TempDir;

namespace {

// Exercises the file functions on a real temporary directory that each test gets afresh from the
// fixture. WriteFileAtomic works through the current FileSystem, so tests install a replacement
// with ScopedFileSystem to record its steps, make a chosen step fail or note the temporary names.
// Afterwards they compare the directory listing and the contents with what a whole, all-or-nothing
// replacement must leave. Later tests cover permission bits, symbolic links and several processes
// writing one path.
class FilesTest : public ::testing::Test {
protected:
    // The names in the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the comparisons with fixed lists need the
        // sort.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialized in declaration
    // order.
    std::string path = dir.File("gameData.dat");
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesAndLeavesNoTemporaryFile) {
    // The length is passed because the bytes begin with a NUL; without it the string would be
    // empty. Five escapes and "tail" make 9.
    const std::string binary("\0\x01\xff\x0b\x00tail", 9);
    // The order makes the file grow, shrink and become empty, so leftover bytes of a longer
    // version would show up.
    const std::string contents[] = {"first", "a longer second version", "", binary, "x"};
    for (const std::string& bytes : contents) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(path, bytes, &error)) << error;
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_EQ(Entries(), std::vector<std::string>{"gameData.dat"});
    }
}

// The temporary name is unique to each write, so a file left by a crash, or one that another
// process is writing at the same moment, is never taken over.
TEST_F(FilesTest, AtomicWriteLeavesOtherTemporaryFilesAlone) {
    ASSERT_TRUE(WriteFileAtomic(path + ".tmp", "half-written garbage from before"));
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(ReadFile(path + ".tmp"), "half-written garbage from before");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"gameData.dat", "gameData.dat.tmp"}));
}

TEST_F(FilesTest, AtomicWriteIntoAMissingDirectoryFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.File("missing/gameData.dat"), "x", &error));
    // The message has three parts: the step that failed, its path and the system's reason.
    EXPECT_EQ(error, "create a temporary file beside " + dir.File("missing/gameData.dat") +
                         ": No such file or directory");
    EXPECT_FALSE(DirectoryExists(dir.File("missing")));
}

TEST_F(FilesTest, ReadsOfMissingFilesAndDirectoriesGiveNothing) {
    std::string error;
    EXPECT_EQ(ReadFile(path, &error), std::nullopt);
    EXPECT_EQ(error, "open " + path + ": No such file or directory");
    // The result is nullopt, not an empty string, so a directory cannot be mistaken for an empty
    // file.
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

    // A plain file now stands where a parent directory would be needed.
    ASSERT_TRUE(WriteFileAtomic(dir.File("plain"), "x"));
    std::string error;
    EXPECT_FALSE(CreateDirectories(dir.File("plain/sub"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DirectoryExists(dir.File("plain")));
}

TEST_F(FilesTest, ScopedFileSystemInstallsAndRestores) {
    // With no failure armed it only records the calls and lets them through.
    FaultInjectingFileSystem faulty;
    EXPECT_EQ(&FileSystem::Current(), &FileSystem::Real());
    {
        ScopedFileSystem scoped(faulty);
        EXPECT_EQ(&FileSystem::Current(), &faulty);
        // The file does not exist, but the attempt is recorded all the same.
        ReadFile(path);
    }
    EXPECT_EQ(&FileSystem::Current(), &FileSystem::Real());
    EXPECT_EQ(faulty.Calls(), std::vector<FileOp>{FileOp::ReadAll});
}

TEST_F(FilesTest, AtomicWriteUsesTheExpectedSteps) {
    FaultInjectingFileSystem faulty;
    ScopedFileSystem scoped(faulty);
    ASSERT_TRUE(WriteFileAtomic(path, "new contents"));
    // The order is what protects the data. The bytes are flushed before the rename, so the final
    // name does not come to stand for unflushed contents, and the directory is flushed last to
    // make the rename itself durable.
    const std::vector<FileOp> expected = {
        FileOp::CreateTemporary, FileOp::Write,  FileOp::Sync,
        FileOp::Close,           FileOp::Rename, FileOp::SyncDirectory};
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
        // The number of steps is measured, not written down, so a step added to the atomic write
        // is covered by the loop below without a change here.
        steps = counter.Calls().size();
    }
    // Entries() below must list gameData.dat alone.
    std::remove(dir.File("count").c_str());
    // Guards against a loop that runs too few times, or not at all, and passes without testing
    // anything.
    ASSERT_GE(steps, 6u);
    for (const bool existed : {true, false}) {
        for (size_t n = 1; n <= steps; ++n) {
            SCOPED_TRACE(testing::Message()
                         << (existed ? "over a file" : "no file") << ", failing call " << n);
            std::remove(path.c_str());
            if (existed) {
                // Written before the faulty file system is installed, so these calls do not shift
                // the count of n.
                ASSERT_TRUE(WriteFileAtomic(path, oldBytes));
            }

            FaultInjectingFileSystem faulty;
            ScopedFileSystem scoped(faulty);
            // Calls are counted from 1, hence the index n - 1 below.
            faulty.FailCall(static_cast<int>(n));
            LogCapture capture;
            std::string error;
            const bool ok = WriteFileAtomic(path, newBytes, &error);
            // Proves that the armed failure was really reached; otherwise the checks below would
            // judge an ordinary write.
            ASSERT_EQ(faulty.Failures(), 1);
            // The failing call is recorded too, so this tells which step broke.
            const FileOp failed = faulty.Calls()[n - 1];
            // Ends the injection before the checks, so that their reads do not go through the
            // faulty file system.
            FileSystem::SetCurrent(nullptr);

            const std::vector<std::string> left = Entries();
            // One file is expected if there was one before or if the rename was already done;
            // otherwise the directory must be empty.
            EXPECT_EQ(left, existed || failed == FileOp::SyncDirectory
                                ? std::vector<std::string>{"gameData.dat"}
                                : std::vector<std::string>{})
                << "no temporary file stays";
            if (failed == FileOp::SyncDirectory) {
                // The rename already happened: the new contents stand, with a warning.
                EXPECT_TRUE(ok);
                EXPECT_EQ(ReadFile(path), newBytes);
                ASSERT_EQ(capture.lines().size(), 1u);
                EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
                EXPECT_EQ(capture.lines()[0].text,
                          "WriteFileAtomic: " + path +
                              " written, but the directory was not flushed "
                              "(injected failure of SyncDirectory)");
            } else {
                EXPECT_FALSE(ok);
                // The caller gets the reason of the first failure, whatever cleaning up follows
                // it.
                EXPECT_EQ(error, std::string("injected failure of ") + FileOpName(failed));
                if (existed) {
                    EXPECT_EQ(ReadFile(path), oldBytes);
                } else {
                    EXPECT_FALSE(FileExists(path));
                }
                // Failures that are returned to the caller are not logged as well.
                EXPECT_TRUE(capture.lines().empty());
            }
        }
    }
}

TEST_F(FilesTest, FailOpPicksTheNthCallOfOneKind) {
    FaultInjectingFileSystem faulty;
    ScopedFileSystem scoped(faulty);
    // Only renames count here: the first write's rename passes and the second write's fails,
    // whatever other calls lie between.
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

namespace {

unsigned ModeOf(const std::string& path) {
    struct stat st;
    // The mask drops the file type and keeps the permission and special bits. The failure value is
    // larger than 07777, so it cannot equal a real mode.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0xffffffffu;
}

bool IsLink(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the target.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Sets the umask for its lifetime.
struct UmaskGuard {
    // umask returns the previous mask as it sets the new one. The mask belongs to the whole
    // process, so it has to be put back for later tests.
    explicit UmaskGuard(mode_t mask) : old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old); }
    mode_t old;
};

}  // namespace

// The replaced file keeps its permission bits: a private save stays private.
TEST_F(FilesTest, AtomicWriteKeepsThePermissionBitsOfTheOldFile) {
    // 0444 shows that a read-only file can be replaced, since a rename needs write permission on
    // the directory, not on the file. 0660 would lose its group write bit under a umask of 022,
    // giving 0640, if the mode were merely passed at creation.
    for (const unsigned mode : {0600u, 0640u, 0644u, 0444u, 0660u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        ASSERT_TRUE(WriteFileAtomic(path, "old"));
        // chmod sets the bits exactly, unaffected by the umask.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(path, "new", &error)) << error;
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadFile(path), "new");
        ::unlink(path.c_str());
    }
    // A new file gets the bits of any new file: 0666 less the umask.
    for (const auto& [mask, mode] :
         {std::pair{022u, 0644u}, std::pair{077u, 0600u}, std::pair{002u, 0664u}}) {
        // Lives for one pass of the loop, so each mask is undone before the next is set.
        UmaskGuard guard(mask);
        ASSERT_TRUE(WriteFileAtomic(path, "fresh"));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mask;
        ::unlink(path.c_str());
    }
}

// A link at the path is written through: its target gets the new contents, the link stays.
TEST_F(FilesTest, AtomicWriteThroughSymbolicLinksReplacesTheirTarget) {
    ASSERT_TRUE(CreateDirectories(dir.File("real")));
    const std::string target = dir.File("real/save.dat");
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real/save.dat", dir.File("hop").c_str()), 0);  // relative to the link
    // The path now leads from gameData.dat to hop and on to real/save.dat, mixing an absolute link
    // with a relative one.
    ASSERT_EQ(::symlink(dir.File("hop").c_str(), path.c_str()), 0);     // a chain of two
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, "new", &error)) << error;
    EXPECT_TRUE(IsLink(path));
    EXPECT_TRUE(IsLink(dir.File("hop")));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0600u);
    // Entries() does not descend, so this shows that no temporary file is left beside the links.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"gameData.dat", "hop", "real"}));

    // A dangling link gets its target created.
    const std::string dangling = dir.File("dangling");
    ASSERT_EQ(::symlink("real/later.dat", dangling.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(dangling, "made", &error)) << error;
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_EQ(ReadFile(dir.File("real/later.dat")), "made");

    // A loop of links is an error, and nothing is written.
    ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
    // Each link names the other, so following them never reaches a file.
    ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
    EXPECT_FALSE(WriteFileAtomic(dir.File("loop-a"), "x", &error));
    EXPECT_EQ(error,
              "follow the links at " + dir.File("loop-a") + ": Too many levels of symbolic links");
    EXPECT_TRUE(IsLink(dir.File("loop-a")));
}

// Two writers of one file at the same moment never share a temporary file: each of their
// temporary names is new, and every read finds one whole version.
TEST_F(FilesTest, EveryWriteHasATemporaryNameOfItsOwn) {
    struct Recording final : ForwardingFileSystem {
        bool CreateTemporary(const std::string& target, std::optional<unsigned> mode,
                             Handle& handle, std::string& temp, std::string* error) override {
            const bool ok =
                ForwardingFileSystem::CreateTemporary(target, mode, handle, temp, error);
            // Read after the forwarded call, because temp is filled in by it.
            names.push_back(temp);
            return ok;
        }
        std::vector<std::string> names;
    } recording;
    {
        ScopedFileSystem scoped(recording);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteFileAtomic(path, std::to_string(i)));
    }
    std::vector<std::string> names = recording.names;
    std::sort(names.begin(), names.end());
    // unique only finds neighbours that are equal, which is why the names are sorted first.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    for (const std::string& name : names) EXPECT_EQ(name.rfind(path + ".tmp-", 0), 0u) << name;

    // Forked writers of one path, each writing many whole versions.
    ::unlink(path.c_str());
    std::vector<pid_t> children;
    for (int c = 0; c < 4; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each writer has its own letter and length, for example 6096 times 'c' for c = 2, so
            // a mixed or cut-off version can be recognized.
            const std::string bytes(4096 + 1000 * c, static_cast<char>('a' + c));
            for (int i = 0; i < 200; ++i)
                if (!WriteFileAtomic(path, bytes)) _exit(1);
            // _exit ends the child at once, without running the test's destructors and exit
            // handlers that it inherited from the parent.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (int i = 0; i < 200; ++i) {
        const std::string now = ReadFile(path).value_or("");
        // Until the first rename there is no file to read.
        if (now.empty()) continue;
        // The first byte names the writer, and with it the length the whole version must have: 'b'
        // gives 1 and 5096 bytes.
        const size_t c = static_cast<size_t>(now[0] - 'a');
        EXPECT_EQ(now, std::string(4096 + 1000 * c, now[0]));
    }
    // The listing below has to wait for all writers, as a running one may have its temporary file
    // in the directory.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"gameData.dat"});
}
