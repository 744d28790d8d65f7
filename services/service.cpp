// Service's per-frame step, the review request and the tester unlock.
#include "services/service.h"

#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/time.h"

namespace numerate::services {

void Service::OnCreated() { platform::Time::SetTargetFrameRate(60); }

void Service::OnStart() {
    if (Tester()) SetTesterModeActive(true);
}

void Service::OnUpdate() {
    if (platform::Input::GetKeyDown(platform::Key::R)) {
        // Deferred to the end of the frame: the rest of this step still runs on this scene.
        platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneIndex());
    }
    const float dt = platform::Time::deltaTime();
    if (!Tester()) debug_unlock_timer += dt;
    if (!Rated() && !ready_rate_) rate_timer += dt;
    if (rate_timer >= rate_trigger_period) ready_rate_ = true;
}

void Service::RequestReview() {
    if (!ready_rate_) {
        platform::Log::Info("Rate is not ready, rate_timer is " + platform::FormatGeneral(rate_timer) +
                            " but should be greater than " + platform::FormatGeneral(rate_trigger_period));
        return;
    }
    if (iap_review_enabled) {
        ResetRateTimer();
        return;
    }
    if (!Rated()) {
    }
}

void Service::ResetRateTimer() {
    rate_timer = 0;
    ready_rate_ = false;
}

void Service::DebugUnlockButton() {
    if (debug_unlock_timer <= kDebugTapInterval) {
        debug_clicks += 1;
        if (debug_clicks >= debug_clicks_to_unlock && !Tester()) SetTesterModeActive(true);
    } else {
        // A tap after a pause starts a new series but is not counted in it.
        debug_clicks = 0;
    }
    debug_unlock_timer = 0;
}

void Service::SetTesterModeActive(bool state) { StoreTester(state); }

// Kept here until the save store holds the flags.
bool Service::Rated() const { return false; }
bool Service::Tester() const { return tester_; }
void Service::StoreTester(bool state) { tester_ = state; }

}  // namespace numerate::services
