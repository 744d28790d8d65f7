// The shipped string tables, for the tests that read them: the language tags and a loader.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/font_paths.h"
#include "i18n/languages.h"
#include "i18n/string_table.h"

namespace numerate::i18n::test {

// The tags of the game's languages, English first, as the language table lists them.
inline const std::vector<const char*> kTableTags = [] {
    std::vector<const char*> tags;
    for (const LanguageInfo& language : Languages()) tags.push_back(language.tag);
    return tags;
}();

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table of a language tag: the file its row names.
inline StringTableRead ReadShippedTable(const std::string& tag) {
    const LanguageInfo* language = FindLanguage(tag);
    return ReadStringTable(ReadFile(StringTablePath(language ? language->table : tag)));
}

// The code points of UTF-8 text (the tables are checked to be valid UTF-8 when read).
inline std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? b0
                     : length == 2 ? (b0 & 0x1F)
                     : length == 3 ? (b0 & 0x0F)
                                   : (b0 & 0x07);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

inline bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace numerate::i18n::test
