// The save notice in the real scene: a save that fails is told to the player at the foot of
// the view, in the language in use, with what to do, until it is dismissed or a save
// succeeds; the next good save says so for a few seconds.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "persist/data_controller.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/forwarding_file_system.h"
#include "tests/i18n/locale_guard.h"
#include "tests/support/scene_fixture.h"

using namespace numerate;

namespace {

// A disk that is full: every write stores nothing and fails as the kernel says it.
class FullDisk final : public platform::ForwardingFileSystem {
public:
    bool Write(Handle, std::string_view, std::string* error) override {
        if (error) *error = "write: No space left on device";
        return false;
    }
};

const std::string kHelp =
    "\nFree some space on the disk, or check that the game's folder can be written to.";

class SaveNoticeTest : public numerate::testing::SceneFixture {
protected:
    bool Shown() { return Object("Canvas/Overlays/SaveNotice/Strip").activeInHierarchy(); }
    std::string Text() {
        return Get<platform::TextLabel>("Canvas/Overlays/SaveNotice/Strip/Text").text();
    }
    void SwitchSound() {
        Click("Canvas/Chrome/Footer/Sound");
        Frames(1);
    }
    i18n::test::LocaleGuard locale{"en_US.UTF-8"};
};

TEST_F(SaveNoticeTest, AFailedSaveStaysUntilDismissedOrMendedAndTheNextGoodOneIsTold) {
    StartScene();
    Frames(60);
    EXPECT_FALSE(Shown()) << "nothing to tell after a good start";
    {
        FullDisk full;
        platform::ScopedFileSystem scoped(full);
        SwitchSound();
        ASSERT_TRUE(persist::DataController::Instance()->LastWrite().failed);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Text(), "Your progress could not be saved:\nNo space left on device" + kHelp);
        EXPECT_TRUE(Object("Canvas/Overlays/SaveNotice/Strip/Dismiss").activeInHierarchy());
        Seconds(30);
        EXPECT_TRUE(Shown()) << "a failure stays until it is read";
        Click("Canvas/Overlays/SaveNotice/Strip/Dismiss");
        EXPECT_FALSE(Shown());
    }
    {
        // Each failed save says so again, whatever step failed.
        platform::FaultInjectingFileSystem faults;
        platform::ScopedFileSystem scoped(faults);
        faults.FailOp(platform::FileOp::Rename);
        SwitchSound();
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Text(), "Your progress could not be saved:\ninjected failure of Rename" + kHelp);
    }
    Seconds(6);
    ASSERT_TRUE(Shown());
    SwitchSound();  // room on the disk again: the good news replaces the failure
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Saved again");
    EXPECT_FALSE(Object("Canvas/Overlays/SaveNotice/Strip/Dismiss").activeInHierarchy());
    Seconds(6);
    EXPECT_FALSE(Shown());
    SwitchSound();
    EXPECT_FALSE(Shown()) << "a good save after a good one says nothing";
}

// A data directory where nothing can be written: the file of defaults of the first start
// fails before the notice's first frame, and the player is told from the start.
TEST_F(SaveNoticeTest, AFirstStartThatCannotWriteItsFileSaysSoAtOnce) {
    platform::FaultInjectingFileSystem faults;
    platform::ScopedFileSystem scoped(faults);
    faults.FailOp(platform::FileOp::CreateTemporary);
    StartScene();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(),
              "Your progress could not be saved:\ninjected failure of CreateTemporary" + kHelp);
}

// The notice speaks the player's language, in that language's font.
TEST_F(SaveNoticeTest, TheNoticeIsInTheLanguageInUse) {
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8",
         "Не удалось сохранить прогресс:\nNo space left on device\nОсвободи "
         "место на диске или проверь, можно ли записывать в папку игры."},
        {"fr_FR.UTF-8",
         "Ta progression n'a pas pu être enregistrée\u00a0:\nNo space left on device\nLibère de "
         "l'espace disque ou vérifie que le dossier du jeu est accessible en écriture."},
        {"ja_JP.UTF-8",
         "進行状況を保存できませんでした：\nNo space left on device\nディスクの空き"
         "を増やすか、ゲームのフォルダーに書き込めるか確かめてください。"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        locale.Set(name);
        StartScene();
        FullDisk full;
        platform::ScopedFileSystem scoped(full);
        SwitchSound();
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Text(), expected);
        EXPECT_EQ(Get<platform::TextLabel>("Canvas/Overlays/SaveNotice/Strip/Text").font(),
                  Get<platform::TextLabel>("Canvas/Chrome/Footer/Languages/Label").font());
    }
}

}  // namespace
