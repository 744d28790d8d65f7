// Audio output through SDL: one-shots mixed in the device callback, scaled by the listener
// volume. Without a sound device everything is silently dropped. On the desktop the device is
// closed while nothing has played for a few seconds and opened again for the next clip: an
// open SDL device keeps its mixing thread waking for every buffer (43 times a second here),
// paused or not, to send silence.
#pragma once

#include <SDL.h>

#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace numerate::platform::sdl {

class SdlAudio {
public:
    static constexpr int kRate = 44100;
    // How long the device stays open after the last voice ended.
    static constexpr double kQuietSeconds = 3;
    // A browser page keeps its device: its sound may only start again after a touch or a key.
    // So does Windows, where opening a device takes tens of milliseconds (a frame and more).
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
    static constexpr bool kCloseWhenQuiet = false;
#else
    static constexpr bool kCloseWhenQuiet = true;
#endif

    explicit SdlAudio(bool closeWhenQuiet = kCloseWhenQuiet);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A device was opened (it may be closed now, while quiet).
    bool available() const {
        return available_;
    }
    bool deviceOpen() const {
        return device_ != 0;
    }
    int devicesOpened() const {
        return opened_;
    }
    // Voices given to the open device that it has not finished mixing.
    size_t voicesPlaying();
    // The audio drivers to try, in order, as SDL's driver list: a desktop's sound server
    // first, then ALSA, but ALSA only when the kernel lists a sound card in `cardsFile`:
    // without one the ALSA library prints its failures on the terminal.
    static std::string DriverOrder(const std::string& cardsFile = "/proc/asound/cards");
    // `now` is the caller's clock in seconds, the one Update is given. A closed device is
    // opened again first (under a millisecond with a local sound server), so the clip is mixed
    // into its first buffer.
    void Play(const AudioClip& clip, float volume, double now);
    // Once a frame: closes the device once nothing has played for kQuietSeconds. Closing waits
    // for the mixing thread's last buffer (tens of milliseconds), so a thread of its own does
    // it and the frame goes on.
    void Update(double now);
    void SetVolume(float volume) {
        volume_ = volume;
    }
    float volume() const {
        return volume_;
    }  // the listener's, as last set
    // Clips resampled and kept for playing again.
    size_t preparedCount() const {
        return prepared_.size();
    }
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
    bool Open();

    SDL_AudioDeviceID device_ = 0;
    bool available_ = false;
    bool closeWhenQuiet_ = true;
    int opened_ = 0;
    // When the last voice given to the device ends, on the caller's clock (unknown: -inf).
    double lastEnd_ = -std::numeric_limits<double>::infinity();
    std::thread closer_;  // the last device's closing
    std::vector<Voice> voices_;
    std::map<std::string, PreparedClip> prepared_;
    std::atomic<float> volume_ = 1;  // read by the mixing thread
};

}  // namespace numerate::platform::sdl
