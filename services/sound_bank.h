// The app's sound effects, synthesized in code: a soft click, a bright chime, a low buzz, a
// rising arpeggio, a short fanfare, a falling phrase, and the drill's tick. Each clip is
// built once per process and shared; its name is what the audio recorder reports.
#pragma once

#include <memory>

#include "engine/audio.h"

namespace numerate::services {

using ClipPtr = std::shared_ptr<const platform::AudioClip>;

struct SoundBank {
    ClipPtr button;     // "button": a soft click, 45 ms
    ClipPtr correct;    // "correct": a two-note chime, major third up
    ClipPtr wrong;      // "wrong": a low, slightly detuned buzz
    ClipPtr levelUp;    // "levelUp": a quick rising arpeggio
    ClipPtr bestScore;  // "bestScore": a short brass-like fanfare
    ClipPtr gameover;   // "gameover": three falling notes, the last one sliding down
    ClipPtr tick;       // "tick": a short wood-block tick of the learn drill's time limit

    // The clips, made on first use (or taken from PrepareAhead's thread, waiting for it).
    static const SoundBank& Get();
    // Starts making the clips on a thread of their own, so that a program can make them while
    // it waits for its window (about 5 ms here, 20 ms with the Windows C library's sine).
    // Does nothing once they are made or being made.
    static void PrepareAhead();
    // A new bank, made here and now (what Get hands out is one of these).
    static SoundBank Make();
};

constexpr int kSoundSampleRate = 22050;

}  // namespace numerate::services
