// Mixing of one-shot voices.
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/log.h"

namespace numerate::platform::sdl {

namespace {
constexpr const char* kSilent = "no sound device; the game plays silently";
}

// A line counts as a card unless it is blank or holds "no soundcards". A file that cannot be
// opened yields no lines, so ALSA is then left out.
std::string SdlAudio::DriverOrder(const std::string& cardsFile) {
    std::string order = "pulseaudio,pipewire";
    std::ifstream cards(cardsFile);
    std::string line;
    bool card = false;
    while (std::getline(cards, line))
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.find("no soundcards") == std::string::npos)
            card = true;
    if (card) order += ",alsa";
    return order;
}

SdlAudio::SdlAudio(bool closeWhenQuiet) : closeWhenQuiet_(closeWhenQuiet) {
    // A driver the user names is used as named. (A browser page has the one of its own, and
    // on Windows SDL picks the system's.)
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, DriverOrder().c_str());
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !Open()) {
        Log::Info(kSilent);
        return;
    }
    available_ = true;
}

bool SdlAudio::Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    ++opened_;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudio::~SdlAudio() {
    if (closer_.joinable()) closer_.join();
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::Update(double now) {
    if (!device_) return;
    if (lastEnd_ == -std::numeric_limits<double>::infinity()) lastEnd_ = now;  // opened silent
    if (!closeWhenQuiet_ || now < lastEnd_ + kQuietSeconds) return;
    if (closer_.joinable()) closer_.join();  // long done: the device before was quiet as long
    closer_ = std::thread([device = device_] { SDL_CloseAudioDevice(device); });
    device_ = 0;
}

size_t SdlAudio::voicesPlaying() {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const size_t n = voices_.size();
    SDL_UnlockAudioDevice(device_);
    return n;
}

// A clip with a known name but other contents replaces the entry; voices still playing the old
// samples keep them alive through their own pointer. The rate must be above 0, which Play checks.
std::shared_ptr<const std::vector<float>> SdlAudio::Prepared(const AudioClip& clip) {
    // The same clips play again and again (ticks, answers): each is resampled once and its
    // samples shared by every voice that plays it. A clip is known by its name and contents.
    auto it = prepared_.find(clip.name);
    if (it != prepared_.end() && it->second.sampleRate == clip.sampleRate &&
        it->second.source == clip.samples)
        return it->second.samples;
    auto samples = std::make_shared<std::vector<float>>();
    if (clip.sampleRate == kRate) {
        *samples = clip.samples;
    } else {  // linear resampling; the clips are short
        // At 22050 Hz step is 0.5, so 100 samples become 200; output 3 lies at 1.5, halfway
        // between samples 1 and 2. Output 199 lies at 99.5, where the clamped index repeats the
        // last sample.
        const double step = static_cast<double>(clip.sampleRate) / kRate;
        const size_t n = static_cast<size_t>(clip.samples.size() / step);
        samples->resize(n);
        for (size_t i = 0; i < n; ++i) {
            double at = i * step;
            size_t k = static_cast<size_t>(at);
            float f = static_cast<float>(at - k);
            float a = clip.samples[std::min(k, clip.samples.size() - 1)];
            float b = clip.samples[std::min(k + 1, clip.samples.size() - 1)];
            (*samples)[i] = a + (b - a) * f;
        }
    }
    prepared_[clip.name] = {clip.sampleRate, clip.samples, samples};
    return samples;
}

void SdlAudio::Play(const AudioClip& clip, float volume, double now) {
    if (!available_ || clip.samples.empty() || clip.sampleRate <= 0) return;
    if (!device_) {
        // The closed device's thread has ended (or ends now): its voices are its own no more.
        if (closer_.joinable()) closer_.join();
        voices_.clear();
        if (!Open()) {  // the device went away meanwhile
            available_ = false;
            Log::Info(kSilent);
            return;
        }
    }
    std::shared_ptr<const std::vector<float>> samples = Prepared(clip);
    lastEnd_ = std::max(lastEnd_, now + static_cast<double>(samples->size()) / kRate);
    SDL_LockAudioDevice(device_);
    voices_.push_back({std::move(samples), 0, volume});
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                      len / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * frames);
    const float listener = volume_;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const size_t n = std::min<size_t>(frames, s.size() - v.position);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * v.volume * listener;
        v.position += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace numerate::platform::sdl
