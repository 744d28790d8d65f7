// The table of the game's languages.
#include "i18n/languages.h"

#include <iterator>

namespace numerate::i18n {

namespace {

using core::LanguageCode;

// Keeps the languages as constant rows and hands them out whole, as a span, or singly, by tag.
// Both results point into this one array, which lives as long as the program, so callers may hold
// on to them and must not free them.
constexpr LanguageInfo kLanguages[] = {
    {"en", LanguageCode::English, "English", "en", FontRole::Interface, MarkScale::Letters},
    {"ru", LanguageCode::Russian, "Русский", "ru", FontRole::Interface, MarkScale::Russian},
    {"de", LanguageCode::German, "Deutsch", "de", FontRole::Interface, MarkScale::German},
    {"fr", LanguageCode::French, "Français", "fr", FontRole::Interface, MarkScale::OutOfTwenty},
    {"es", LanguageCode::Spanish, "Español", "es", FontRole::Interface, MarkScale::Spanish},
    {"pt", LanguageCode::Portuguese, "Português", "pt", FontRole::Interface,
     MarkScale::OutOfTwenty},
    {"jp", LanguageCode::Japanese, "日本語", "jp", FontRole::Japanese, MarkScale::OutOfHundred},
    {"cn", LanguageCode::Chinese, "中文", "cn", FontRole::Chinese, MarkScale::OutOfHundred},
#ifdef NUMERATE_NINTH_LANGUAGE
    // A made-up language for the test build that checks every list follows this table.
    {"xx", LanguageCode::Dutch, "Xxxxx", "en", FontRole::Interface, MarkScale::German},
#endif
};

}  // namespace

std::span<const LanguageInfo> Languages() {
    return kLanguages;
}

const LanguageInfo* FindLanguage(std::string_view tag) {
    // The comparison is exact and case-sensitive, and the first match wins, so a second row with
    // the same tag would never be found: "jp" stops at the seventh row, "JP" runs through to null.
    for (const LanguageInfo& language : kLanguages)
        if (tag == language.tag) return &language;
    return nullptr;
}

}  // namespace numerate::i18n
