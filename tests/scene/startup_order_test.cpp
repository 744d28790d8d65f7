// The whole start-up of the real scene: every creation step (the save file loaded, the frame
// rate set, the rate dialog and the tester overlay hidden, the effects published) before any
// start-up step, then the start-up steps in their order (the language from the loaded store
// first, the main menu, the drill controller, the sound switch, tester mode), and the same
// again with fresh shared instances after a reload by the R key.
#include <optional>
#include <string>
#include <vector>

#include "core/glyphs.h"
#include "core/view.h"
#include "engine/audio.h"
#include "engine/canvas_group.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/time.h"
#include "i18n/language.h"
#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "platform/enum_names.h"
#include "platform/files.h"
#include "services/debug_controller.h"
#include "services/rate_app_controller.h"
#include "services/service.h"
#include "services/sound_controller.h"
#include "tests/support/scene_fixture.h"
#include "ui/effects.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::i18n::Language;
using numerate::persist::DataController;
using numerate::services::DebugController;
using numerate::services::RateAppController;
using numerate::services::SoundController;
using numerate::ui::Effects;
using numerate::ui::MenuController;

namespace {

const char* kRateDialog = "Canvas/Overlays/RateApp/RateAppUI";
const char* kTesterOverlay = "Canvas/Overlays/Debug/DebugCanvas";
const char* kSoundIcon = "Canvas/Chrome/Footer/Sound/Icon";
constexpr View kAllViews[] = {View::MenuMain,   View::MenuGame, View::MenuLearn, View::Multitable,
                              View::Statistics, View::Game,     View::Languages, View::Results};

// What the scene looks like at the moment the language finishes its first selection.
struct AtLanguageStart {
    bool storeLoaded = false;
    int32_t bestScore = -1;
    bool languagePublished = false;
    size_t menuHistory = 99;
    bool drillPublished = true;
    bool soundPublished = true;
    bool overlayShown = true;
    int selections = 0;
};

class StartupOrder : public numerate::testing::SceneFixture {
protected:
    StartupOrder() {
        token_ = Language::OnChangeLanguage.AddListener([this] {
            if (++atLanguage.selections > 1) return;
            DataController* store = DataController::Instance();
            atLanguage.storeLoaded = store != nullptr;
            atLanguage.bestScore = store ? store->best_score : -1;
            atLanguage.languagePublished = Language::instance != nullptr;
            atLanguage.menuHistory =
                MenuController::Instance() ? MenuController::Instance()->ViewHistory.size() : 99;
            atLanguage.drillPublished = GameController::instance != nullptr;
            atLanguage.soundPublished = SoundController::sound != nullptr;
            atLanguage.overlayShown = Object(kTesterOverlay).activeSelf();
        });
    }
    ~StartupOrder() override { Language::OnChangeLanguage.RemoveListener(token_); }

    // A save file as the game writes it, with the given switches and a best score that no
    // file of defaults has.
    void WriteSave(bool sound, bool tester, int32_t bestScore) {
        numerate::persist::DataFile file = numerate::persist::DefaultDataFile(bestScore);
        file.sound = sound;
        file.tester = tester;
        file.games_played = 3;
        std::string error;
        ASSERT_TRUE(numerate::platform::WriteFileAtomic(
            DataController::FilePath(), numerate::persist::EncodeDataFile(file), &error))
            << error;
    }

    // Loads the scene outside a frame: it is built and its creation steps run, nothing more.
    void LoadOnly() {
        engine->SetSceneSeed(seed);
        engine->LoadScene(0);
    }

    // Every creation step has run and no start-up step has.
    void ExpectCreatedNotStarted(int32_t bestScore) {
        ASSERT_NE(DataController::Instance(), nullptr);
        EXPECT_EQ(DataController::Instance()->best_score, bestScore) << "the save file is loaded";
        EXPECT_EQ(DataController::Instance()->games_played, 3);
        EXPECT_EQ(numerate::platform::Time::targetFrameRate(), 60);
        EXPECT_FALSE(Object(kRateDialog).activeSelf());
        ASSERT_NE(RateAppController::Instance(), nullptr);
        EXPECT_FALSE(Object(kTesterOverlay).activeSelf());
        ASSERT_NE(DebugController::Instance(), nullptr);
        EXPECT_NE(Effects::instance, nullptr);

        EXPECT_EQ(Language::instance, nullptr);
        EXPECT_TRUE(MenuController::Instance()->ViewHistory.empty());
        EXPECT_EQ(GameController::instance, nullptr);
        EXPECT_EQ(SoundController::sound, nullptr);
        EXPECT_EQ(atLanguage.selections, 0);
    }

