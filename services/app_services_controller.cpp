// The app does not wait for the check; the continuation runs in a later frame.
#include "services/app_services_controller.h"

#include "engine/app_services.h"
#include "platform/log.h"

namespace numerate::services {

void AppServicesController::OnStart() {
    platform::AppServices::CheckAndFixDependencies(*this, [](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            platform::AppServices::DefaultInstance();
        } else {
            platform::Log::Error("Could not resolve all app-services dependencies: " +
                                 platform::EnumName(status));
        }
    });
}

}  // namespace numerate::services
