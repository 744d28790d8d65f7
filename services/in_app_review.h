// The store's in-app review flow: a routine that asks the review service for review
// information, launches the flow with it and logs any error by its name. The app never
// learns whether a review was written.
#pragma once

#include <memory>

#include "core/singleton.h"
#include "engine/review_service.h"
#include "engine/routine.h"

namespace numerate::services {

class InAppReview : public core::Singleton<InAppReview> {
public:
    // Requests made sooner than this after launch (real time) are dropped silently.
    static constexpr float kMinRealtimeSeconds = 60;

    void RequestReview();
    platform::Routine RequestReviewFlow();

    // The review-service handle; null until start-up (and in tests that drop it).
    platform::ReviewService* reviewManager() const { return _reviewManager.get(); }
    void DropReviewManager() { _reviewManager.reset(); }

protected:
    void OnStart() override;

private:
    std::unique_ptr<platform::ReviewService> _reviewManager;
    std::shared_ptr<platform::ReviewInfo> _playReviewInfo;  // kept from request to launch
};

}  // namespace numerate::services
