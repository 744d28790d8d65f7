// The app-services check at start-up: asks the SDK to check and fix its device
// dependencies, initialises it when they are available, and logs an error otherwise.
#pragma once

#include "core/singleton.h"

namespace numerate::services {

class AppServicesController : public core::Singleton<AppServicesController> {
protected:
    void OnStart() override;
};

}  // namespace numerate::services
