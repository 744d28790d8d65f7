// The local review service: completes each step with the scripted outcome in a later frame.
#include "engine/review_service.h"

#include "engine/component.h"

namespace numerate::platform {

ReviewService::Script& ReviewService::script() {
    static Script s;
    return s;
}

// The script is read at the moment of the call, so changing it afterwards does not alter a request
// already waiting. The id is the request count after the increment: the first call after a reset
// to zero gives 1.
AsyncOperation<ReviewInfoResult> ReviewService::RequestReviewFlow() {
    Script& s = script();
    ++s.requests;
    AsyncOperation<ReviewInfoResult> op;
    ReviewInfoResult result;
    result.error = s.requestError;
    if (result.error == ReviewErrorCode::NoError)
        result.info = std::make_shared<ReviewInfo>(ReviewInfo{s.requests});
    // Copies of an operation share one state, so completing the captured copy also completes the
    // one the caller awaits.
    owner_.Invoke([op, result] { op.Complete(result); }, s.delaySeconds);
    return op;
}

AsyncOperation<ReviewErrorCode> ReviewService::LaunchReviewFlow(const ReviewInfo&) {
    Script& s = script();
    ++s.launches;
    AsyncOperation<ReviewErrorCode> op;
    // Copied by value because the call runs later, when the script may hold another outcome.
    const ReviewErrorCode error = s.launchError;
    owner_.Invoke([op, error] { op.Complete(error); }, s.delaySeconds);
    return op;
}

}  // namespace numerate::platform
