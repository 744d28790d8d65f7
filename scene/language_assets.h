// The scene's localization assets: the fonts of the labels (interface, CJK, icons) and the
// string tables of the language units. The scene owns them through this component on the
// systems object; labels and units hold plain pointers for as long as the scene lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "i18n/language_unit.h"
#include "platform/font.h"

namespace numerate::scene {

class LanguageAssets : public platform::Component {
public:
    platform::FontAsset* interfaceFont = nullptr;  // Latin and Cyrillic labels; the default font
    platform::FontAsset* japaneseFont = nullptr;
    platform::FontAsset* chineseFont = nullptr;
    platform::FontAsset* iconFont = nullptr;  // the private-use glyphs of rich text
    // The players' names, typed in any script: the interface font, then the CJK one.
    platform::FontAsset* namesFont = nullptr;

    platform::FontAsset& AddFont(std::unique_ptr<platform::FontAsset> font);
    // The table file `table` of the language `tag` from the shipped tables; null (logged)
    // when the file is missing, which leaves that unit without a table.
    const i18n::TextAsset* LoadTable(const std::string& tag, const std::string& table);

protected:
    // The label defaults point at these fonts: take them back before the fonts go.
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<platform::FontAsset>> fonts_;
    std::vector<std::unique_ptr<i18n::TextAsset>> tables_;
};

}  // namespace numerate::scene
