// The sound switch and the effects in the real scene, through the backend's recorder.
#include "services/sound_controller.h"

#include "core/glyphs.h"
#include "engine/audio.h"
#include "tests/services/services_fixture.h"

using numerate::platform::AudioListener;
using numerate::platform::TextLabel;
using numerate::services::SoundController;

namespace {

// Runs the sound switch and the one-shot effects in the loaded scene and checks what reaches the
// recording backend. A test starts the scene, then acts through the static
// `SoundController::sound` or by clicking buttons, and reads back the listener volume, the footer
// icon, the saved file and the list of played sounds. The stored flag outlives a scene load, so
// `Restart` can show how a new scene takes it up.
class SoundTest : public numerate::testing::ServicesFixture {
protected:
    const std::string& Icon() { return Get<TextLabel>("Canvas/Chrome/Footer/Sound/Icon").text(); }
    void Restart() {
        engine->LoadScene(0);
        Frames(1);
    }
};

TEST_F(SoundTest, AFreshSaveStartsOnAtExactlyOneFifthWithTheSoundOnIcon) {
    StartScene();
    ASSERT_NE(SoundController::sound, nullptr);
    EXPECT_EQ(AudioListener::volume(), 0.2f);
    EXPECT_EQ(backend.listenerVolume(), 0.2f);
    EXPECT_EQ(Icon(), numerate::core::kGlyphSoundOn);
    EXPECT_EQ(SoundController::sound->soundIcon,
              &Get<TextLabel>("Canvas/Chrome/Footer/Sound/Icon"));
}

// The switch is turned off in one scene and the scene is loaded again, so the silence and the
// muted icon must come from the stored flag at start-up, not from the click handler.
TEST_F(SoundTest, OffAtStartUpIsSilentWithTheMutedIconFromTheFirstFrame) {
    StartScene();
    SoundController::sound->switchSound();
    Restart();
    EXPECT_FALSE(data().sound);
    EXPECT_EQ(backend.listenerVolume(), 0.0f);
    EXPECT_EQ(Icon(), numerate::core::kGlyphSoundOff);
    // Effects still play, inaudibly; so would any other source of the app.
    backend.sounds.clear();
    SoundController::sound->PlayCorrect();
    ASSERT_EQ(backend.sounds.size(), 1u);
    EXPECT_EQ(backend.sounds[0].listenerVolume, 0.0f);
}

TEST_F(SoundTest, SwitchingTwiceSavesTwiceAndReturnsToTheStartingState) {
    StartScene();
    // Counting from here keeps any writes made during start-up out of the result; each click must
    // then add exactly one.
    const size_t before = Writes();
    Click("Canvas/Chrome/Footer/Sound");
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(SavedFile().sound);
    EXPECT_EQ(backend.listenerVolume(), 0.0f);
    EXPECT_EQ(Icon(), numerate::core::kGlyphSoundOff);
    Click("Canvas/Chrome/Footer/Sound");
    EXPECT_EQ(Writes(), before + 2);
    EXPECT_TRUE(SavedFile().sound);
    EXPECT_EQ(backend.listenerVolume(), 0.2f);
    EXPECT_EQ(Icon(), numerate::core::kGlyphSoundOn);
    // The switch is an interface button, so it clicks too.
    EXPECT_EQ(backend.SoundNames(), (std::vector<std::string>{"button", "button"}));
}

TEST_F(SoundTest, AResetOfTheStoreLeavesVolumeAndIconUntilTheNextSwitch) {
    StartScene();
    SoundController::sound->switchSound();
    // `Clear` changes only the stored flag. Nothing pushes it to the listener or the icon, so
    // store and output disagree here: the flag is true while the volume is still 0.
    data().Clear();  // sound on again in the store
    EXPECT_TRUE(data().sound);
    EXPECT_EQ(backend.listenerVolume(), 0.0f);
    EXPECT_EQ(Icon(), numerate::core::kGlyphSoundOff);
}

TEST_F(SoundTest, OneShotsOverlapAndKeepTheirOrderWithinAFrame) {
    StartScene();
    SoundController& s = *SoundController::sound;
    s.PlaylevelUp();
    s.PlayCorrect();
    s.PlaybestScore();
    s.PlayGameOver();
    s.PlayWrong();
    s.PlayButton();
    EXPECT_EQ(backend.SoundNames(), (std::vector<std::string>{"levelUp", "correct", "bestScore",
                                                              "gameover", "wrong", "button"}));
    // No frame runs between the six calls, so all must carry the same frame number, and none may
    // replace or delay an earlier one.
    for (const auto& played : backend.sounds) {
        EXPECT_EQ(played.frame, backend.sounds.front().frame);
        EXPECT_EQ(played.volume, 1.0f);
    }
}

TEST_F(SoundTest, InterfaceButtonsClickButTheHiddenUnlockControlDoesNot) {
    StartScene();
    Click("Canvas/Chrome/Footer/Languages");
    EXPECT_EQ(backend.SoundNames(), std::vector<std::string>{"button"});
    Click("Canvas/Overlays/DebugUnlock");
    // The list still holds the single entry from the first click; a sound on the hidden control
    // would make it two.
    EXPECT_EQ(backend.SoundNames(), std::vector<std::string>{"button"});
}

TEST_F(SoundTest, TheInstanceIsForgottenWithItsSceneAndRepublishedAfterAReload) {
    StartScene();
    Restart();
    ASSERT_NE(SoundController::sound, nullptr);
    // Comparing with the component found in the new scene rules out a pointer left over from the
    // old one.
    EXPECT_EQ(SoundController::sound, scene().FindComponent<SoundController>());
    // Destroying the engine takes the scene with it, which must null the static pointer.
    engine.reset();
    EXPECT_EQ(SoundController::sound, nullptr);
}

}  // namespace
