// The numerate program itself, started as a child process: its options, the one line it says
// without a display, a run on the offscreen video driver that a SIGTERM ends cleanly, and its
// first frame drawn from a copy of the build tree moved elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    std::string out, err;  // files the child writes its output to
};

// The environment of this process without the variables that name a display or a video
// driver, plus `extra` ("NAME=value"); the data and working directories are `home`.
std::vector<std::string> Environment(const std::string& home,
                                     const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                                 "SDL_AUDIODRIVER=", "HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="})
            if (v.rfind(name, 0) == 0) v.clear();
        if (!v.empty()) env.push_back(v);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    for (const std::string& v : extra) env.push_back(v);
    return env;
}

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const numerate::testing::TempDir& dir, std::string program = NUMERATE_PROGRAM,
            const std::string& outputTag = "") {
    Child c;
    c.out = dir.File("stdout" + outputTag + ".txt");
    c.err = dir.File("stderr" + outputTag + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    std::vector<char*> argv, envp;
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&c.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Waits up to `seconds` for the child; the wait status, or -1 while it still runs.
int WaitFor(const Child& c, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(c.pid, &status, WNOHANG) == c.pid) return status;
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    // Runs the program to its end (at most ten seconds) and returns its wait status.
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& program = NUMERATE_PROGRAM) {
        child = Spawn(args, Environment(dir.path(), extraEnv), dir, program);
        EXPECT_GT(child.pid, 0);
        if (child.pid <= 0) return -1;
        int status = WaitFor(child, 10);
        if (status == -1) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
        }
        return status;
    }
    numerate::testing::TempDir dir;
    Child child;
};

TEST_F(ProgramTest, HelpAndVersionPrintAndExitZero) {
    int status = Run({"--help"}, {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(child.out).rfind("Usage: numerate", 0), 0u) << Read(child.out);
    EXPECT_EQ(Read(child.err), "");

    status = Run({"--version"}, {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string version = Read(child.out);
    EXPECT_EQ(version.rfind("numerate ", 0), 0u) << version;
    EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 1);

    status = Run({"--no-such-option"}, {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndFails) {
    int status = Run({}, {});
    ASSERT_TRUE(WIFEXITED(status)) << "it ends by itself, not by a crash";
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string err = Read(child.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    EXPECT_EQ(Read(child.out), "");
}

TEST_F(ProgramTest, RunsOnTheOffscreenDriverAndEndsCleanlyOnSigterm) {
    child = Spawn(
        {}, Environment(dir.path(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}), dir);
    ASSERT_GT(child.pid, 0);
    // A second of the game running: the child must still be there.
    int status = WaitFor(child, 1.0);
    if (status != -1) {
        FAIL() << "the program ended early, status " << status << ": " << Read(child.err);
    }
    ASSERT_EQ(kill(child.pid, SIGTERM), 0);
    status = WaitFor(child, 5.0);
    if (status == -1) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
        FAIL() << "SIGTERM did not end the program";
    }
    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Read(child.err);
    // The game started for real: the save store wrote its file of defaults, in the folder of
    // the first player.
    std::ifstream save(dir.path() + "/data/numerate/players/1/gameData.dat");
    EXPECT_TRUE(save.good()) << "no save file under the data directory";
}

// Without a sound server or a sound card the program says so once, and the sound library
// says nothing (it printed eight lines of its failed device lookups before).
TEST_F(ProgramTest, WithoutSoundItSaysSoInOneLineAndNothingElse) {
    if (std::ifstream cards("/proc/asound/cards"); cards.good()) {
        std::string first;
        std::getline(cards, first);
        if (first.find("no soundcards") == std::string::npos)
            GTEST_SKIP() << "this machine has a sound card";
    }
    // No XDG_RUNTIME_DIR: no sound server is found.
    child = Spawn({}, Environment(dir.path(), {"SDL_VIDEODRIVER=offscreen"}), dir);
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(WaitFor(child, 1.0), -1) << Read(child.err);
    kill(child.pid, SIGTERM);
    int status = WaitFor(child, 5.0);
    if (status == -1) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    std::istringstream err(Read(child.err));
    std::vector<std::string> about;
    for (std::string line; std::getline(err, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower.find("sound") != std::string::npos || lower.find("audio") != std::string::npos ||
            lower.find("alsa") != std::string::npos || lower.find("pcm") != std::string::npos)
            about.push_back(line);
    }
    ASSERT_EQ(about.size(), 1u) << Read(child.err);
    EXPECT_EQ(about[0], "no sound device; the game plays silently");
}

// A copy of the program and of the assets the build staged for it, laid out as in the build tree
// but somewhere else: the program finds them beside itself, not where it was built. A copy of the
// program alone says where it looked, below its own folder.
TEST_F(ProgramTest, AMovedBuildTreeStillFindsItsAssets) {
    namespace fs = std::filesystem;
    const std::string moved = dir.File("moved");
    fs::create_directories(moved + "/app");
    fs::copy_file(NUMERATE_PROGRAM, moved + "/app/numerate");
    fs::create_directories(moved + "/share");
    fs::copy(NUMERATE_ASSETS, moved + "/share/numerate", fs::copy_options::recursive);
    const std::vector<std::string> offscreen = {"SDL_VIDEODRIVER=offscreen",
                                                "SDL_AUDIODRIVER=dummy"};
    for (const char* lang : {"LANG=en_US.UTF-8", "LANG=ja_JP.UTF-8", "LANG=zh_CN.UTF-8"}) {
        std::vector<std::string> env = offscreen;
        env.push_back(lang);
        const std::string shot = dir.File("first.png");
        int status = Run({"--screenshot", shot}, env, moved + "/app/numerate");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Read(child.err);
        EXPECT_TRUE(fs::is_regular_file(shot) && fs::file_size(shot) > 1000) << lang;
        const std::string err = Read(child.err);
        EXPECT_EQ(err.find("missing"), std::string::npos) << lang << ": " << err;
        fs::remove(shot);
    }

    const std::string alone = dir.File("alone");
    fs::create_directories(alone + "/app");
    fs::copy_file(NUMERATE_PROGRAM, alone + "/app/numerate");
    int status = Run({"--screenshot", dir.File("alone.png")}, offscreen, alone + "/app/numerate");
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = Read(child.err);
    EXPECT_NE(err.find("String table missing: " + alone + "/share/numerate/strings/en.xml"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Font missing: " + alone + "/share/numerate/fonts/icons-solid.ttf"),
              std::string::npos)
        << err;
}

TEST_F(ProgramTest, ScreenshotNeedsAFileItCanWrite) {
    int status = Run({"--screenshot"}, {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(Read(child.err).find("--screenshot needs a file name"), std::string::npos)
        << Read(child.err);

    status = Run({"--screenshot", dir.File("no/such/folder/shot.png")},
                 {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read(child.err).find("numerate: cannot write " + dir.File("no/such/folder/shot.png")),
              std::string::npos)
        << Read(child.err);
}

}  // namespace
