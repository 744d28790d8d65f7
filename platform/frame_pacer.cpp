// The frame schedule.
#include "platform/frame_pacer.h"

namespace numerate::platform {

double FramePacer::Next(double now, int framesPerSecond) {
    const double period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
    if (!started_) {
        started_ = true;
        held_ = false;
        due_ = now;
    }
    if (held_) {
        held_ = false;
        if (due_ >= now - period) return due_;  // the frame that was due still is
    }
    due_ += period;
    if (due_ < now - period)
        due_ = now;  // over a frame behind: the next frame now, then on from there
    return due_;
}

}  // namespace numerate::platform
