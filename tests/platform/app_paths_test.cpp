// The persistent data directory: where it lies by default, its override, its creation; and the
// asset folder found relative to the program.
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/log.h"
#include "tests/support/fake_environment.h"
#include "tests/support/temp_dir.h"

using namespace numerate::platform;
using numerate::testing::FakeEnvironment;
using numerate::testing::TempDir;

namespace {

TEST(AppPaths, ApplicationIdentifierIsReverseDomain) {
    EXPECT_EQ(ApplicationIdentifier(), "app.numerate.trainer");
}

TEST(AppPaths, DefaultDirectoryFollowsTheDesktopConventions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps the data in its roaming application data folder "
                    "(tests/windows/app_paths_win_test.cpp)";
#endif
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data/me"}, {"HOME", "/home/me"}}, "/data/me/numerate"},
        {{{"XDG_DATA_HOME", "/data/me//"}}, "/data/me/numerate"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/me"}},
         "/home/me/.local/share/numerate"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/me/"}}, "/home/me/.local/share/numerate"},
        {{{"HOME", "/"}}, "/.local/share/numerate"},
    };
    for (const Case& c : cases) {
        FakeEnvironment env{c.env};
        EXPECT_EQ(DefaultPersistentDataPath(env.Getter()), c.expected);
    }
    // Without HOME the user database answers; the result still ends in the same place.
    FakeEnvironment none;
    const std::string fallback = DefaultPersistentDataPath(none.Getter());
    EXPECT_TRUE(fallback.ends_with("/.local/share/numerate")) << fallback;
}

class AppPathsOverride : public ::testing::Test {
protected:
    void TearDown() override { SetPersistentDataPath(""); }
    TempDir dir;
};

TEST_F(AppPathsOverride, OverrideIsUsedAndCreatedWhenMissing) {
    const std::string data = dir.File("deep/data");
    SetPersistentDataPath(data + "/");
    EXPECT_FALSE(DirectoryExists(data));
    EXPECT_EQ(PersistentDataPath(), data);
    EXPECT_TRUE(DirectoryExists(data));
    EXPECT_EQ(PersistentDataPath() + "/gameData.dat", data + "/gameData.dat");
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no permission bits";
#endif
    // Created for the player alone; a looser mode the user sets afterwards stays.
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::chmod(data.c_str(), 0750), 0);
    PersistentDataPath();
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(AppPathsOverride, ADirectoryThatCannotBeCreatedIsReportedOnceAndStillReturned) {
    ASSERT_TRUE(WriteFileAtomic(dir.File("file"), "x"));
    const std::string data = dir.File("file/data");
    SetPersistentDataPath(data);
    LogCapture capture;
    // Every file of the game asks for the directory: the warning is not repeated each time.
    for (int lookup = 0; lookup < 3; ++lookup) EXPECT_EQ(PersistentDataPath(), data);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.lines()[0].text.starts_with("PersistentDataPath: cannot create " + data +
                                                    " (create directory "))
        << capture.lines()[0].text;
}

// Program folders of an install and of build trees, against the asset folders that exist.
TEST(AppPaths, AssetFolderIsTheNearestShareFolderAboveTheProgram) {
    TempDir dir;
    const std::string root = dir.path();
    for (const char* folder :
         {"/usr/games", "/usr/bin", "/usr/share/numerate", "/build/debug/app",
          "/build/debug/tests/i18n", "/build/debug/share/numerate", "/build/share/numerate",
          "/deep/a/b/c/d", "/deep/share/numerate", "/lone/bin", "/odd/games"})
        std::filesystem::create_directories(root + folder);
    std::filesystem::create_directories(root + "/odd/share");
    std::ofstream(root + "/odd/share/numerate") << "a file, not a folder";
    struct Case {
        const char* program;
        const char* assets;
    };
    const Case cases[] = {
        {"/usr/games", "/usr/share/numerate"},                // installed game
        {"/usr/bin", "/usr/share/numerate"},                  // installed maintainer tool
        {"/usr/games/", "/usr/share/numerate"},               // a trailing separator
        {"/build/debug/app", "/build/debug/share/numerate"},  // the nearer of two wins
        {"/build/debug/tests/i18n", "/build/debug/share/numerate"},
        {"/deep/a/b/c/d", "/deep/a/b/c/share/numerate"},  // too far below: the install's place
        {"/lone/bin", "/lone/share/numerate"},            // none at all: the install's place
        {"/odd/games", "/odd/share/numerate"},            // a file of that name is no folder
    };
    for (const Case& c : cases) {
        const std::string found = AssetDirectoryFor(root + c.program);
        EXPECT_EQ(found, root + c.assets) << c.program;
    }
    EXPECT_EQ(AssetDirectoryFor(""), "/share/numerate");
}

// This test program lives in the build tree, which stages the assets for its programs.
TEST(AppPaths, ThisProgramFindsTheBuildTreesAssets) {
    const std::string program = ProgramDirectory();
    ASSERT_FALSE(program.empty());
#ifdef _WIN32
    constexpr const char* kSuffix = ".exe";
#else
    constexpr const char* kSuffix = "";
#endif
    EXPECT_TRUE(std::filesystem::exists(program + "/numerate_platform_tests" + kSuffix)) << program;
    EXPECT_TRUE(std::filesystem::is_regular_file(AssetDirectory() + "/strings/en.xml"))
        << AssetDirectory();
}

}  // namespace
