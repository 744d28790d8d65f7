// The app's sound effects and its one sound switch. The switch lives in the save store and
// acts on the global listener volume, so it silences every audio source of the app, the
// drill controller's tick included. Other components reach the one instance via `sound`.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/label.h"

namespace numerate::services {

class SoundController : public platform::Component {
public:
    // Listener volume while the switch is on: a fifth of full volume, not 1.
    static constexpr float kOnVolume = 0.2f;

    std::shared_ptr<const platform::AudioClip> button;
    std::shared_ptr<const platform::AudioClip> correct;
    std::shared_ptr<const platform::AudioClip> wrong;
    std::shared_ptr<const platform::AudioClip> levelUp;
    std::shared_ptr<const platform::AudioClip> bestScore;
    std::shared_ptr<const platform::AudioClip> gameover;
    platform::TextLabel* soundIcon = nullptr;

    // The one instance; null until it has started.
    static inline SoundController* sound = nullptr;

    // Each plays its clip once on this object's audio source. One-shots overlap: a sound
    // still playing is never cut off. They play whatever the switch says.
    void PlayCorrect();
    void PlayWrong();
    void PlaylevelUp();
    void PlaybestScore();
    void PlayGameOver();
    void PlayButton();

    // Flips the stored switch, saves, applies it.
    void switchSound();
    // Applies the stored switch to the listener volume and the icon.
    void setVolume();

protected:
    void OnStart() override;

private:
    void PlayOnce(const std::shared_ptr<const platform::AudioClip>& clip);
    platform::AudioSource* Source();
};

}  // namespace numerate::services
