// The language component of the systems object and the assets it uses.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "i18n/language.h"
#include "scene/language_assets.h"

namespace numerate::scene {

// Adds the scene's fonts and tables (LanguageAssets) and Language with its eight units to the
// systems object, and makes the interface and icon fonts the label defaults.
i18n::Language& BuildLanguage(platform::GameObject& systems);

// The name of a unit's language in that language ("Deutsch" for "de"), for its button.
const char* LanguageOwnName(const std::string& tag);

}  // namespace numerate::scene
