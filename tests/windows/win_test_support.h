// Helpers of the Windows tests: files seen through the wide calls, as Windows names them.
#pragma once

#include <windows.h>

#include <set>
#include <string>

#include "platform/win/wide.h"

namespace numerate::testing::win {

inline bool WideFileExists(const std::string& utf8) {
    const DWORD a = ::GetFileAttributesW(platform::win::Wide(utf8).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The names in a folder, as UTF-8, read with the wide calls.
inline std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW(platform::win::Wide(folder + "/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") out.insert(platform::win::Utf8(name));
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return out;
}

}  // namespace numerate::testing::win
