// Where the app keeps its data, where its shipped assets lie, and who it is: the persistent
// data directory, the asset folder found relative to the program, and the application identifier.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_language.h"  // EnvironmentGetter

namespace numerate::platform {

// The identifier of the app in a phone's app store (its package name), as in store links; only
// a program that runs where a store can rate it names it. The desktop's software-centre
// identifier is another (packaging/), which claims no domain.
std::string_view ApplicationIdentifier();

// The persistent data directory, without a trailing separator: the override when one is
// set, otherwise DefaultPersistentDataPath(). It is created (with its parents) when missing;
// a failure to create it is logged as a warning and the path is returned all the same, so the
// caller's own file operation reports the problem.
std::string PersistentDataPath();

// Moves the persistent data directory (tests use a fresh temporary directory); an empty path
// restores the default.
void SetPersistentDataPath(std::string path);

// The folder of the player who plays: their save file, preferences and practice history. The
// data directory itself until SetPlayerDataPath names a player's folder (platform/players.h),
// which is also where an older version's layout keeps them.
std::string PlayerDataPath();
// An empty path goes back to the data directory.
void SetPlayerDataPath(std::string path);

// $XDG_DATA_HOME/numerate when that variable holds an absolute path, otherwise
// $HOME/.local/share/numerate (the home directory of the user database when HOME is unset).
std::string DefaultPersistentDataPath(const EnvironmentGetter& getenv = ProcessEnvironment);

// The folder holding the running program, from the kernel's link to its file; empty when the
// system cannot tell.
std::string ProgramDirectory();

// The folder of the shipped assets (string tables, the icon font and its licence), found
// relative to the program so that an installed program and a build tree, wherever it was moved,
// each find their own: AssetDirectoryFor(ProgramDirectory()), worked out once.
std::string AssetDirectory();

// The first folder `share/numerate` in the parent of `programDirectory` or in one of the two
// folders above it: an install keeps the program in <prefix>/games or <prefix>/bin and the
// assets in <prefix>/share/numerate; the build tree stages them in build/<preset>/share/numerate
// for its programs one to two folders further down (app/, tools/screenshots/, tests/i18n/).
// When none exists, the install's place (beside the parent), so that a message names where the
// files were expected. An empty `programDirectory` counts as the root folder.
std::string AssetDirectoryFor(const std::string& programDirectory);

}  // namespace numerate::platform
