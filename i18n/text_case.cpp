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

// Decodes the code point at `i` and moves past it. Bytes that are not UTF-8 pass through
// as they are, so nothing is lost.
char32_t Next(std::string_view s, size_t& i, std::string_view& bytes) {
    const platform::Utf8Sequence seq = platform::DecodeUtf8(s, i);
    bytes = s.substr(i, seq.length);
    i += seq.length;
    return seq.valid ? seq.code : 0xFFFFFFFF;  // 0xFFFFFFFF: keep the bytes as they are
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
            platform::AppendUtf8(
                out, c < 0x80 ? static_cast<char32_t>(map(static_cast<wint_t>(c), locale)) : c);
        }
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view utf8) {
    return MapCase(utf8, [](wint_t c, locale_t l) {
        return l ? towupper_l(c, l) : (c >= 'a' && c <= 'z' ? c - 32 : c);
    });
}

std::string ToLower(std::string_view utf8) {
    return MapCase(utf8, [](wint_t c, locale_t l) {
        return l ? towlower_l(c, l) : (c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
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
