// UTF-8: encoding one code point and decoding one sequence, with the one validity rule of
// every reader of text in the game (string tables, rich text, case mapping).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace numerate::platform {

// Appends the UTF-8 form of a code point (U+0000..U+10FFFF) to `out`.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One decoded sequence: its code point and byte length, or, when the bytes are not
// well-formed UTF-8 (an overlong form, a surrogate, beyond U+10FFFF, a stray or missing
// continuation byte), valid false and the length of the longest well-formed prefix, at
// least one byte: a decoder always advances, and a stray byte never swallows the next
// character.
struct Utf8Sequence {
    char32_t code = 0;
    size_t length = 1;
    bool valid = false;
};

// Decodes the sequence that starts at s[i]; i must be inside s.
inline Utf8Sequence DecodeUtf8(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    size_t length;
    char32_t code;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the next byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;  // overlong
        else if (b0 == 0xED)
            hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;  // overlong
        else if (b0 == 0xF4)
            hi = 0x8F;  // beyond U+10FFFF
    } else {
        return {};
    }
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) return {0, k, false};
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < lo || b > hi) return {0, k, false};
        lo = 0x80;
        hi = 0xBF;
        code = (code << 6) | (b & 0x3F);
    }
    return {code, length, true};
}

}  // namespace numerate::platform
