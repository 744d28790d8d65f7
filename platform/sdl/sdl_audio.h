// Audio output through SDL: one-shots mixed in the device callback, scaled by the listener
// volume. Without a sound device everything is silently dropped.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace numerate::platform::sdl {

class SdlAudio {
public:
    static constexpr int kRate = 44100;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return device_ != 0; }
    // The audio drivers to try, in order, as SDL's driver list: a desktop's sound server
    // first, then ALSA, but ALSA only when the kernel lists a sound card in `cardsFile`:
    // without one the ALSA library prints its failures on the terminal.
    static std::string DriverOrder(const std::string& cardsFile = "/proc/asound/cards");
    void Play(const AudioClip& clip, float volume);
    void SetVolume(float volume);
    float volume() const { return volume_; }  // the listener's, as last set
    // Clips resampled and kept for playing again.
    size_t preparedCount() const { return prepared_.size(); }
    // The samples a clip plays with (resampled, shared by its voices).
    std::shared_ptr<const std::vector<float>> Prepared(const AudioClip& clip);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;  // resampled to kRate
        size_t position = 0;
        float volume = 1;
    };
    struct PreparedClip {
        int sampleRate = 0;
        std::vector<float> source;                          // the clip's samples as given
        std::shared_ptr<const std::vector<float>> samples;  // resampled to kRate
    };
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    std::vector<Voice> voices_;
    std::map<std::string, PreparedClip> prepared_;
    float volume_ = 1;
};

}  // namespace numerate::platform::sdl
