// Upper and lower case of UTF-8 text by Unicode simple case mapping (one code point to one,
// no language tailoring: ß stays ß, ё becomes Ё), and the distinct characters of a text.
#pragma once

#include <string>
#include <string_view>

namespace numerate::i18n {

std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

// The characters of the text, each kept at its first occurrence only, in that order.
std::string DistinctCharacters(std::string_view utf8);

}  // namespace numerate::i18n
