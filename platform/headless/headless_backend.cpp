// The headless backend's clock, scripted input and recorders.
#include "platform/headless/headless_backend.h"

#include "platform/audio.h"
#include "platform/png_writer.h"

namespace numerate::platform {

// Neither event carries a time, so InputState::EventTime places both at the frame's start; queue
// order alone puts the press first.
void HeadlessBackend::QueueClick(Vec2 at) {
    pointer_.push_back({PointerPhase::Down, 0, at, {}});
    pointer_.push_back({PointerPhase::Up, 0, at, {}});
}

void HeadlessBackend::BeginFrame(InputState& input) {
    // Zero counts as a set delta and leaves the clock where it was; only a negative value falls
    // back to frameDelta.
    now_ += nextDelta_ >= 0 ? nextDelta_ : frameDelta;
    nextDelta_ = -1;
    ++frame_;
    for (const TimedKey& k : keys_) input.PressKey(k.key, k.at);
    // Releasing clears only keyHeld, so a queued key shows as keyDown during this frame but not as
    // held.
    for (const TimedKey& k : keys_) input.ReleaseKey(k.key);
    keys_.clear();
    for (const PointerEvent& e : pointer_) input.pointer.push_back(e);
    pointer_.clear();
    input.focusLost = focusLoss_;
    focusLoss_ = false;
    input.text += text_;
    text_.clear();
}

void HeadlessBackend::Render(const DrawList&) {
    ++renders;
    // With now_ at 2.0 and presentDelay at 0.5 the frame is presented at 2.5, unless a one-off
    // time of zero or more was set.
    presentedAt_ = nextPresentedAt_ >= 0 ? nextPresentedAt_ : now_ + presentDelay;
    nextPresentedAt_ = -1;
}

void HeadlessBackend::PlayClip(const AudioClip& clip, float volume) {
    sounds.push_back({clip.name, volume, listenerVolume_, frame_});
}

std::vector<std::string> HeadlessBackend::SoundNames() const {
    std::vector<std::string> names;
    for (const auto& s : sounds) names.push_back(s.clip);
    return names;
}

bool HeadlessBackend::CapturePng(const std::string& path, std::string* error) {
    // Recorded before the failure check, so failed attempts are listed too and the two lists stay
    // matched by index.
    captures.push_back(path);
    captureRenders.push_back(renders);
    if (failCaptures) {
        if (error) *error = "capture failed";
        return false;
    }
    // A small valid picture of the (empty) canvas: 27 x 48, the canvas aspect, navy.
    const int w = 27, h = 48;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x14;
        rgba[i + 1] = 0x1A;
        rgba[i + 2] = 0x2E;
        rgba[i + 3] = 0xFF;
    }
    return WritePng(path, w, h, rgba, error);
}

}  // namespace numerate::platform
