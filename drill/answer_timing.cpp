// The answer's time: from the moment the problem on screen reached the display to the
// player's key or touch, on the backend's clock, less the time the drill stood paused.
#include <algorithm>

#include "drill/drill_model.h"
#include "engine/time.h"

namespace numerate::drill {

void DrillModel::NoteProblemShown(int32_t left, int32_t right) {
    shownLeft_ = left;
    shownRight_ = right;
    shownAt_ = platform::Time::timeAsDouble();
    shownFrame_ = platform::Time::frameCount();
    shownPresentedAt_ = -1;
    pausedAtShown_ = pausedFor_;
}

double DrillModel::ShownPresentedAt() {
    if (shownPresentedAt_ < 0) shownPresentedAt_ = platform::Time::PresentedAt(shownFrame_);
    return shownPresentedAt_;
}

// From the problem's presentation to the event of the answer, on the backend's clock, so
// neither the wait for the next frame nor the frame's own work counts. Where either end is
// not known (the frame is too far back to look up), the frame clock's measure stands in.
float DrillModel::AnswerSeconds(double actedAt) {
    const double presented = ShownPresentedAt();
    if (presented < 0 || actedAt < 0)
        return static_cast<float>(platform::Time::timeAsDouble() - shownAt_);
    // An answer given in the frame that set its problem, before that frame was drawn, came
    // before the problem could be seen: no time at all.
    if (platform::Time::frameCount() == shownFrame_) return 0.0f;
    return static_cast<float>(std::max(0.0, actedAt - presented - (pausedFor_ - pausedAtShown_)));
}

}  // namespace numerate::drill
