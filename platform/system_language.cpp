// Locale names to system languages, by ISO 639-1 language code.
#include "platform/system_language.h"

#include <cstdlib>

namespace numerate::platform {
namespace {

// Several codes may share a language, but each code should stand once: the search stops at the
// first match, so a second entry would never be reached. Codes are lower case, like the name they
// are compared with.
struct CodeEntry {
    std::string_view code;
    SystemLanguage language;
};

// Includes the withdrawn codes that older systems still set: "iw" (Hebrew), "in"
// (Indonesian), "sh" (Serbo-Croatian).
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// Changes ASCII letters only and leaves other bytes as they are. Unlike tolower it does not depend
// on the C locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Reads the parts from left to right, and the first one known decides: "hant_cn" gives
// ChineseTraditional although "cn" follows. The parts must be lower case already. With none known,
// as in "latn", the answer is plain Chinese.
SystemLanguage ChineseVariant(std::string_view rest) {
    // rest holds territory and/or script, e.g. "cn", "hant_tw", "hans".
    const std::string_view simplified[] = {"cn", "sg", "hans"};
    const std::string_view traditional[] = {"tw", "hk", "mo", "hant"};
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find_first_of("_-", start);
        // The last part has no separator after it: it ends with the text, and start then passes
        // the size and ends the loop.
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        for (std::string_view s : simplified) {
            if (part == s) return SystemLanguage::ChineseSimplified;
        }
        for (std::string_view t : traditional) {
            if (part == t) return SystemLanguage::ChineseTraditional;
        }
        start = end + 1;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Drop the codeset and the modifier: "sr_RS.UTF-8@latin" -> "sr_RS".
    const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    // Tested after the codeset is cut off, so that "C.UTF-8" counts as "c".
    if (name.empty() || name == "c" || name == "posix") return SystemLanguage::Unknown;
    const size_t sep = name.find_first_of("_-");
    // Without a separator sep is npos, and substr then takes the whole name. The view points into
    // name, which must outlive it.
    const std::string_view code = std::string_view(name).substr(0, sep);
    for (const CodeEntry& entry : kCodes) {
        if (entry.code != code) continue;
        // Only Chinese looks past the code: "zh_TW.UTF-8" passes "tw" on, while "pt_BR" and "pt"
        // both give Portuguese.
        if (entry.language == SystemLanguage::Chinese && sep != std::string::npos) {
            return ChineseVariant(std::string_view(name).substr(sep + 1));
        }
        return entry.language;
    }
    return SystemLanguage::Unknown;
}

#ifndef _WIN32  // Windows: platform/win/system_language_win.cpp
std::string ProcessEnvironment(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

SystemLanguage DetectSystemLanguage(const EnvironmentGetter& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = getenv(variable);
        // The first variable that is not empty decides even when its language is Unknown: LC_ALL=C
        // with LANG=ru_RU.UTF-8 gives Unknown, and LANG is not read.
        if (!value.empty()) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}
#endif

}  // namespace numerate::platform
