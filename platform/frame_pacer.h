// The schedule of a paced frame loop on a monotonic clock of fractional seconds. Each frame
// is due one period after the previous one was due, not after it ended, so the loop keeps
// its rate however a sleep rounds; a loop that fell more than a frame behind (a stall, a
// window drag) starts a fresh schedule from now instead of hurrying to catch up.
#pragma once

namespace numerate::platform {

class FramePacer {
public:
    // When the next frame is due, the current one having ended at `now`; at or before `now`
    // means at once.
    double Next(double now, int framesPerSecond);
    void Restart() { started_ = false; }
    // The frame that ends next is an extra one, run before the frame due (to answer input at
    // once): the next Next keeps that due time, and the frames after it their schedule.
    void Hold() { held_ = true; }

private:
    bool started_ = false;
    bool held_ = false;
    double due_ = 0;
};

}  // namespace numerate::platform
