// The persistent data directory: where it lies by default, its override, its creation.
#include "platform/app_paths.h"

#include <gtest/gtest.h>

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
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data/me"}, {"HOME", "/home/me"}}, "/data/me/numerate"},
        {{{"XDG_DATA_HOME", "/data/me//"}}, "/data/me/numerate"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/me"}}, "/home/me/.local/share/numerate"},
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
}

TEST_F(AppPathsOverride, ADirectoryThatCannotBeCreatedIsReportedAndStillReturned) {
    ASSERT_TRUE(WriteFileAtomic(dir.File("file"), "x"));
    const std::string data = dir.File("file/data");
    SetPersistentDataPath(data);
    LogCapture capture;
    EXPECT_EQ(PersistentDataPath(), data);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.lines()[0].text.starts_with("PersistentDataPath: cannot create " + data + " (create directory "))
        << capture.lines()[0].text;
}

}  // namespace
