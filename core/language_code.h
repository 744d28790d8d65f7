// The device's system languages: the code of a language unit and of the stored language.
// 10 English, 30 Russian, 43 Unknown (follow the device).
#pragma once

#include "platform/system_language.h"

namespace numerate::core {
using LanguageCode = platform::SystemLanguage;
}
