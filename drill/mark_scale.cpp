// School marks of a 40-problem learn drill.
#include "drill/mark_scale.h"

#include <array>

#include "i18n/languages.h"
#include "platform/number_format.h"

namespace numerate::drill {

namespace {

// Mark texts of the scores 10 down to 1. An empty entry stands for a computed text.
using Scale = std::array<const char*, 10>;
constexpr Scale kLetters = {"A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "F"};
constexpr Scale kRussian = {"5+", "5", "5-", "4+", "4", "4-", "3+", "3", "3-", "2"};
constexpr Scale kSpanish = {"SB+", "SB", "NT+", "NT", "BI+", "BI", "BI-", "SU+", "SU", "IN"};
constexpr Scale kGerman = {"1", "1", "2", "2", "3", "3", "4", "4", "5", "6"};
constexpr Scale kTwenty = {"20", "18", "17", "16", "14", "13", "11", "9", "5", ""};

}  // namespace

// The bands meet without gaps from 10 up to 40, so the last return takes what lies outside them:
// counts below 10, but also negative ones or those above 40, so 41 gives 1.
int32_t MarkScore(int32_t correctAnswers) {
    if (correctAnswers == 40) return 10;
    if (correctAnswers >= 38 && correctAnswers <= 39) return 9;
    if (correctAnswers >= 35 && correctAnswers <= 37) return 8;
    if (correctAnswers >= 32 && correctAnswers <= 34) return 7;
    if (correctAnswers >= 28 && correctAnswers <= 31) return 6;
    if (correctAnswers >= 25 && correctAnswers <= 27) return 5;
    if (correctAnswers >= 21 && correctAnswers <= 24) return 4;
    if (correctAnswers >= 15 && correctAnswers <= 20) return 3;
    if (correctAnswers >= 10 && correctAnswers <= 14) return 2;
    return 1;
}

std::string MarkText(std::string_view scaleName, int32_t markScore, int32_t correctAnswers) {
    using i18n::MarkScale;
    // A name the table does not know gives a null pointer, and the letter scale then applies.
    const i18n::LanguageInfo* language = i18n::FindLanguage(scaleName);
    const MarkScale scale = language ? language->marks : MarkScale::Letters;
    // Returned ahead of the range check, so a score outside 1 to 10 still gets a text here; 7
    // gives "70".
    if (scale == MarkScale::OutOfHundred) return platform::FormatInt(markScore) + "0";
    if (markScore < 1 || markScore > 10) return "";
    // The tables run from best to worst: score 10 reads row 0 and score 1 row 9. The check above
    // keeps the index inside the array. Score 7 reads row 3, which is "B+", "4+" or "16".
    const size_t row = static_cast<size_t>(10 - markScore);
    switch (scale) {
        case MarkScale::Russian:
            return kRussian[row];
        case MarkScale::Spanish:
            return kSpanish[row];
        case MarkScale::German:
            return kGerman[row];
        case MarkScale::OutOfTwenty:
            // The lowest mark counts half a point per right answer, rounded toward zero.
            if (markScore == 1) return platform::FormatInt(correctAnswers / 2);
            // Only scores 2 to 10 get here; score 1 with 9 right answers has already returned "4".
            return kTwenty[row];
        case MarkScale::Letters:
        case MarkScale::OutOfHundred:
            break;
    }
    return kLetters[row];
}

}  // namespace numerate::drill