    // The state every start-up ends in; `sound` and `tester` as the save file had them.
    void ExpectStarted(int32_t bestScore, bool sound, bool tester) {
        // The language was selected first of the start-up steps, with the store loaded.
        EXPECT_EQ(atLanguage.selections, 1);
        EXPECT_TRUE(atLanguage.storeLoaded);
        EXPECT_EQ(atLanguage.bestScore, bestScore);
        EXPECT_TRUE(atLanguage.languagePublished);
        EXPECT_EQ(atLanguage.menuHistory, 0u)
            << "the main menu opens after the language is selected";
        EXPECT_FALSE(atLanguage.drillPublished);
        EXPECT_FALSE(atLanguage.soundPublished);
        EXPECT_FALSE(atLanguage.overlayShown) << "tester mode comes after the language";

        ASSERT_NE(Language::instance, nullptr);
        EXPECT_EQ(Language::instance, scene().FindComponent<Language>());
        EXPECT_FALSE(Language::instance->Strings.empty());
        EXPECT_EQ(Get<numerate::platform::TextLabel>("Canvas/Views/MenuMain/Title").text(),
                  Language::instance->GetString("main_title").value_or("(missing)"))
            << "the labels read the loaded table";

        MenuController& menus = *MenuController::Instance();
        EXPECT_EQ(&menus, scene().FindComponent<MenuController>());
        EXPECT_EQ(menus.currentView, View::MenuMain);
        EXPECT_EQ(menus.ViewHistory, std::vector<View>{View::MenuMain});
        for (View v : kAllViews) {
            const numerate::ui::MenuItem* item = menus.ItemOf(v);
            ASSERT_NE(item, nullptr) << numerate::platform::EnumName(v);
            EXPECT_EQ(item->rect->gameObject().activeSelf(), v == View::MenuMain)
                << numerate::platform::EnumName(v);
        }

        EXPECT_EQ(GameController::instance, scene().FindComponent<GameController>());
        EXPECT_FALSE(GameController::instance->isPlaying);

        ASSERT_NE(SoundController::sound, nullptr);
        EXPECT_EQ(SoundController::sound, scene().FindComponent<SoundController>());
        EXPECT_EQ(DataController::Instance()->sound, sound);
        EXPECT_EQ(backend.listenerVolume(), sound ? SoundController::kOnVolume : 0.0f);
        EXPECT_EQ(Get<numerate::platform::TextLabel>(kSoundIcon).text(),
                  sound ? numerate::core::kGlyphSoundOn : numerate::core::kGlyphSoundOff);

        EXPECT_FALSE(Object(kRateDialog).activeInHierarchy());
        EXPECT_EQ(Object(kTesterOverlay).activeInHierarchy(), tester);
        EXPECT_EQ(DebugController::Instance()->enabled(), tester);
    }

    // The main menu has faded in and takes presses.
    void ExpectMainMenuShown() {
        MenuController& menus = *MenuController::Instance();
        EXPECT_FALSE(menus.inTransit);
        const numerate::ui::MenuItem* item = menus.ItemOf(View::MenuMain);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->active);
        EXPECT_TRUE(item->rect->gameObject().activeInHierarchy());
        EXPECT_EQ(item->canvasGroup->alpha, 1.0f);
    }

    AtLanguageStart atLanguage;

private:
    numerate::platform::Event<>::Token token_{};
};

TEST_F(StartupOrder, CreationStepsAllRunBeforeTheStartUpStepsWhichFollowTheLoadedStore) {
    struct Case {
        bool sound;
        bool tester;
    };
    for (Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", tester " << c.tester);
        atLanguage = {};
        log.Clear();
        WriteSave(c.sound, c.tester, 77);
        LoadOnly();
        EXPECT_EQ(log.Count("Load!"), 1u) << "the save file loads once, in the creation steps";
        ExpectCreatedNotStarted(77);
        Frames(1);
        ExpectStarted(77, c.sound, c.tester);
        Seconds(0.5f);
        ExpectMainMenuShown();
        // Start-up saves nothing it did not change: the file still holds what was written.
        std::string error;
        std::optional<std::string> bytes = numerate::platform::ReadFile(DataController::FilePath());
        ASSERT_TRUE(bytes);
        std::optional<numerate::persist::DataFile> file =
            numerate::persist::DecodeDataFile(*bytes, &error);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->sound, c.sound);
        EXPECT_EQ(file->tester, c.tester);
    }
}

TEST_F(StartupOrder, TheReloadKeyRunsTheWholeStartUpAgainWithFreshInstances) {
    WriteSave(true, false, 5);
    StartScene();
    ExpectStarted(5, true, false);
    Seconds(0.5f);
    // Leave the main menu and change the stored switches behind the running game's back.
    Click("Canvas/Views/MenuMain/TimedGame");
    Seconds(0.5f);
    ASSERT_EQ(MenuController::Instance()->currentView, View::MenuGame);
    WriteSave(false, true, 40);
    atLanguage = {};
    log.Clear();
    DataController::Instance()->tester = true;  // R is a tester-mode key; the file stays as written

    backend.QueueKey(numerate::platform::Key::R);
    Frames(1);  // the reload happens at the end of this frame: built, loaded, not started
    EXPECT_EQ(log.Count("Load!"), 1u);
    EXPECT_EQ(scene().name(), "Main");
    ExpectCreatedNotStarted(40);
    Frames(1);
    ExpectStarted(40, false, true);
    Seconds(0.5f);
    ExpectMainMenuShown();

    // And once more through the scene manager, as the tester overlay's reload does.
    WriteSave(true, false, 41);
    atLanguage = {};
    numerate::platform::SceneManager::LoadScene(0);
    ExpectCreatedNotStarted(41);
    Frames(1);
    ExpectStarted(41, true, false);
}

}  // namespace
