// The sound switch and the effects in the real scene, through the backend's recorder.
#include "platform/audio.h"
#include "services/sound_controller.h"
#include "tests/support/scene_fixture.h"

using numerate::platform::AudioListener;
using numerate::services::SoundController;
using numerate::testing::SceneFixture;

class SoundTest : public SceneFixture {};

TEST_F(SoundTest, PublishesTheInstanceAtStartUpAndOnFromAFreshSaveAtExactlyOneFifth) {
    StartScene();
    ASSERT_NE(SoundController::sound, nullptr);
    EXPECT_EQ(AudioListener::volume(), 0.2f);
    EXPECT_EQ(backend.listenerVolume(), 0.2f);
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
    EXPECT_EQ(backend.SoundNames(),
              (std::vector<std::string>{"levelUp", "correct", "bestScore", "gameover", "wrong", "button"}));
    for (const auto& played : backend.sounds) EXPECT_EQ(played.frame, backend.sounds.front().frame);
}

TEST_F(SoundTest, SwitchingMutesAndSwitchingBackRestores) {
    StartScene();
    SoundController& s = *SoundController::sound;
    s.switchSound();
    EXPECT_EQ(backend.listenerVolume(), 0.0f);
    s.PlayButton();  // plays all the same, inaudible
    ASSERT_EQ(backend.sounds.size(), 1u);
    EXPECT_EQ(backend.sounds[0].listenerVolume, 0.0f);
    s.switchSound();
    EXPECT_EQ(backend.listenerVolume(), 0.2f);
}

TEST_F(SoundTest, TheInstanceIsForgottenWithItsSceneAndRepublishedAfterAReload) {
    StartScene();
    engine->LoadScene(0);
    Frames(1);
    ASSERT_NE(SoundController::sound, nullptr);
    EXPECT_EQ(SoundController::sound, scene().FindComponent<SoundController>());
    engine.reset();
    EXPECT_EQ(SoundController::sound, nullptr);
}
