// Audio sources that play clips once, and the global listener volume. The backend mixes what
// is played; the headless backend records it.
#pragma once

#include <memory>

#include "engine/component.h"
#include "platform/audio.h"

namespace numerate::platform {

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
