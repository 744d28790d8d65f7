// The persistent data directory after the desktop's base-directory conventions.
#include "platform/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <utility>

#include "platform/files.h"
#include "platform/log.h"

namespace numerate::platform {
namespace {

std::string g_override;

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string UserDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string_view ApplicationIdentifier() { return "app.numerate.trainer"; }

std::string DefaultPersistentDataPath(const EnvironmentGetter& getenv) {
    const std::string dataHome = getenv("XDG_DATA_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (!dataHome.empty() && dataHome.front() == '/') return WithoutTrailingSlashes(dataHome) + "/numerate";
    std::string home = getenv("HOME");
    if (home.empty()) home = UserDatabaseHome();
    if (home.empty()) home.assign(1, '.');  // not = ".": a false -Wrestrict of g++ 12 at -O3
    home = WithoutTrailingSlashes(home);
    if (home == "/") home.clear();
    home += "/.local/share/numerate";
    return home;
}

std::string PersistentDataPath() {
    const std::string path = g_override.empty() ? DefaultPersistentDataPath() : g_override;
    if (!DirectoryExists(path)) {
        std::string error;
        if (!CreateDirectories(path, &error)) {
            Log::Warning("PersistentDataPath: cannot create " + path + " (" + error + ")");
        }
    }
    return path;
}

void SetPersistentDataPath(std::string path) { g_override = WithoutTrailingSlashes(std::move(path)); }

}  // namespace numerate::platform
