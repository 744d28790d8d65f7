// Where the app keeps its data, and who it is: the persistent data directory and the
// application identifier.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_language.h"  // EnvironmentGetter

namespace numerate::platform {

// The reverse-domain identifier of the app (its package name), as in store links.
std::string_view ApplicationIdentifier();

// The persistent data directory, without a trailing separator: the override when one is
// set, otherwise DefaultPersistentDataPath(). It is created (with its parents) when missing;
// a failure to create it is logged as a warning and the path is returned all the same, so the
// caller's own file operation reports the problem.
std::string PersistentDataPath();

// Moves the persistent data directory (tests use a fresh temporary directory); an empty path
// restores the default.
void SetPersistentDataPath(std::string path);

// $XDG_DATA_HOME/numerate when that variable holds an absolute path, otherwise
// $HOME/.local/share/numerate (the home directory of the user database when HOME is unset).
std::string DefaultPersistentDataPath(const EnvironmentGetter& getenv = ProcessEnvironment);

}  // namespace numerate::platform
