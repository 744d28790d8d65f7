// Font and string-table locations. The label fonts come from Debian packages (fonts-inter,
// fonts-noto-cjk, fonts-dejavu-core) where Debian installs them; the string tables and the
// pinned npm icon font lie in the asset folder beside the program (platform/app_paths.h).
#include "i18n/font_paths.h"

#include <filesystem>
#include <system_error>

#include "i18n/languages.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/path_utf8.h"

namespace numerate::i18n {
namespace {

// Faces of the Noto Sans CJK collection, in the order Debian ships them: JP, KR, SC, TC, HK.
constexpr int kNotoCjkJapaneseFace = 0;
constexpr int kNotoCjkSimplifiedChineseFace = 2;

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing; a folder is false too.
bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::PathFromUtf8(path), error);
}

}  // namespace

namespace {
// Built on first use with both paths empty, which stands for no override. It is returned by
// reference so that SetDefaultFontSearch can assign to it.
FontSearch& SearchOverride() {
    static FontSearch search;
    return search;
}
}  // namespace

FontSearch DefaultFontSearch() {
    const FontSearch& set = SearchOverride();
    // Only systemFonts decides: a search that sets assets alone is ignored, and one that sets
    // systemFonts must bring its own assets, as the two are not mixed with the real folders.
    if (!set.systemFonts.empty()) return set;
#ifdef _WIN32  // Windows has no shared font folder of these: they come beside the program
    return {platform::AssetDirectory() + "/fonts", platform::AssetDirectory()};
#else
    return {"/usr/share/fonts", platform::AssetDirectory()};
#endif
}

void SetDefaultFontSearch(const FontSearch& search) {
    SearchOverride() = search;
}

bool CjkFontInstalled(const FontSearch& search) {
    // The first existing file decides, which works because FontCandidates puts the full CJK fonts
    // before the names-only subset and DejaVu. With just language-names.otf present the answer is
    // false; with the Droid fallback present it is true. Asking for Japanese covers Chinese as
    // well, since both roles list the same files and differ only in the face index.
    for (const FontFile& candidate : FontCandidates(FontRole::Japanese, search))
        if (IsFile(candidate.path)) return !candidate.lacksGlyphs && !candidate.namesOnly;
    return false;
}

std::vector<FontFile> FontCandidates(FontRole role, const FontSearch& search) {
    const std::string& sys = search.systemFonts;
    // The initializers are positional: path, faceIndex, fallback, lacksGlyphs, namesOnly.
    // Reordering the fields of FontFile would silently change what these flags mean.
    const FontFile dejavu{sys + "/truetype/dejavu/DejaVuSans.ttf", 0, true};
    // The same file as above, marked lacksGlyphs so that ResolveFont reports an error for the CJK
    // roles rather than a plain warning.
    const FontFile dejavuWithoutCjk{dejavu.path, 0, true, true};
    const FontFile languageNames{search.assets + "/fonts/language-names.otf", 0, true, false, true};
    switch (role) {
        case FontRole::Interface:
            return {{sys + "/opentype/inter/Inter-Regular.otf", 0, false}, dejavu};
        case FontRole::Japanese:
            return {{sys + "/opentype/noto/NotoSansCJK-Regular.ttc", kNotoCjkJapaneseFace, false},
                    {sys + "/truetype/droid/DroidSansFallbackFull.ttf", 0, true},
                    languageNames,
                    dejavuWithoutCjk};
        case FontRole::Chinese:
            return {{sys + "/opentype/noto/NotoSansCJK-Regular.ttc", kNotoCjkSimplifiedChineseFace,
                     false},
                    {sys + "/truetype/droid/DroidSansFallbackFull.ttf", 0, true},
                    languageNames,
                    dejavuWithoutCjk};
        case FontRole::Icon:
            return {{search.assets + "/fonts/icons-solid.ttf", 0, false}, dejavu};
    }
    // Reached only by a value outside the enum. The list must never be empty, because ResolveFont
    // calls front() on it.
    return {dejavu};
}

FontFile ResolveFont(FontRole role, const FontSearch& search) {
    const std::vector<FontFile> candidates = FontCandidates(role, search);
    for (const FontFile& candidate : candidates) {
        if (!IsFile(candidate.path)) continue;
        if (candidate.namesOnly) {
            platform::Log::Warning(std::string("Font missing: ") + candidates.front().path + " (" +
                                   FontRoleName(role) + " font); using " + candidate.path +
                                   ", which has only the languages' names: install " +
                                   kCjkFontPackage + " for the labels");
        } else if (candidate.lacksGlyphs) {
            platform::Log::Error(
                std::string("Font missing: ") + candidates.front().path + " (" +
                FontRoleName(role) +
                " font) and every fallback with its glyphs; its labels show boxes in " +
                candidate.path);
        } else if (candidate.fallback) {
            platform::Log::Warning(std::string("Font missing: ") + candidates.front().path + " (" +
                                   FontRoleName(role) + " font); using " + candidate.path +
                                   " instead");
        }
        return candidate;
    }
    platform::Log::Error(std::string("Font missing: ") + candidates.front().path + " (" +
                         FontRoleName(role) +
                         " font) and every fallback; its labels show no glyphs");
    return {"", 0, true};
}

std::vector<FontRole> FontRolesFrom(FontRole primary) {
    std::vector<FontRole> roles{primary};
    for (FontRole r : {FontRole::Interface, FontRole::Japanese, FontRole::Chinese})
        if (r != primary) roles.push_back(r);
    return roles;
}

FontRole FontRoleForTag(std::string_view tag) {
    const LanguageInfo* language = FindLanguage(tag);
    // FindLanguage returns null for an unknown tag, which then gets the interface font.
    return language ? language->font : FontRole::Interface;
}

const char* FontRoleName(FontRole role) {
    switch (role) {
        case FontRole::Interface:
            return "interface";
        case FontRole::Japanese:
            return "Japanese";
        case FontRole::Chinese:
            return "Chinese";
        case FontRole::Icon:
            return "icon";
    }
    return "unknown";
}

std::string StringTableFolder() {
    return platform::AssetDirectory() + "/strings";
}

std::string StringTablePath(std::string_view tag) {
    return StringTableFolder() + "/" + std::string(tag) + ".xml";
}

}  // namespace numerate::i18n
