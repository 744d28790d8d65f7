// The local app-services SDK.
#include "engine/app_services.h"

#include "engine/component.h"

namespace numerate::platform {

// One function-local instance, built on first use, holds the scripted status and both counters, so
// they carry over from one caller to the next until reset.
AppServices::Script& AppServices::script() {
    static Script s;
    return s;
}

void AppServices::CheckAndFixDependencies(Component& owner,
                                          std::function<void(DependencyStatus)> continuation) {
    Script& s = script();
    ++s.checks;
    // Copied now, so changing the script before the continuation runs affects only later checks.
    const DependencyStatus status = s.status;
    owner.Invoke(
        [continuation = std::move(continuation), status] {
            // Calling an empty std::function would throw std::bad_function_call.
            if (continuation) continuation(status);
        },
        0);
}

AppServices::Instance& AppServices::DefaultInstance() {
    ++script().instanceFetches;
    static Instance instance;
    return instance;
}

}  // namespace numerate::platform
