// The glyph inventory of the real scene against the real fonts: in every language, every
// character the developer inventory lists (as written and upper-cased) has a glyph in the
// font of the unit in use or along its fallbacks, and every language button's caption has
// its glyphs in its own font.
#include <ft2build.h>
#include <gtest/gtest.h>

#include "tests/i18n/locale_guard.h"
#include "tests/i18n/table_files.h"
#include "tests/support/scene_fixture.h"
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <memory>

#include "engine/label.h"
#include "engine/selectable.h"
#include "i18n/language.h"
#include "scene/widgets.h"

using namespace numerate;
using numerate::testing::SceneFixture;

namespace {

// The fonts of the scene opened with FreeType (the face each asset names), by asset.
class Faces {
public:
    Faces() { FT_Init_FreeType(&library_); }
    ~Faces() {
        for (auto& [font, face] : faces_)
            if (face) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    // Whether the font or one of its fallbacks has the character.
    bool Has(const platform::FontAsset* font, char32_t c) {
        for (int depth = 0; font && depth < 8; font = font->fallback, ++depth) {
            FT_Face face = Open(font);
            if (face && FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0) return true;
        }
        return false;
    }

private:
    FT_Face Open(const platform::FontAsset* font) {
        auto it = faces_.find(font);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (library_ && FT_New_Face(library_, font->path.c_str(), font->faceIndex, &face) != 0)
            face = nullptr;
        faces_[font] = face;
        return face;
    }
    FT_Library library_ = nullptr;
    std::map<const platform::FontAsset*, FT_Face> faces_;
};

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The characters of the inventory line that PrintAllCharacters logs.
std::string Inventory(platform::LogCapture& log, i18n::Language& language, bool uppercase) {
    log.Clear();
    language.PrintAllCharacters(uppercase);
    const std::string prefix = "[MyLog] Uniq chars:\n";
    if (log.lines().size() != 1 || log.lines()[0].text.rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "no inventory line";
        return "";
    }
    return log.lines()[0].text.substr(prefix.size());
}

class SceneGlyphs : public SceneFixture {
protected:
    i18n::test::LocaleGuard locale{"en_GB.UTF-8"};
    Faces faces;
};

}  // namespace

TEST_F(SceneGlyphs, EveryInventoryCharacterHasAGlyphInItsUnitsFont) {
    StartScene();
    i18n::Language& language = *i18n::Language::instance;
    for (const i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        ASSERT_EQ(language.currentLanguageUnit.name, unit.name);
        ASSERT_FALSE(language.Strings.empty()) << unit.name;
        std::string missing;
        for (bool uppercase : {true, false}) {
            for (char32_t c : i18n::test::CodePoints(Inventory(log, language, uppercase))) {
                if (c == U'\n' || c == U'\t') continue;
                const platform::FontAsset* font = i18n::test::IsPrivateUse(c)
                                                      ? platform::LabelBase::defaultIconFont
                                                      : unit.font_asset;
                if (!faces.Has(font, c)) missing += " " + Hex(c);
            }
        }
        EXPECT_TRUE(missing.empty())
            << unit.name << " (" << unit.font_asset->path << "):" << missing;
    }
}

TEST_F(SceneGlyphs, EveryLanguageButtonsCaptionHasItsGlyphs) {
    StartScene();
    for (const i18n::LanguageUnit& unit : i18n::Language::instance->LanguageUnits) {
        ASSERT_NE(unit.button, nullptr);
        const platform::TextLabel* caption = scene::CaptionOf(*unit.button);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->font(), unit.font_asset) << unit.name;
        ASSERT_FALSE(caption->text().empty());
        for (char32_t c : i18n::test::CodePoints(caption->text()))
            EXPECT_TRUE(faces.Has(caption->font(), c))
                << unit.name << ": " << Hex(c) << " in " << caption->text();
    }
}

TEST_F(SceneGlyphs, TheIconFontHasTheSevenGlyphs) {
    StartScene();
    ASSERT_NE(platform::LabelBase::defaultIconFont, nullptr);
    for (const char32_t c :
         {U'\uF00C', U'\uF00D', U'\uF529', U'\uF062', U'\uF063', U'\uF028', U'\uF6A9'})
        EXPECT_TRUE(faces.Has(platform::LabelBase::defaultIconFont, c)) << Hex(c);
}
