// The data directory's single-instance lock, on a real temporary directory.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

using numerate::platform::InstanceLock;
using Outcome = numerate::platform::InstanceLock::Outcome;

namespace {

// Checks who gets the lock of a data directory, as told by the outcome of InstanceLock::Acquire.
// The lock lives as long as the object that holds it, or the process that owns that object. The
// tests try it from the same process, from forked children and after a holder is killed, and end
// with a directory that does not exist.
TEST(InstanceLock, OneHolderAtATimeUntilItLetsGo) {
    numerate::testing::TempDir dir;
    {
        InstanceLock first = InstanceLock::Acquire(dir.path());
        ASSERT_EQ(first.outcome(), Outcome::Held);
        EXPECT_EQ(first.path(), dir.File("numerate.lock"));
        // Even the process that holds the lock is refused a second one.
        EXPECT_EQ(InstanceLock::Acquire(dir.path()).outcome(), Outcome::HeldElsewhere);

        // Another process finds it held as well.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(InstanceLock::Acquire(dir.path()).outcome() == Outcome::HeldElsewhere ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        InstanceLock moved = std::move(first);
        EXPECT_EQ(InstanceLock::Acquire(dir.path()).outcome(), Outcome::HeldElsewhere)
            << "a move keeps it";
    }
    EXPECT_EQ(InstanceLock::Acquire(dir.path()).outcome(), Outcome::Held)
        << "released with its holder";
}

// A holder that dies without a word (killed, crashed) leaves no stale lock behind.
TEST(InstanceLock, ADeadHolderLeavesNoStaleLock) {
    numerate::testing::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held = InstanceLock::Acquire(dir.path());
        if (write(ready[1], held.outcome() == Outcome::Held ? "y" : "n", 1) != 1) _exit(1);
        // Keeps the child alive, and the lock with it, until the signal comes.
        pause();
        _exit(0);
    }
    char answer = 0;
    // Blocks until the child has made its attempt, so the check below cannot run too early.
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(InstanceLock::Acquire(dir.path()).outcome(), Outcome::HeldElsewhere);
    // SIGKILL cannot be caught, so no destructor in the child gets to release the lock.
    kill(child, SIGKILL);
    // kill does not wait for the child to end; without this the next Acquire could still find the
    // lock held.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(InstanceLock::Acquire(dir.path()).outcome(), Outcome::Held);
    EXPECT_TRUE(numerate::platform::FileExists(
        dir.File("numerate.lock")));  // the file stays; the lock does not
}

TEST(InstanceLock, WithoutADirectoryToLockInItIsUnavailableWithAReason) {
    numerate::testing::TempDir dir;
    std::string error;
    InstanceLock none = InstanceLock::Acquire(dir.File("missing"), &error);
    EXPECT_EQ(none.outcome(), Outcome::Unavailable);
    EXPECT_EQ(error, "open " + dir.File("missing/numerate.lock") + ": No such file or directory");
}

// A second start asks the holder of the lock to raise its window: only the holder of the same
// directory (or a link to it) is asked, and nobody once the holder stops listening or lets go.
TEST(InstanceLock, ASecondStartAsksTheHolderOfTheSameDirectoryToRaiseItsWindow) {
    numerate::testing::TempDir dir, other;
    std::filesystem::create_directory_symlink(dir.path(), other.File("link"));
    std::atomic<int> raised{0};
    InstanceLock lock = InstanceLock::Acquire(dir.path());
    ASSERT_EQ(lock.outcome(), Outcome::Held);
    EXPECT_FALSE(InstanceLock::AskHolderToRaise(dir.path())) << "not listening yet";
    std::string error;
    ASSERT_TRUE(lock.ListenForRaise([&] { ++raised; }, &error)) << error;

    struct Case {
        std::string directory;
        bool raises;
    };
    for (const Case& c : {Case{dir.path(), true}, Case{other.File("link"), true},
                          Case{other.path(), false}, Case{dir.File("missing"), false}}) {
        const int before = raised;
        EXPECT_EQ(InstanceLock::AskHolderToRaise(c.directory), c.raises) << c.directory;
        EXPECT_EQ(raised - before, c.raises ? 1 : 0) << c.directory;
    }

    // Another process asks as a second start does.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(InstanceLock::AskHolderToRaise(dir.path()) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    InstanceLock moved = std::move(lock);
    EXPECT_TRUE(InstanceLock::AskHolderToRaise(dir.path())) << "a move keeps listening";
    moved.StopListening();
    const int stopped = raised;
    EXPECT_FALSE(InstanceLock::AskHolderToRaise(dir.path()));
    EXPECT_EQ(raised, stopped);
    // Only a holder listens.
    EXPECT_FALSE(InstanceLock::Acquire(dir.path()).ListenForRaise([] {}, &error));
}

}  // namespace
