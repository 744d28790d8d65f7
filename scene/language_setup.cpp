// The systems object's language component: the language units with their tables and
// fonts, the scene's fonts, and the label defaults. The buttons come with the languages view.
#include "scene/language_setup.h"

#include <optional>

#include "engine/label.h"
#include "i18n/font_paths.h"
#include "i18n/language.h"
#include "i18n/languages.h"
#include "platform/files.h"
#include "platform/log.h"

namespace numerate::scene {

using core::LanguageCode;
using platform::FontAsset;

platform::FontAsset& LanguageAssets::AddFont(std::unique_ptr<platform::FontAsset> font) {
    fonts_.push_back(std::move(font));
    return *fonts_.back();
}

const i18n::TextAsset* LanguageAssets::LoadTable(const std::string& tag, const std::string& table) {
    const std::string path = i18n::StringTablePath(table);
    std::string error;
    std::optional<std::string> text = platform::ReadFile(path, &error, platform::kMaxDataFileBytes);
    if (!text && platform::FileExists(path)) {
        // There but refused (too large, not a regular file, unreadable): a table no parse
        // accepts, not a missing one.
        tables_.push_back(
            std::make_unique<i18n::TextAsset>(i18n::TextAsset{table + ".xml", "", error}));
        return tables_.back().get();
    }
    if (!text) {
        platform::Log::Warning("String table missing: " + path + " (" + error +
                               "); the language \"" + tag + "\" has no table");
        return nullptr;
    }
    tables_.push_back(
        std::make_unique<i18n::TextAsset>(i18n::TextAsset{table + ".xml", std::move(*text), ""}));
    return tables_.back().get();
}

void LanguageAssets::OnDestroy() {
    for (const auto& font : fonts_) {
        if (platform::LabelBase::defaultFont == font.get())
            platform::LabelBase::defaultFont = nullptr;
        if (platform::LabelBase::defaultIconFont == font.get())
            platform::LabelBase::defaultIconFont = nullptr;
    }
}

namespace {

// A font of a role: its own file or a fallback (ResolveFont logs which). With no file at all
// the asset keeps an empty path and the backend draws with its own default.
std::unique_ptr<FontAsset> MakeFont(const char* name, i18n::FontRole role) {
    auto font = std::make_unique<FontAsset>();
    font->name = name;
    const i18n::FontFile file = i18n::ResolveFont(role);
    font->path = file.path;
    // Japanese and Chinese are two faces of one collection file.
    font->faceIndex = file.faceIndex;
    return font;
}

}  // namespace

const char* LanguageOwnName(const std::string& tag) {
    const i18n::LanguageInfo* language = i18n::FindLanguage(tag);
    return language ? language->ownName : "";
}

i18n::Language& BuildLanguage(platform::GameObject& systems) {
    LanguageAssets& assets = systems.AddComponent<LanguageAssets>();
    // The CJK faces cover Latin too, but the interface font is the one designed for it.
    assets.interfaceFont = &assets.AddFont(MakeFont("Interface", i18n::FontRole::Interface));
    assets.japaneseFont = &assets.AddFont(MakeFont("Japanese", i18n::FontRole::Japanese));
    assets.chineseFont = &assets.AddFont(MakeFont("Chinese", i18n::FontRole::Chinese));
    assets.iconFont = &assets.AddFont(MakeFont("Icons", i18n::FontRole::Icon));
    assets.japaneseFont->fallback = assets.interfaceFont;
    assets.chineseFont->fallback = assets.interfaceFont;
    assets.namesFont = &assets.AddFont(MakeFont("Names", i18n::FontRole::Interface));
    assets.namesFont->fallback = assets.japaneseFont;
    platform::LabelBase::defaultFont = assets.interfaceFont;
    platform::LabelBase::defaultIconFont = assets.iconFont;

    i18n::Language& language = systems.AddComponent<i18n::Language>();
    for (const i18n::LanguageInfo& info : i18n::Languages()) {
        i18n::LanguageUnit unit;
        unit.name = info.tag;
        unit.language = info.code;
        unit.xml_file = assets.LoadTable(info.tag, info.table);
        unit.font_asset = info.font == i18n::FontRole::Japanese  ? assets.japaneseFont
                          : info.font == i18n::FontRole::Chinese ? assets.chineseFont
                                                                 : assets.interfaceFont;
        language.LanguageUnits.push_back(unit);
    }
    // The preset before the first selection: no table, so a device language without a unit
    // falls back to English; the interface font meanwhile.
    language.currentLanguageUnit.font_asset = assets.interfaceFont;
    return language;
}

}  // namespace numerate::scene
