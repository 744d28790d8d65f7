// Audio clips: mono samples the backend mixes (the headless backend records them). The
// components that play them are in engine/audio.h.
#pragma once

#include <string>
#include <vector>

namespace numerate::platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float lengthSeconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
    }
};

}  // namespace numerate::platform
