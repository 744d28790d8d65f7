// The in-app review routine.
#include "services/in_app_review.h"

#include "engine/time.h"
#include "platform/log.h"

namespace numerate::services {

// Runs the store's review flow as a routine in two awaited steps: request the review information,
// then launch with it. The service handle is created at start-up, so a flow begun earlier logs
// that and ends. An error in either step is logged and ends the routine.
void InAppReview::OnStart() {
    _reviewManager = std::make_unique<platform::ReviewService>(*this);
}

void InAppReview::RequestReview() {
    if (platform::Time::realtimeSinceStartup() < kMinRealtimeSeconds) return;
    platform::Log::Info("[MyLog] RequestStoreReview");
    StartRoutine(RequestReviewFlow());
}

platform::Routine InAppReview::RequestReviewFlow() {
    platform::Log::Info("[MyLog] RequestReviewFlow");
    if (!_reviewManager) {
        platform::Log::Info("_reviewManager is NULL");
        co_return;
    }
    const platform::ReviewInfoResult request = co_await _reviewManager->RequestReviewFlow();
    if (request.error != platform::ReviewErrorCode::NoError) {
        platform::Log::Info("[MyLog] Review Flow Error: " + platform::EnumName(request.error));
        co_return;
    }
    // Held in a member so that the information outlives the wait for the launch.
    _playReviewInfo = request.info;
    // The handle may be gone by the time the request completes (a test drops it).
    if (!_reviewManager) co_return;
    const platform::ReviewErrorCode launch =
        co_await _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    // Released before the launch result is checked, so a failed launch leaves nothing behind
    // either.
    _playReviewInfo.reset();
    if (launch != platform::ReviewErrorCode::NoError) {
        platform::Log::Info("[MyLog] Review Flow Error: " + platform::EnumName(launch));
        co_return;
    }
    co_await platform::WaitForSeconds(0);
}

}  // namespace numerate::services
