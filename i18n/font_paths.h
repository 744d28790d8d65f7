// Where the label fonts live on disk: the interface font (Latin, Cyrillic), the CJK faces for
// Japanese and Chinese, and the icon font of the private-use glyphs, each with a fallback so
// that a missing file costs glyphs, never the game. Also the folder of the string tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numerate::i18n {

enum class FontRole {
    Interface,  // Latin and Cyrillic labels
    Japanese,   // labels of the "jp" table
    Chinese,    // labels of the "cn" table (simplified forms)
    Icon,       // the private-use glyphs U+F000 to U+F8FF of the rich-text labels
};

struct FontFile {
    std::string path;       // the file to open; empty when neither the font nor a fallback exists
    int faceIndex = 0;      // face inside a font collection (.ttc); 0 for single-face files
    bool fallback = false;  // the role's own font was missing and this is a stand-in
    bool lacksGlyphs = false;  // a stand-in without the role's script: it keeps labels drawable,
                               // but their glyphs show as boxes
    bool namesOnly = false;    // a stand-in with the languages' own names and nothing more
};

// The roots below which fonts are looked for; tests point them at a scratch folder.
struct FontSearch {
    std::string systemFonts;  // Debian's font folder, /usr/share/fonts
    std::string assets;       // the asset folder: fonts/icons-solid.ttf, the npm icon font, and
                              // fonts/language-names.otf, the CJK names of the languages
};

// The real folders, unless a test set others (an empty search puts the real ones back).
FontSearch DefaultFontSearch();
void SetDefaultFontSearch(const FontSearch& search);

// The Debian package whose fonts the Japanese and Chinese labels need.
inline constexpr const char* kCjkFontPackage = "fonts-noto-cjk";
// Whether a font with the CJK glyphs of the Japanese and Chinese labels is installed (the
// game's own subset of their names does not count).
bool CjkFontInstalled(const FontSearch& search = DefaultFontSearch());

// The font of a role: its own file when it exists, otherwise the first fallback that exists,
// with a warning naming both; an error line and an empty path when none exists.
FontFile ResolveFont(FontRole role, const FontSearch& search = DefaultFontSearch());

// The files tried for a role, own font first, relative to nothing: full paths.
std::vector<FontFile> FontCandidates(FontRole role, const FontSearch& search);

// The role whose font serves the labels of a language unit with this tag ("jp", "cn", ...).
FontRole FontRoleForTag(std::string_view tag);
// The text roles to draw a text in: `primary` first, then the others, whose fonts stand in
// for the characters it lacks (a name in another script).
std::vector<FontRole> FontRolesFrom(FontRole primary);

const char* FontRoleName(FontRole role);

// The folder of the shipped string tables, strings/ of the asset folder, and the table of one
// language tag in it ("en" gives .../share/numerate/strings/en.xml).
std::string StringTableFolder();
std::string StringTablePath(std::string_view tag);

}  // namespace numerate::i18n
