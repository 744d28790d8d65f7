// The app-wide service: the 60 fps target, the R key that reloads the scene (in tester
// mode), the review prompt's timer and request, and the tester-mode unlock on the hidden
// control.
#pragma once

#include "core/singleton.h"

namespace numerate::services {

class Service : public core::Singleton<Service> {
public:
    // Taps that unlock tester mode, and the longest pause between two taps of one series.
    static constexpr float debug_clicks_to_unlock = 7;
    static constexpr float kDebugTapInterval = 0.5f;

    // Scene settings of the review prompt.
    float rate_trigger_period = 0;    // seconds of running time before a review may be asked
    float rate_timer = 0;             // seconds counted towards it; not saved
    bool iap_review_enabled = false;  // true: the in-app review flow; false: the rate dialog

    // Tester unlock state.
    float debug_unlock_timer = 0;  // seconds since the last tap; runs only while tester mode is off
    float debug_clicks = 0;        // taps of the current quick series

    // Asks for a review when the prompt is ready (the back steps of the navigation call it).
    void RequestReview();
    // Restarts the count towards the next prompt.
    void ResetRateTimer();
    bool ready_rate() const { return ready_rate_; }

    // One tap on the hidden unlock control.
    void DebugUnlockButton();
    // Shows or hides the tester overlay, enables its counter, stores and saves the flag.
    void SetTesterModeActive(bool state);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool ready_rate_ = false;
};

}  // namespace numerate::services
