// School marks of a 40-problem learn drill: the mark score from the right answers, and the
// mark text of that score in the marking scale a language unit's name chooses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numerate::drill {

// 40 right answers give 10, 38..39 give 9, 35..37 8, 32..34 7, 28..31 6, 25..27 5, 21..24 4,
// 15..20 3, 10..14 2, anything else 1.
int32_t MarkScore(int32_t correctAnswers);

// The mark text of markScore in the scale the language table gives the unit named
// `scaleName`: "ru" (2 to 5 with plus and minus), "es" (SB .. IN), "de" (1 best to 6), "fr"
// and "pt" (points out of 20; the lowest mark is half the right answers), "jp" and "cn"
// (points out of 100); "en" and any name without a language take the letters A+ to F. A
// score outside 1..10 gives "" (for "jp" and "cn" the score's digits and a "0", as for every
// score there).
std::string MarkText(std::string_view scaleName, int32_t markScore, int32_t correctAnswers);

}  // namespace numerate::drill
