// The rate dialog's answers.
#include "services/rate_app_controller.h"

#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/url_opener.h"
#include "services/service.h"

namespace numerate::services {

// Shows the rate dialog and turns its answer into the stored rated flag. The flag is set by a "no"
// or by a store page that opened.
void RateAppController::OnCreated() {
    if (RateAppUI) RateAppUI->SetActive(false);
}

void RateAppController::ShowRateAppDialog() {
    if (RateAppUI) RateAppUI->SetActive(true);
}

void RateAppController::RateDialogButton(const std::string& answerCode) {
    if (answerCode == "yes") {
        GoRateApp();
    } else if (answerCode == "no") {
        SetAppAsRated();
    }
    // Runs for every answer code. If the store page did not open, the app stays unrated and the
    // reset timer has to fill again before the next prompt.
    if (RateAppUI) RateAppUI->SetActive(false);
    if (Service* service = Service::Instance()) service->ResetRateTimer();
}

void RateAppController::GoRateApp() {
    const std::string link =
        std::string(kStoreLinkPrefix) + std::string(platform::ApplicationIdentifier());
    // A store page that did not open is no rating: the player is asked again later.
    if (!platform::OpenUrl(link)) {
        platform::Log::Info("The store page did not open; the app is not marked as rated");
        return;
    }
    SetAppAsRated();
}

void RateAppController::SetAppAsRated() {
    if (persist::DataController* d = persist::DataController::Instance()) {
        d->rated = true;
        // Saved at once, so the answer does not depend on a later save.
        d->Save();
    }
}

}  // namespace numerate::services
