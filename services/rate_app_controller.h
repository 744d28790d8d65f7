// The app's own rate dialog: shown when the review prompt is ready, its three answers send
// the player to the store page, stop the prompting for good, or ask again later.
#pragma once

#include <string>

#include "core/singleton.h"
#include "engine/game_object.h"

namespace numerate::services {

class RateAppController : public core::Singleton<RateAppController> {
public:
    // The dialog's root, shown and hidden as a whole.
    platform::GameObject* RateAppUI = nullptr;

    // The link prefix of the store page; the application's identifier follows it.
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    void ShowRateAppDialog();
    // The dialog's controls pass their answer code: "yes", "no", "later" (exact, case-sensitive);
    // any other code is answered like "later".
    void RateDialogButton(const std::string& answerCode);
    // Opens the store page and marks the app as rated once the link was handed on; a link
    // that could not be opened leaves it unrated.
    void GoRateApp();
    void SetAppAsRated();

protected:
    void OnCreated() override;
};

}  // namespace numerate::services
