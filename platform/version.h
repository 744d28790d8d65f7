// The version of this build: MAJOR.MINOR.PATCH for a release, or
// MAJOR.MINOR.PATCH~gitYYYYMMDD.HASH for a build between releases (cmake/version.cmake).
#pragma once

#include <string_view>

namespace numerate::platform {

// What `--version` of every program prints after the program's name.
std::string_view ProjectVersion();

}  // namespace numerate::platform
