// Stepping routines and their waits.
#include "engine/routine.h"

#include "engine/time.h"

namespace numerate::platform {

std::exception_ptr Routine::Resume() {
    if (!handle_ || handle_.done()) return nullptr;
    handle_.promise().ready = nullptr;
    handle_.resume();
    return std::exchange(handle_.promise().error, nullptr);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const double resumeAt = Time::timeAsDouble() + seconds;
    const uint64_t frame = Time::frameCount();
    // Never in the frame the wait began; a tiny tolerance keeps 30 frames of 1/60 s at 0.5 s.
    h.promise().ready = [resumeAt, frame] {
        return Time::frameCount() > frame && Time::timeAsDouble() + 1e-6 >= resumeAt;
    };
}

}  // namespace numerate::platform
