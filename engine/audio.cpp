// Audio sources hand their clips to the backend; the listener volume is global.
#include "engine/audio.h"

#include "engine/engine.h"
#include "platform/backend.h"

namespace numerate::platform {
namespace {
float g_listenerVolume = 1.0f;
}

void AudioSource::Play() {
    if (clip) PlayOneShot(*clip);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    if (Engine* e = Engine::Current()) e->backend().PlayClip(oneShot, volume);
}

float AudioListener::volume() {
    return g_listenerVolume;
}
void AudioListener::SetVolume(float volume) {
    g_listenerVolume = volume;
    if (Engine* e = Engine::Current()) e->backend().SetListenerVolume(volume);
}

}  // namespace numerate::platform
