// The persistent data directory and the program's folder on Windows: the roaming application
// data folder of the known-folder API (%APPDATA%\numerate), and the folder of the running
// program's file. Paths are UTF-8 with '/' between their parts.
#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/app_paths.h"
#include "platform/win/wide.h"

namespace numerate::platform {
namespace {

bool IsAbsoluteWindowsPath(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    const bool share = path.size() >= 2 && (path[0] == '/' || path[0] == '\\') &&
                       (path[1] == '/' || path[1] == '\\');
    return drive || share;
}

std::string Cleaned(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    while (path.size() > 3 && path.back() == '/') path.pop_back();
    return path;
}

std::string RoamingAppData() {
    wchar_t* folder = nullptr;
    std::string out;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)))
        out = win::Utf8Path(folder);
    ::CoTaskMemFree(folder);
    return out;
}

}  // namespace

// XDG_DATA_HOME, when it holds an absolute path, moves the data folder here too (tests and
// portable installs use it).
std::string DefaultPersistentDataPath(const EnvironmentGetter& getenv) {
    const std::string dataHome = getenv("XDG_DATA_HOME");
    if (IsAbsoluteWindowsPath(dataHome)) return Cleaned(dataHome) + "/numerate";
    std::string base = RoamingAppData();
    if (base.empty()) base = getenv("APPDATA");
    if (base.empty()) base = ".";
    return Cleaned(base) + "/numerate";
}

std::string ProgramDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return "";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string utf8 = win::Utf8Path(path);
    const size_t slash = utf8.find_last_of('/');
    return slash == std::string::npos ? "" : utf8.substr(0, slash);
}

}  // namespace numerate::platform
