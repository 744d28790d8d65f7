// Synthesis of the sound effects: additive tones with exponential decay and short attack
// and release ramps, so no clip starts or ends with a click. Peaks stay below 0.8 so that
// two overlapping effects do not clip in the mixer.
#include "services/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace numerate::services {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// One sine component of a note. Gains need not add up to 1, because Normalize rescales the
// finished clip.
struct Partial {
    float ratio;  // of the note's frequency
    float gain;
};

// One note: partials of `freq` (which may glide linearly to `freqEnd`), an attack ramp, an
// exponential decay of time constant `decay`, and a release ramp over the last 10 ms.
struct Note {
    // Cut down to a whole sample index, as is the length, so a note can begin up to one sample
    // early.
    float start;   // seconds from the clip's start
    float length;  // seconds
    float freq;
    float freqEnd = 0;  // 0: no glide
    float gain = 0.5f;
    float attack = 0.004f;
    float decay = 0.25f;
    std::vector<Partial> partials = {{1, 1}};
};

// Adds the note to what is already in the buffer, so notes may overlap and come in any order; the
// buffer grows when a note ends past it and never shrinks. In "correct", the first note ends at
// 0.30 s and the second runs from 0.08 s to 0.50 s, so the clip ends up about 11025 samples long.
void AddNote(std::vector<float>& out, const Note& n) {
    const int first = int(n.start * kSoundSampleRate);
    const int count = int(n.length * kSoundSampleRate);
    if (out.size() < size_t(first + count)) out.resize(size_t(first + count), 0.0f);
    const float release = 0.010f;
    float phase = 0;  // accumulated in cycles, so a glide stays continuous
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / kSoundSampleRate;
        // The button's glide from 1100 to 700 Hz, for instance, is at 900 Hz halfway through its
        // 45 ms.
        const float f = n.freqEnd > 0 ? n.freq + (n.freqEnd - n.freq) * (t / n.length) : n.freq;
        phase += f / kSoundSampleRate;
        // The decay must be above zero: with 0, the first sample would be 0/0, and the NaN would
        // spread into the mix.
        float env = std::exp(-t / n.decay);
        // The factor is 0 at t = 0, so the note starts from silence. An attack of 0 skips the ramp
        // instead of dividing by zero.
        if (t < n.attack) env *= t / n.attack;
        const float left = n.length - t;
        // Multiplied on top of the decay, so a note whose decay is longer than its length still
        // fades out. The max keeps a rounding error from turning the factor negative.
        if (left < release) env *= std::max(0.0f, left / release);
        float v = 0;
        // The phase is not wrapped to 0..1: a partial with a fractional ratio, such as 4.2, would
        // jump at each wrap.
        for (const Partial& p : n.partials) v += p.gain * std::sin(kTwoPi * phase * p.ratio);
        out[size_t(first + i)] += n.gain * env * v;
    }
}

// Scales the clip so that its loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak) {
    // An empty or silent clip keeps m at 0 and is left as it is, which avoids a division by zero.
    // A loudest sample of 1.5 with a peak of 0.6 scales everything by 0.4.
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// The order matters: the notes set the clip's length, the noise is mixed into those samples only,
// the fade covers both, and the scaling comes last. The notes' gains and noiseClick therefore set
// only the balance within a clip, while `peak` sets its loudness.
ClipPtr Make(const char* name, const std::vector<Note>& notes, float peak, float noiseClick = 0) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->sampleRate = kSoundSampleRate;
    for (const Note& n : notes) AddNote(clip->samples, n);
    if (noiseClick > 0) {
        // A few milliseconds of decaying, low-passed noise give a click its "touch".
        uint32_t x = 0x9E3779B9u;
        // State of the low-pass filter, carried from one sample to the next.
        float lp = 0;
        const int count = int(0.006f * kSoundSampleRate);
        for (int i = 0; i < count && i < int(clip->samples.size()); ++i) {
            // A linear congruential generator that relies on unsigned wrap-around. Its seed is
            // fixed, so each build yields the same click.
            x = x * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly; they are mapped to the range from -1 up to,
            // but not including, 1.
            const float white = float(x >> 8) / float(1u << 24) * 2.0f - 1.0f;
            // Moves 35% of the way towards the new value, which dulls the hiss.
            lp += 0.35f * (white - lp);
            // The weight falls in a line from 1 to 1/132 over the 132 samples, so the noise ends
            // without a step.
            clip->samples[size_t(i)] += noiseClick * lp * (1.0f - float(i) / count);
        }
    }
    // A 1.5 ms fade-in over the mix, so even the click's noise starts from silence.
    const int fade = int(0.0015f * kSoundSampleRate);
    // 33 samples at this rate; the first is multiplied by 0.
    for (int i = 0; i < fade && i < int(clip->samples.size()); ++i)
        clip->samples[size_t(i)] *= float(i) / fade;
    // Scaled after the fade, since the fade can lower the loudest sample and the clip would then
    // miss its peak.
    Normalize(clip->samples, peak);
    return clip;
}

