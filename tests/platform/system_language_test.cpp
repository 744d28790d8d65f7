// Device language: locale names to languages, and which locale variable decides.
#include "platform/system_language.h"
#ifdef _WIN32
#include "platform/win/system_language_win.h"
#endif

#include <gtest/gtest.h>

#include <map>

#include "tests/support/fake_environment.h"

using namespace numerate::platform;
using numerate::testing::FakeEnvironment;

namespace {

using L = SystemLanguage;

// Pins the number and name of each SystemLanguage value, then checks LanguageFromLocale on single
// locale names, and finally DetectSystemLanguage, which reads its variables through a
// FakeEnvironment getter built from a map. The tests lean on one another: the numbering fixed
// first is what lets the reachability test compare a loop index with a language. The last test
// trusts LanguageFromLocale for its expected value on Windows.
TEST(SystemLanguage, ValuesAndNamesAreTheStoredOnes) {
    EXPECT_EQ(static_cast<int32_t>(L::Afrikaans), 0);
    EXPECT_EQ(static_cast<int32_t>(L::English), 10);
    EXPECT_EQ(static_cast<int32_t>(L::Russian), 30);
    EXPECT_EQ(static_cast<int32_t>(L::Ukrainian), 38);
    EXPECT_EQ(static_cast<int32_t>(L::Hindi), 42);
    EXPECT_EQ(static_cast<int32_t>(L::Unknown), 43);
    // The table lists every value 0..43 once, in order.
    const auto& table = EnumNames<L>::table;
    // An assertion that stops the test, because the loop below indexes 44 entries and would read
    // past the end of a shorter table.
    ASSERT_EQ(std::size(table), 44u);
    for (int32_t i = 0; i < 44; ++i) {
        EXPECT_EQ(static_cast<int32_t>(table[i].value), i);
        // Starts as Unknown so that a parse which returns true without writing its result fails
        // for the 43 other values.
        L parsed = L::Unknown;
        EXPECT_TRUE(TryParseEnum(table[i].name, parsed));
        EXPECT_EQ(parsed, table[i].value);
    }
    EXPECT_EQ(EnumName(L::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(EnumName(L::ChineseTraditional), "ChineseTraditional");
}

TEST(SystemLanguage, FromLocaleName) {
    // In these rows the region changes the answer for Chinese alone: CN and SG give Simplified,
    // TW, HK and MO give Traditional, and an unfamiliar region such as XX falls back to plain
    // Chinese. Encodings after a dot and modifiers after @ leave the language as it is. Several
    // codes may share one value, as he and iw do.
    const std::pair<const char*, L> cases[] = {
        {"ru_RU.UTF-8", L::Russian},
        {"ru", L::Russian},
        {"uk_UA", L::Ukrainian},
        {"uk_UA.UTF-8", L::Ukrainian},
        {"be_BY.UTF-8", L::Belarusian},
        {"zh_CN", L::ChineseSimplified},
        {"zh_SG.GB2312", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK.UTF-8", L::ChineseTraditional},
        {"zh_MO", L::ChineseTraditional},
        {"zh-Hant-TW", L::ChineseTraditional},
        {"zh-Hans", L::ChineseSimplified},
        {"zh", L::Chinese},
        {"zh_XX", L::Chinese},
        {"pt_BR", L::Portuguese},
        {"pt_PT.UTF-8", L::Portuguese},
        {"en_US", L::English},
        {"en_GB.UTF-8", L::English},
        {"en-US", L::English},
        {"de_DE@euro", L::German},
        {"fr_CA.UTF-8", L::French},
        {"es_MX", L::Spanish},
        {"ja_JP.eucJP", L::Japanese},
        {"ko_KR.UTF-8", L::Korean},
        {"he_IL", L::Hebrew},
        {"iw_IL", L::Hebrew},
        {"id_ID", L::Indonesian},
        {"nb_NO.UTF-8", L::Norwegian},
        {"nn_NO", L::Norwegian},
        {"sr_RS@latin", L::SerboCroatian},
        {"hr_HR", L::SerboCroatian},
        {"eu_ES", L::Basque},
        {"fo_FO", L::Faroese},
        {"hi_IN", L::Hindi},
        {"vi_VN", L::Vietnamese},
        {"RU_ru", L::Russian},  // case does not matter
        {"C", L::Unknown},
        {"C.UTF-8", L::Unknown},
        {"POSIX", L::Unknown},
        {"", L::Unknown},
        {"eo", L::Unknown},  // a language outside the list
        {"gd_GB", L::Unknown},
        {"rus", L::Unknown},  // only two-letter codes
        {"e", L::Unknown},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageFromLocale(locale), language)
            << locale << " gave " << EnumName(LanguageFromLocale(locale));
    }
}

TEST(SystemLanguage, EveryListedLanguageHasALocale) {
    // Every value but Unknown is reachable from some locale.
    const char* locales[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs",    "da",    "nl", "en",
                             "et", "fo", "fi", "fr", "de", "el", "he", "hu",    "is",    "id", "it",
                             "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",    "ru",    "sh", "sk",
                             "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_CN", "zh_TW", "hi"};
    // The position in the array is the expected enum value, so the order of the locales matters:
    // "en" stands at index 10, the value of English, and "hi" at 42. The loop ends before 43,
    // which is Unknown.
    for (int32_t i = 0; i < 43; ++i) {
        EXPECT_EQ(static_cast<int32_t>(LanguageFromLocale(locales[i])), i) << locales[i];
    }
}

TEST(SystemLanguage, FirstNonEmptyVariableDecides) {
    struct Case {
        std::map<std::string, std::string> env;
        L expected;
    };
    // The rows fix the precedence LC_ALL, then LC_MESSAGES, then LANG. With all three set, pt_BR
    // from LC_ALL wins over uk_UA and ru_RU.
    const Case cases[] = {
        {{}, L::Unknown},
        {{{"LANG", "ru_RU.UTF-8"}}, L::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "uk_UA.UTF-8"}}, L::Ukrainian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "uk_UA"}, {"LC_ALL", "pt_BR"}}, L::Portuguese},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, L::Russian},  // empty is unset
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}},
         L::Unknown},  // C decides, and means no language
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "POSIX"}}, L::Unknown},
        {{{"LANG", "C.UTF-8"}}, L::Unknown},
        {{{"LC_CTYPE", "de_DE"}, {"LANGUAGE", "fr"}}, L::Unknown},  // other variables are not read
    };
    for (const Case& c : cases) {
        FakeEnvironment env{c.env};
        L expected = c.expected;
#ifdef _WIN32  // with none of the variables set, Windows' own language setting decides
        // This applies to the empty row and the LC_CTYPE row, whose result depends on the machine,
        // so the expectation is computed there. The row with an empty LC_ALL keeps Russian because
        // LANG is set.
        if (!c.env.count("LC_ALL") && !c.env.count("LC_MESSAGES") && !c.env.count("LANG"))
            expected = LanguageFromLocale(win::UserLanguageName());
#endif
        EXPECT_EQ(DetectSystemLanguage(env.Getter()), expected);
    }
}

}  // namespace
