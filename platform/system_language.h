// The device's language, as the system languages the app knows (LanguageCode of the game
// layer is this type), and its detection from the user's locale settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/enum_names.h"

namespace numerate::platform {

// Values are stored in the save file: never renumber.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};

// The language of one locale name, "language[_TERRITORY][.codeset][@modifier]" ("ru_RU.UTF-8",
// "pt_BR", "zh_TW", "sr_RS@latin"; a "-" also separates the territory). Chinese goes by
// territory or script: CN, SG, Hans give ChineseSimplified; TW, HK, MO, Hant give
// ChineseTraditional; plain "zh" gives Chinese. Serbian, Croatian and Bosnian (and the old
// "sh") give SerboCroatian; "nb" and "nn" give Norwegian. "C", "POSIX", an empty name and a
// language outside the list give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// Reads an environment variable; empty when unset.
using EnvironmentGetter = std::function<std::string(const char* name)>;

// The process environment (getenv).
std::string ProcessEnvironment(const char* name);

// The device language from the first non-empty of LC_ALL, LC_MESSAGES and LANG, the order in
// which the C library itself picks the locale of messages; Unknown when none is set.
SystemLanguage DetectSystemLanguage(const EnvironmentGetter& getenv = ProcessEnvironment);

}  // namespace numerate::platform

template <>
struct numerate::platform::EnumNames<numerate::platform::SystemLanguage> {
    using L = numerate::platform::SystemLanguage;
    static constexpr EnumEntry<L> table[] = {
        {L::Afrikaans, "Afrikaans"},
        {L::Arabic, "Arabic"},
        {L::Basque, "Basque"},
        {L::Belarusian, "Belarusian"},
        {L::Bulgarian, "Bulgarian"},
        {L::Catalan, "Catalan"},
        {L::Chinese, "Chinese"},
        {L::Czech, "Czech"},
        {L::Danish, "Danish"},
        {L::Dutch, "Dutch"},
        {L::English, "English"},
        {L::Estonian, "Estonian"},
        {L::Faroese, "Faroese"},
        {L::Finnish, "Finnish"},
        {L::French, "French"},
        {L::German, "German"},
        {L::Greek, "Greek"},
        {L::Hebrew, "Hebrew"},
        {L::Hungarian, "Hungarian"},
        {L::Icelandic, "Icelandic"},
        {L::Indonesian, "Indonesian"},
        {L::Italian, "Italian"},
        {L::Japanese, "Japanese"},
        {L::Korean, "Korean"},
        {L::Latvian, "Latvian"},
        {L::Lithuanian, "Lithuanian"},
        {L::Norwegian, "Norwegian"},
        {L::Polish, "Polish"},
        {L::Portuguese, "Portuguese"},
        {L::Romanian, "Romanian"},
        {L::Russian, "Russian"},
        {L::SerboCroatian, "SerboCroatian"},
        {L::Slovak, "Slovak"},
        {L::Slovenian, "Slovenian"},
        {L::Spanish, "Spanish"},
        {L::Swedish, "Swedish"},
        {L::Thai, "Thai"},
        {L::Turkish, "Turkish"},
        {L::Ukrainian, "Ukrainian"},
        {L::Vietnamese, "Vietnamese"},
        {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"},
        {L::Hindi, "Hindi"},
        {L::Unknown, "Unknown"},
    };
};
