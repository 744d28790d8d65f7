// The screenshot tool: its folder, its file names, the L key, and a failed capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/scene.h"
#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "services/take_screenshot.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

using namespace numerate::platform;
using numerate::services::TakeScreenshot;
using numerate::testing::TempDir;

namespace {

// Runs the tool in a one-scene engine on a headless backend, so a key press, the drawn frame and
// the resulting file can be checked without a window.
class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() : engine(backend), drive(engine, backend) { Log::SetEcho(false); }
    // The data path is process-wide, so it is reset here; otherwise later tests would still point
    // into this test's temporary directory.
    ~ScreenshotTest() override { SetPersistentDataPath(""); }
    // A scene of the tool beside a save store; the L key is a tester-mode key.
    TakeScreenshot& Start(std::string folder, std::string sceneName = "Main", bool tester = true) {
        // Set before the load, because the store is created with the scene and should find its
        // data path in the temporary directory by then.
        SetPersistentDataPath(dir.File("data"));
        TakeScreenshot* made = nullptr;
        engine.AddScene(sceneName, [&made, folder](Scene& s) {
            s.CreateObject("Store").AddComponent<numerate::persist::DataController>();
            made = &s.CreateObject("Tools").AddComponent<TakeScreenshot>(folder);
        });
        engine.LoadScene(0);
        drive.Frames(1);
        numerate::persist::DataController::Instance()->tester = tester;
        return *made;
    }
    // Declaration order matters: the engine is built on the backend and the driver on both, and
    // destruction runs in reverse, so the directory outlives the engine whose files lie in it.
    TempDir dir;
    LogCapture log;
    HeadlessBackend backend;
    Engine engine;
    HeadlessDriver drive;
};

// Two levels are missing here, shots and deeper, so the capture has to create the parent as well
// as the folder itself.
TEST_F(ScreenshotTest, AStartMakesNoFolderTheFirstCaptureMakesIt) {
    const std::string folder = dir.File("shots/deeper");
    Start(folder);
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_FALSE(DirectoryExists(dir.File("shots")));
    drive.Key(Key::L);
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(FileExists(folder + "/iPhone65_Main_EN.png"));
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsALoggedErrorNotAFailedStart) {
    { std::ofstream(dir.File("file")) << "x"; }
    // A plain file occupies the parent's place, so the folder cannot be created whatever the
    // permissions are.
    const std::string folder = dir.File("file/shots");
    Start(folder);
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    log.Clear();
    drive.Key(Key::L);
    const std::string path = folder + "/iPhone65_Main_EN.png";
    // A lower bound, since the write that follows the failed folder may log a further error. It is
    // an ASSERT because the next lines index the list.
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], (LogLine{LogLevel::Info, "Screenshot saved: " + path}));
    EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
    // rfind with position 0 is a starts-with check; the reason after the colon is left open
    // because its wording may vary by system.
    EXPECT_EQ(
        log.lines()[1].text.rfind("Screenshot folder " + folder + " could not be created: ", 0),
        0u);
    drive.Frames(3);  // the scene runs on
    EXPECT_EQ(engine.scene()->name(), "Main");
    EXPECT_FALSE(FileExists(path));
}

struct NameCase {
    const char* prefix;
    TakeScreenshot::Size size;
    TakeScreenshot::Lang lang;
    const char* file;
};

class ScreenshotName : public ScreenshotTest, public ::testing::WithParamInterface<NameCase> {};

// The name is folder/size_middle_language.png, where the middle is the prefix if it has at least
// two characters and the scene name otherwise.
TEST_P(ScreenshotName, FollowsSizePrefixOrSceneAndLanguage) {
    const NameCase c = GetParam();
    TakeScreenshot& tool = Start(dir.File("shots"), "Main");
    tool.prefix = c.prefix;
    tool.currSize = c.size;
    tool.currLang = c.lang;
    EXPECT_EQ(tool.ScreenShotName(), dir.File("shots") + "/" + c.file);
}

