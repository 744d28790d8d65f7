// Audio: clips of mono samples, audio sources that play them once, and the global listener
// volume. The backend mixes what is played; the headless backend records it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace numerate::platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float lengthSeconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
    }
};

// Plays its clip (or any clip) once; several one-shots overlap.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;

    void Play();                                 // plays `clip` once
    void PlayOneShot(const AudioClip& oneShot);  // plays another clip once on this source
};

class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace numerate::platform
