// Case mapping through the C library's UTF-8 locale, which carries the Unicode simple case
// mappings; without that locale only ASCII letters change.
#include "i18n/text_case.h"

#include <locale.h>
#include <wctype.h>

#include <unordered_set>

#include "platform/utf8.h"

namespace numerate::i18n {
namespace {

locale_t Utf8Locale() {
    // Made once and kept for the process: newlocale is not cheap and the result never changes.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return locale;
}

// Decodes the code point at `i` and moves past it. Invalid bytes pass through as one
// "character" each, so nothing is lost.
char32_t Next(std::string_view s, size_t& i, std::string_view& bytes) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(i);
    size_t length = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
    if (i + length > s.size()) length = 1;
    for (size_t k = 1; k < length; ++k)
        if ((b(i + k) & 0xC0) != 0x80) length = 1;
    char32_t c = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (b(i + k) & 0x3F);
    if (length == 1 && b0 >= 0x80) c = 0xFFFFFFFF;  // not UTF-8: keep the byte as it is
    bytes = s.substr(i, length);
    i += length;
    return c;
}


template <class Map>
std::string MapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    const locale_t locale = Utf8Locale();
    for (size_t i = 0; i < s.size();) {
        std::string_view bytes;
        const char32_t c = Next(s, i, bytes);
        if (c == 0xFFFFFFFF) {
            out += bytes;
        } else if (locale) {
            platform::AppendUtf8(out, static_cast<char32_t>(map(static_cast<wint_t>(c), locale)));
        } else {
            platform::AppendUtf8(out, c < 0x80 ? static_cast<char32_t>(map(static_cast<wint_t>(c), locale)) : c);
        }
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view utf8) {
    return MapCase(utf8, [](wint_t c, locale_t l) { return l ? towupper_l(c, l) : (c >= 'a' && c <= 'z' ? c - 32 : c); });
}

std::string ToLower(std::string_view utf8) {
    return MapCase(utf8, [](wint_t c, locale_t l) { return l ? towlower_l(c, l) : (c >= 'A' && c <= 'Z' ? c + 32 : c); });
}

std::string DistinctCharacters(std::string_view utf8) {
    std::string out;
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < utf8.size();) {
        std::string_view bytes;
        Next(utf8, i, bytes);
        if (seen.insert(bytes).second) out += bytes;
    }
    return out;
}

}  // namespace numerate::i18n
