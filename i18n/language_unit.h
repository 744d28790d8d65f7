// One selectable language of the scene: its tag, the code it serves, its string table, the
// font of its labels and its button on the language screen.
#pragma once

#include <string>

#include "core/language_code.h"
#include "engine/selectable.h"
#include "platform/font.h"

namespace numerate::i18n {

// A text file shipped with the game (a string table), loaded when the scene is built. The
// scene owns it; units point at it.
struct TextAsset {
    std::string name;  // the file name, for logs
    std::string text;  // the whole file, UTF-8
    // Why the file was not read (larger than 1 MiB, not a regular file, a read error); such
    // a table is rejected as one the parser rejects.
    std::string refused;
};

// A plain record set by the scene. Copies share the scene's table, font and button.
struct LanguageUnit {
    std::string name;  // short tag: "en", "ru", "de", "fr", "es", "pt", "jp", "cn"
    core::LanguageCode language = core::LanguageCode::Unknown;
    const TextAsset* xml_file = nullptr;              // null: the unit has no table
    const platform::FontAsset* font_asset = nullptr;  // font of every localized label
    platform::Button* button = nullptr;               // may be null (no button in the scene)
};

}  // namespace numerate::i18n
