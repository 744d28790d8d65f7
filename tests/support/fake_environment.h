// A fixed set of environment variables for code that takes an EnvironmentGetter.
#pragma once

#include <map>
#include <string>

#include "platform/system_language.h"

namespace numerate::testing {

struct FakeEnvironment {
    std::map<std::string, std::string> values;

    // The getter refers to this object: keep it alive while the getter is used.
    platform::EnvironmentGetter Getter() const {
        return [this](const char* name) {
            const auto it = values.find(name);
            return it == values.end() ? std::string() : it->second;
        };
    }
};

}  // namespace numerate::testing
