// Private-use glyphs of the labels' icon font and the colour codes of the rich text, as
// UTF-8 strings ready to be put into label texts.
#pragma once

#include "core/palette.h"

namespace numerate::core {

inline constexpr const char* kGlyphCheck = "\uF00C";     // check mark
inline constexpr const char* kGlyphCross = "\uF00D";     // cross, also the multiplication sign
inline constexpr const char* kGlyphDivision = "\uF529";  // division sign
inline constexpr const char* kGlyphArrowUp = "\uF062";
inline constexpr const char* kGlyphArrowDown = "\uF063";
inline constexpr const char* kGlyphRight = "\uF058";  // check in a disc: a right answer
inline constexpr const char* kGlyphWrong = "\uF057";  // cross in a disc: a wrong answer
inline constexpr const char* kGlyphHalf = "\uF042";   // half-filled disc
inline constexpr const char* kGlyphSoundOn = "\uF028";
inline constexpr const char* kGlyphSoundOff = "\uF6A9";
// The players' badges: a person outline for a player alone, a pen to edit, the animals.
inline constexpr const char* kGlyphUser = "\uF007";
inline constexpr const char* kGlyphPen = "\uF304";
inline constexpr const char* kGlyphCat = "\uF6BE";
inline constexpr const char* kGlyphDog = "\uF6D3";
inline constexpr const char* kGlyphFish = "\uF578";
inline constexpr const char* kGlyphFrog = "\uF52E";
inline constexpr const char* kGlyphHorse = "\uF6F0";
inline constexpr const char* kGlyphDove = "\uF4BA";
inline constexpr const char* kGlyphHippo = "\uF6ED";
inline constexpr const char* kGlyphOtter = "\uF700";

inline constexpr const char* kColorGood = palette::kGood.code;  // good, green
inline constexpr const char* kColorMiddling = palette::kMiddling.code;
inline constexpr const char* kColorBad = palette::kBad.code;  // statistics
inline constexpr const char* kColorRed = palette::kRed.code;  // result lines and progress marks

// The answer value of a learn problem that ran out of time.
inline constexpr int kMissingAnswer = 999999;

}  // namespace numerate::core
