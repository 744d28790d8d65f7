// Case mapping on Windows: the system's invariant simple case mapping of each code point
// (its wide characters are 16 bits, so a code point beyond U+FFFF goes as its surrogate pair).
#include <windows.h>

#include <unordered_set>

#include "i18n/text_case.h"
#include "platform/utf8.h"

namespace numerate::i18n {
namespace {

// Where the system's table leaves out a simple mapping of Unicode's: dotted capital I
// lowers to i, dotless i and the long s raise to I and S.
char32_t Unmapped(char32_t c, DWORD flags) {
    if (flags == LCMAP_LOWERCASE && c == 0x130) return 'i';
    if (flags == LCMAP_UPPERCASE && c == 0x131) return 'I';
    if (flags == LCMAP_UPPERCASE && c == 0x17F) return 'S';
    return 0;
}

char32_t Mapped(char32_t c, DWORD flags) {
    if (const char32_t special = Unmapped(c, flags)) return special;
    wchar_t in[2], out[2];
    int n = 1;
    if (c < 0x10000) {
        in[0] = static_cast<wchar_t>(c);
    } else {
        in[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        in[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        n = 2;
    }
    const int m = ::LCMapStringEx(LOCALE_NAME_INVARIANT, flags, in, n, out, 2, nullptr, nullptr, 0);
    if (m == 1 && (out[0] < 0xD800 || out[0] > 0xDFFF)) return out[0];
    if (m == 2 && out[0] >= 0xD800 && out[0] < 0xDC00 && out[1] >= 0xDC00 && out[1] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (out[1] - 0xDC00);
    return c;
}

// Bytes that are not UTF-8 pass through as they are, so nothing is lost.
std::string MapCase(std::string_view s, DWORD flags) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const platform::Utf8Sequence seq = platform::DecodeUtf8(s, i);
        if (!seq.valid) {
            out += s.substr(i, seq.length);
        } else if (seq.code < 0x80) {
            char c = static_cast<char>(seq.code);
            if (flags == LCMAP_UPPERCASE && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (flags == LCMAP_LOWERCASE && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            out += c;
        } else {
            platform::AppendUtf8(out, Mapped(seq.code, flags));
        }
        i += seq.length;
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view utf8) {
    return MapCase(utf8, LCMAP_UPPERCASE);
}

std::string ToLower(std::string_view utf8) {
    return MapCase(utf8, LCMAP_LOWERCASE);
}

std::string DistinctCharacters(std::string_view utf8) {
    std::string out;
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < utf8.size();) {
        const platform::Utf8Sequence seq = platform::DecodeUtf8(utf8, i);
        const std::string_view bytes = utf8.substr(i, seq.length);
        i += seq.length;
        if (seen.insert(bytes).second) out += bytes;
    }
    return out;
}

}  // namespace numerate::i18n
