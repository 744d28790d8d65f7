/*
 * Converts between UTF-8 and UTF-16 by asking Windows for the length, sizing a string to it and
 * converting into that, and turns error codes into text the same way.
 */
#include "platform/win/wide.h"

#include <windows.h>

namespace numerate::platform::win {

std::wstring Wide(std::string_view utf8) {
    // Windows rejects a length of zero, so empty text returns early.
    if (utf8.empty()) return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

std::string Utf8Path(std::wstring_view wide) {
    std::string out = Utf8(wide);
    // Works bytewise because in UTF-8 the backslash byte is never part of a longer character.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string ErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    // Windows allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n ? Utf8(std::wstring_view(text, n)) : "";
    if (text) ::LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    // Also covers a message that was trimmed to nothing.
    if (out.empty()) out = "Windows error " + std::to_string(code);
    return out;
}

}  // namespace numerate::platform::win