// Equal temperament around note 69 at 440 Hz: 12 steps double the frequency, so 81 gives 880 Hz.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// These tables are filled during static initialization, so Build must not be reached from another
// file's static initializer, where they could still be empty. The 4.2 ratio lies off the harmonic
// series and adds a metallic edge.
const std::vector<Partial> kBell = {{1, 1}, {2, 0.35f}, {3, 0.12f}, {4.2f, 0.05f}};
const std::vector<Partial> kBrass = {{1, 1}, {2, 0.6f}, {3, 0.4f}, {4, 0.25f}, {5, 0.12f}};
// Odd harmonics with gains near 1/n approximate a square wave, hence the buzz.
const std::vector<Partial> kBuzz = {{1, 1}, {3, 0.33f}, {5, 0.2f}, {7, 0.14f}, {9, 0.1f}};
const std::vector<Partial> kSoft = {{1, 1}, {2, 0.2f}};

// Reads only constant tables and writes only its own bank, so it can run on any thread once those
// tables exist.
SoundBank Build() {
    SoundBank b;
    b.button = Make("button",
                    {{.start = 0,
                      .length = 0.045f,
                      .freq = 1100,
                      .freqEnd = 700,
                      .gain = 0.5f,
                      .attack = 0.001f,
                      .decay = 0.012f,
                      .partials = kSoft}},
                    0.45f, 0.6f);
    b.correct = Make(
        "correct",
        {{.start = 0, .length = 0.30f, .freq = Midi(84), .decay = 0.12f, .partials = kBell},
         {.start = 0.08f, .length = 0.42f, .freq = Midi(88), .decay = 0.18f, .partials = kBell}},
        0.7f);
    // The two voices lie 3 Hz apart at the start and 2 Hz at the end, and this slow beating makes
    // the buzz sound rough.
    b.wrong = Make("wrong",
                   {{.start = 0,
                     .length = 0.34f,
                     .freq = 110,
                     .freqEnd = 98,
                     .gain = 0.5f,
                     .attack = 0.01f,
                     .decay = 0.3f,
                     .partials = kBuzz},
                    {.start = 0,
                     .length = 0.34f,
                     .freq = 113,
                     .freqEnd = 100,
                     .gain = 0.35f,
                     .attack = 0.01f,
                     .decay = 0.3f,
                     .partials = kBuzz}},
                   0.6f);
    std::vector<Note> arpeggio;
    // A major chord going up to the octave. Notes start every 0.07 s but last 0.16 s, so they ring
    // into each other; the last one is held for 0.35 s.
    const int up[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        arpeggio.push_back({.start = 0.07f * float(i),
                            .length = i == 3 ? 0.35f : 0.16f,
                            .freq = Midi(up[i]),
                            .decay = i == 3 ? 0.16f : 0.08f,
                            .partials = kBell});
    b.levelUp = Make("levelUp", arpeggio, 0.7f);
    // Fanfare: three short notes and a long one on the tonic's octave.
    std::vector<Note> fanfare;
    const int tune[] = {67, 67, 72, 79};
    // Start times and lengths are matched by index with the tune. Each short note ends 10 ms
    // before the next starts, so the repeated 67 is heard as two notes.
    const float at[] = {0, 0.12f, 0.24f, 0.40f};
    const float len[] = {0.11f, 0.11f, 0.15f, 0.55f};
    for (int i = 0; i < 4; ++i)
        fanfare.push_back({.start = at[i],
                           .length = len[i],
                           .freq = Midi(tune[i]),
                           .attack = 0.012f,
                           .decay = i == 3 ? 0.45f : 0.2f,
                           .partials = kBrass});
    // A quieter second voice, three semitones below the last note and with the same timing, turns
    // the ending into a chord.
    fanfare.push_back({.start = 0.40f,
                       .length = 0.55f,
                       .freq = Midi(76),
                       .gain = 0.3f,
                       .attack = 0.012f,
                       .decay = 0.45f,
                       .partials = kBrass});
    b.bestScore = Make("bestScore", fanfare, 0.75f);
    // The notes follow each other without overlap; the last slides five semitones down, from about
    // 262 to 196 Hz.
    b.gameover = Make("gameover",
                      {{.start = 0,
                        .length = 0.2f,
                        .freq = Midi(67),
                        .attack = 0.008f,
                        .decay = 0.2f,
                        .partials = kSoft},
                       {.start = 0.2f,
                        .length = 0.2f,
                        .freq = Midi(63),
                        .attack = 0.008f,
                        .decay = 0.2f,
                        .partials = kSoft},
                       {.start = 0.4f,
                        .length = 0.5f,
                        .freq = Midi(60),
                        .freqEnd = Midi(55),
                        .attack = 0.008f,
                        .decay = 0.35f,
                        .partials = kSoft}},
                      0.7f);
    // The 2.7 ratio is not a harmonic, which makes the tick sound struck rather than sung. With a
    // 6 ms decay, little is left of it after 30 ms.
    b.tick = Make("tick",
                  {{.start = 0,
                    .length = 0.03f,
                    .freq = 1800,
                    .gain = 0.5f,
                    .attack = 0.0005f,
                    .decay = 0.006f,
                    .partials = {{1, 1}, {2.7f, 0.3f}}}},
                  0.4f);
    return b;
}

// Guards both g_ahead and g_taken, which PrepareAhead and the first Get may touch from different
// threads.
std::mutex g_aheadMutex;
std::optional<std::future<SoundBank>> g_ahead;
// Set by the first Get; from then on PrepareAhead starts no work that nobody would collect.
bool g_taken = false;

// Takes the future out under the lock but waits for it outside, so a PrepareAhead call meanwhile
// returns at once instead of blocking until the clips are ready.
SoundBank TakeAheadOrBuild() {
    std::optional<std::future<SoundBank>> ahead;
    {
        std::lock_guard<std::mutex> lock(g_aheadMutex);
        g_taken = true;
        ahead.swap(g_ahead);
    }
    return ahead ? ahead->get() : Build();
}

}  // namespace

const SoundBank& SoundBank::Get() {
    // The language runs this initializer once, even when several threads arrive together; the
    // others wait. If it throws, the next call tries again and, with g_ahead already emptied,
    // builds on its own thread.
    static const SoundBank bank = TakeAheadOrBuild();
    return bank;
}

void SoundBank::PrepareAhead() {
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    if (g_taken || g_ahead) return;
    try {
        // The async policy forces a real thread; the default one may put the work off until get(),
        // and nothing would be gained.
        g_ahead = std::async(std::launch::async, Build);
    } catch (const std::system_error&) {
        // No thread to be had: Get makes them itself.
    }
}

// Bypasses the shared state, so these clips are separate objects from those of Get.
SoundBank SoundBank::Make() {
    return Build();
}

}  // namespace numerate::services
