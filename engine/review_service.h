// The store's in-app review service, as a local stand-in with the same asynchronous shape:
// asking for review information and launching the review flow each complete in a later
// frame with an error code (NoError on success). A desktop has no review sheet, so the
// launch shows nothing. Tests script the outcomes and count the calls.
#pragma once

#include <memory>
#include <string>

#include "engine/routine.h"
#include "platform/enum_names.h"

namespace numerate::platform {

class Component;

enum class ReviewErrorCode {
    NoError = 0,
    ServiceUnavailable = 1,
    StoreNotFound = 2,
    InvalidRequest = 3,
    InternalError = 4,
};

template <>
struct EnumNames<ReviewErrorCode> {
    static constexpr EnumEntry<ReviewErrorCode> table[] = {
        {ReviewErrorCode::NoError, "NoError"},
        {ReviewErrorCode::ServiceUnavailable, "ServiceUnavailable"},
        {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
        {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
        {ReviewErrorCode::InternalError, "InternalError"},
    };
};

// What the request step hands back: the error code and, on success, the information the
// launch step needs.
struct ReviewInfo {
    int id = 0;
};
struct ReviewInfoResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::shared_ptr<ReviewInfo> info;  // null unless error is NoError
};

class ReviewService {
public:
    // The operations complete through timed calls of `owner`, at the earliest in the next
    // frame, and are dropped with it.
    explicit ReviewService(Component& owner) : owner_(owner) {}

    AsyncOperation<ReviewInfoResult> RequestReviewFlow();
    AsyncOperation<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info);

    // Process-wide script of the outcomes and counters of the calls (tests reset them).
    struct Script {
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
        float delaySeconds = 0;  // game time before each step completes
        int requests = 0;
        int launches = 0;
    };
    static Script& script();

private:
    Component& owner_;
};

}  // namespace numerate::platform
