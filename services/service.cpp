// Service's per-frame step, the review request and the tester unlock.
#include "services/service.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "persist/data_controller.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "services/debug_controller.h"
#include "services/in_app_review.h"
#include "services/rate_app_controller.h"

namespace numerate::services {
namespace {
// The stored flags read as false while there is no save store (a scene built without one).
bool Rated() {
    persist::DataController* d = persist::DataController::Instance();
    return d && d->rated;
}
bool Tester() {
    persist::DataController* d = persist::DataController::Instance();
    return d && d->tester;
}
}  // namespace

void Service::OnCreated() {
    platform::Time::SetTargetFrameRate(60);
}

void Service::OnStart() {
    // By now every creation step has run: the save file is loaded and the overlay hidden.
    DebugController* overlay = DebugController::Instance();
    if (Tester() || (overlay && overlay->forceDebugMode)) SetTesterModeActive(true);
}

void Service::OnUpdate() {
    // A developer key: beside the answer keys it would throw a running drill away unasked.
    if (Tester() && platform::Input::GetKeyDown(platform::Key::R)) {
        // Deferred to the end of the frame: the rest of this step still runs on this scene.
        platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneIndex());
    }
    const float dt = platform::Time::deltaTime();
    if (!Tester()) debug_unlock_timer += dt;
    if (!Rated() && !ready_rate_) rate_timer += dt;
    if (rate_timer >= rate_trigger_period)
        ready_rate_ = true;
    else if (!Rated() && !ready_rate_)
        platform::Time::WakeWithin(rate_trigger_period - rate_timer);
}

void Service::RequestReview() {
    // Where no store can rate the program (the desktop, the browser) nothing prompts.
    const platform::Engine* engine = platform::Engine::Current();
    if (!engine || !engine->backend().HasAppStore()) return;
    if (!ready_rate_) {
        platform::Log::Info("Rate is not ready, rate_timer is " +
                            platform::FormatGeneral(rate_timer) + " but should be greater than " +
                            platform::FormatGeneral(rate_trigger_period));
        return;
    }
    if (iap_review_enabled) {
        // This path neither reads nor sets `rated`: the store decides whether to ask again.
        ResetRateTimer();
        if (InAppReview* review = InAppReview::Instance()) review->RequestReview();
        return;
    }
    if (!Rated()) {
        // The timer restarts when the dialog is answered, not here.
        if (RateAppController* dialog = RateAppController::Instance()) dialog->ShowRateAppDialog();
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

void Service::SetTesterModeActive(bool state) {
    if (DebugController* overlay = DebugController::Instance()) {
        overlay->SetEnabled(state);
        overlay->SetCanvasEnable(state);
    }
    if (persist::DataController* d = persist::DataController::Instance()) {
        d->tester = state;
        d->Save();
    }
}

}  // namespace numerate::services