using S = TakeScreenshot::Size;
using L = TakeScreenshot::Lang;
// The cases stand on both sides of the limit: "ab" is used, while "x" and the empty prefix give
// Main. The accented letter is two bytes long but also gives Main, so a byte count would fail
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotName,
    ::testing::Values(NameCase{"store", S::iPhone65, L::DE, "iPhone65_store_DE.png"},
                      NameCase{"", S::iPhone65, L::EN, "iPhone65_Main_EN.png"},
                      NameCase{"x", S::iPad, L::KO, "iPad_Main_KO.png"},
                      NameCase{"\xC3\xA9", S::iPhone55, L::RU,
                               "iPhone55_Main_RU.png"},  // one character, two bytes
                      NameCase{"ab", S::iPhone55, L::IN, "iPhone55_ab_IN.png"}));

TEST_F(ScreenshotTest, TheLKeyLogsThePathThenThePlatformWritesAValidPng) {
    const std::string folder = dir.File("shots");
    TakeScreenshot& tool = Start(folder);
    tool.prefix = "store";
    tool.currLang = L::DE;
    log.Clear();
    // The count ties the capture to a frame: with 4 frames drawn before the key press it must be
    // recorded at 5, and 4 would mean the old picture.
    const int drawnBefore = backend.renders;
    drive.Key(Key::L);
    const std::string path = folder + "/iPhone65_store_DE.png";
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Screenshot saved: " + path});
    EXPECT_EQ(backend.captures, std::vector<std::string>{path});
    // Taken after the frame of the key press was drawn, not from the frame before it.
    EXPECT_EQ(backend.captureRenders, std::vector<int>{drawnBefore + 1});
    std::optional<std::string> png = ReadFile(path);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The same settings overwrite the file.
    drive.Key(Key::L);
    EXPECT_EQ(backend.captures.size(), 2u);
    EXPECT_EQ(log.Count("Screenshot saved: " + path), 2u);
}

TEST_F(ScreenshotTest, AFailedCaptureIsAnErrorLineAfterTheSavedLine) {
    const std::string folder = dir.File("shots");
    Start(folder);
    backend.failCaptures = true;
    log.Clear();
    drive.Key(Key::L);
    const std::string path = folder + "/iPhone65_Main_EN.png";
    // Exactly two lines: the folder could be made, so no folder error comes between the saved
    // line, logged before the capture's result is known, and the write error.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], (LogLine{LogLevel::Info, "Screenshot saved: " + path}));
    EXPECT_EQ(
        log.lines()[1],
        (LogLine{LogLevel::Error, "Screenshot " + path + " could not be written: capture failed"}));
    EXPECT_FALSE(FileExists(path));
}

TEST_F(ScreenshotTest, NoKeyNoCapture) {
    Start(dir.File("shots"));
    drive.Frames(5);
    drive.Key(Key::R);
    EXPECT_TRUE(backend.captures.empty());
}

TEST_F(ScreenshotTest, OutsideTesterModeTheLKeyIsAnOrdinaryKey) {
    Start(dir.File("shots"), "Main", false);
    log.Clear();
    drive.Key(Key::L);
    EXPECT_TRUE(backend.captures.empty());
    EXPECT_TRUE(log.texts().empty());
}

// The real scene carries the tool with its folder in the data directory: a start from any
// working directory (the repository, a home folder) leaves no folder behind there.
class SceneScreenshot : public numerate::testing::SceneFixture {};

TEST_F(SceneScreenshot, TheSceneNamesFilesAfterItselfInTheDataDirectorysScreenshotsFolder) {
    TempDir workingDirectory;
    // getcwd allocates the buffer itself when given null, so the test owns it and frees it at the
    // end.
    char* before = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(workingDirectory.path().c_str()), 0);
    StartScene();
    EXPECT_FALSE(DirectoryExists(dataDir.File("Screenshots")));  // no empty folder at start
    numerate::persist::DataController::Instance()->tester = true;
    drive.Key(Key::L);
    const std::string path = dataDir.File("Screenshots/iPhone65_Main_EN.png");
    EXPECT_EQ(backend.captures, std::vector<std::string>{path});
    EXPECT_TRUE(log.Contains("Screenshot saved: " + path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(workingDirectory.File("Screenshots")));
    // The working directory is process-wide, and it must be left before the TempDir goes out of
    // scope.
    ASSERT_EQ(chdir(before), 0);
    free(before);
}

}  // namespace
