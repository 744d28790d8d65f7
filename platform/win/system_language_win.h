// The language Windows is set to show its own text in.
#pragma once

#include <string>

namespace numerate::platform::win {

// The first of the user's display languages as a locale name ("de-DE"), or the user's locale
// when there is no list; empty when the system says neither.
std::string UserLanguageName();

}  // namespace numerate::platform::win
