// Sound effects as one-shots on the component's own audio source; the switch as the
// listener volume and the icon glyph.
#include "services/sound_controller.h"

#include "core/glyphs.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "persist/data_controller.h"

namespace numerate::services {

void SoundController::OnStart() {
    sound = this;
    scene().OnDestroyed([this] {
        if (sound == this) sound = nullptr;
    });
    setVolume();
}

platform::AudioSource* SoundController::Source() {
    auto* source = GetComponent<platform::AudioSource>();
    if (!source) source = &gameObject().AddComponent<platform::AudioSource>();
    return source;
}

void SoundController::PlayOnce(const std::shared_ptr<const platform::AudioClip>& clip) {
    if (clip) Source()->PlayOneShot(*clip);
}

void SoundController::PlayCorrect() {
    PlayOnce(correct);
}
void SoundController::PlayWrong() {
    PlayOnce(wrong);
}
void SoundController::PlaylevelUp() {
    PlayOnce(levelUp);
}
void SoundController::PlaybestScore() {
    PlayOnce(bestScore);
}
void SoundController::PlayGameOver() {
    PlayOnce(gameover);
}
void SoundController::PlayButton() {
    PlayOnce(button);
}

void SoundController::switchSound() {
    persist::DataController* data = persist::DataController::Instance();
    if (!data) return;
    data->sound = !data->sound;
    data->Save();
    setVolume();
}

void SoundController::setVolume() {
    // Without a save store there is no switch to read: stay silent rather than guess.
    persist::DataController* data = persist::DataController::Instance();
    const bool on = data && data->sound;
    platform::AudioListener::SetVolume(on ? kOnVolume : 0.0f);
    if (soundIcon) soundIcon->SetText(on ? core::kGlyphSoundOn : core::kGlyphSoundOff);
}

}  // namespace numerate::services
