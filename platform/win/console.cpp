#include "platform/win/console.h"

#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>

#include "platform/win/wide.h"

namespace numerate::platform::win {
namespace {

bool LeadsSomewhere(DWORD which) {
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void AttachParentConsole() {
    const bool out = LeadsSomewhere(STD_OUTPUT_HANDLE);
    const bool err = LeadsSomewhere(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    ::SetConsoleOutputCP(CP_UTF8);
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> out;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return out;
    for (int i = 0; i < count; ++i) out.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return out;
}

}  // namespace numerate::platform::win
