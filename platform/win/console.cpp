/*
 * Sends text to stdout or stderr where they lead somewhere, and otherwise to the parent's console.
 * AttachParentConsole has to run before WriteOut for this: it sets the two stream flags and the
 * console handle by which WriteOut chooses. Until then both flags are true and text goes to the C
 * streams. Utf8Arguments shares no state with them.
 */
#include "platform/win/console.h"

#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>

#include "platform/win/wide.h"

namespace numerate::platform::win {
namespace {

bool LeadsSomewhere(DWORD which) {
    // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when it
    // fails.
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

bool g_outToStream = true, g_errToStream = true;
HANDLE g_console = INVALID_HANDLE_VALUE;

}  // namespace

void AttachParentConsole() {
    g_outToStream = LeadsSomewhere(STD_OUTPUT_HANDLE);
    g_errToStream = LeadsSomewhere(STD_ERROR_HANDLE);
    if (g_outToStream && g_errToStream) return;
    // A process that has a console already (one its starter handed on without handles to it)
    // is refused with ERROR_ACCESS_DENIED: it writes there all the same.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) return;
    g_console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
}

void WriteOut(std::string_view utf8, bool toStderr) {
    if (toStderr ? g_errToStream : g_outToStream) {
        std::FILE* stream = toStderr ? stderr : stdout;
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        std::fflush(stream);
        return;
    }
    if (g_console == INVALID_HANDLE_VALUE) return;
    std::wstring text;
    for (const wchar_t c : Wide(std::string(utf8))) {
        // The console gets "\r\n" for each "\n", so that the next line starts at the left edge.
        if (c == L'\n') text += L'\r';
        text += c;
    }
    DWORD written = 0;
    ::WriteConsoleW(g_console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> out;
    int count = 0;
    // The array and its strings are one block, so a single LocalFree releases them after the
    // copies are made.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return out;
    for (int i = 0; i < count; ++i) out.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return out;
}

}  // namespace numerate::platform::win
