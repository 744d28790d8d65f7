// The app-services SDK, as a local stand-in with the same asynchronous shape: the check of
// its device dependencies reports a status in a later frame, through a continuation run on
// the main thread; the default application instance initialises it. Tests script the status.
#pragma once

#include <functional>

#include "platform/enum_names.h"

namespace numerate::platform {

class Component;

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableMissing = 2,
    UnavailableUpdateRequired = 3,
    UnavailableOther = 4,
};

template <>
struct EnumNames<DependencyStatus> {
    static constexpr EnumEntry<DependencyStatus> table[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
};

class AppServices {
public:
    struct Instance {
        bool initialised = true;
    };

    // Checks (and where it can, fixes) the dependencies; `continuation` runs in a timed call
    // of `owner`, at the earliest in the next frame, and is dropped with it.
    static void CheckAndFixDependencies(Component& owner,
                                        std::function<void(DependencyStatus)> continuation);
    // The default application instance; the first fetch initialises the SDK for the process.
    static Instance& DefaultInstance();

    struct Script {
        DependencyStatus status = DependencyStatus::Available;
        int checks = 0;
        int instanceFetches = 0;
    };
    static Script& script();
};

}  // namespace numerate::platform
