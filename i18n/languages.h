// The languages of the game, one row each: every list of languages (the language units and
// their buttons, the fonts, the marking scales, the screenshot tool, the table checks) reads
// this table, so a new language is one row here and its string table in assets/strings.
#pragma once

#include <span>
#include <string_view>

#include "core/language_code.h"
#include "i18n/font_paths.h"

namespace numerate::i18n {

// How a 40-problem drill's mark score (1..10) is written.
enum class MarkScale {
    Letters,      // A+ to F
    Russian,      // 5+ to 2
    Spanish,      // SB+ to IN
    German,       // 1 (best) to 6
    OutOfTwenty,  // points out of 20; the lowest mark is half the right answers
    OutOfHundred  // points out of 100
};

struct LanguageInfo {
    const char* tag;          // the unit's name: "en", "ru", ... (stored in preferences)
    core::LanguageCode code;  // the system language it serves
    const char* ownName;      // its button's caption: the language's name in itself
    const char* table;        // its string table, strings/<table>.xml
    FontRole font;            // the font of its labels
    MarkScale marks;
};

// Every language in the order of the languages view, English (the reference) first.
std::span<const LanguageInfo> Languages();
// The row of a tag, or null for a tag no language has.
const LanguageInfo* FindLanguage(std::string_view tag);

}  // namespace numerate::i18n
