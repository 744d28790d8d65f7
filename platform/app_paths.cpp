// The persistent data directory after the desktop's base-directory conventions, and the
// asset folder relative to the program.
#include "platform/app_paths.h"

#ifndef _WIN32  // Windows: platform/win/app_paths_win.cpp
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/path_utf8.h"

namespace numerate::platform {
namespace {

std::string g_override;
std::string g_player;

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

#ifndef _WIN32
std::string UserDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}
#endif

}  // namespace

std::string_view ApplicationIdentifier() {
    return "app.numerate.trainer";
}

#ifndef _WIN32
std::string DefaultPersistentDataPath(const EnvironmentGetter& getenv) {
    const std::string dataHome = getenv("XDG_DATA_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (!dataHome.empty() && dataHome.front() == '/')
        return WithoutTrailingSlashes(dataHome) + "/numerate";
    std::string home = getenv("HOME");
    if (home.empty()) home = UserDatabaseHome();
    if (home.empty()) home.assign(1, '.');  // not = ".": a false -Wrestrict of g++ 12 at -O3
    home = WithoutTrailingSlashes(home);
    if (home == "/") home.clear();
    home += "/.local/share/numerate";
    return home;
}
#endif

std::string PersistentDataPath() {
    const std::string path = g_override.empty() ? DefaultPersistentDataPath() : g_override;
    if (!DirectoryExists(path)) {
        std::string error;
        // Said once per directory, not at every lookup of a path in it.
        static std::string warnedFor;
        if (!CreateDirectories(path, &error)) {
            if (warnedFor != path) {
                warnedFor = path;
                Log::Warning("PersistentDataPath: cannot create " + path + " (" + error + ")");
            }
        } else {
            // The player's own: the history holds a child's answers and times. A mode the
            // user gives the folder later is kept.
#ifndef _WIN32  // Windows keeps no permission bits; the profile's folders are the user's
            ::chmod(path.c_str(), 0700);
#endif
        }
    }
    return path;
}

void SetPersistentDataPath(std::string path) {
    g_override = WithoutTrailingSlashes(std::move(path));
}

std::string PlayerDataPath() {
    if (g_player.empty()) return PersistentDataPath();
    return g_player;
}

void SetPlayerDataPath(std::string path) {
    g_player = WithoutTrailingSlashes(std::move(path));
}

#ifndef _WIN32
std::string ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return "";
    return program.parent_path().string();
}
#endif

std::string AssetDirectoryFor(const std::string& programDirectory) {
    namespace fs = std::filesystem;
    constexpr int kLevels = 3;  // the parent, the grandparent, the great-grandparent
    fs::path folder =
        PathFromUtf8(programDirectory.empty() ? "/" : programDirectory).lexically_normal();
    if (folder.has_relative_path() && !folder.has_filename())
        folder = folder.parent_path();  // "a/b/" -> "a/b"
    std::string first;
    for (int level = 0; level < kLevels; ++level) {
        folder = folder.parent_path();
        const fs::path candidate = folder / "share" / "numerate";
        if (first.empty()) first = Utf8FromPath(candidate);
        std::error_code error;
        if (fs::is_directory(candidate, error)) return Utf8FromPath(candidate);
    }
    return first;
}

std::string AssetDirectory() {
    static const std::string folder = AssetDirectoryFor(ProgramDirectory());
    return folder;
}

}  // namespace numerate::platform
