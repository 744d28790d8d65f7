// Glyph coverage against the real font files: every character of every shipped table has a
// glyph in the font of its language, and the icon font has the seven private-use glyphs.
#include <ft2build.h>
#include <gtest/gtest.h>

#include "tests/i18n/table_files.h"
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>
#include <set>

using namespace numerate::i18n;
using namespace numerate::i18n::test;

namespace {

// One face of a font file, opened with FreeType; null when the file cannot be opened.
class Face {
public:
    explicit Face(const FontFile& file) {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, file.path.c_str(), file.faceIndex, &face_) != 0) face_ = nullptr;
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Open() const { return face_ != nullptr; }
    bool Has(char32_t c) const { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c)) != 0; }
    std::string FamilyName() const { return face_ && face_->family_name ? face_->family_name : ""; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

class TableGlyphs : public testing::TestWithParam<const char*> {};

TEST_P(TableGlyphs, EveryCharacterHasAGlyphInTheLanguageFont) {
    const FontFile font = ResolveFont(FontRoleForTag(GetParam()));
    ASSERT_FALSE(font.fallback) << "the " << FontRoleName(FontRoleForTag(GetParam()))
                                << " font is missing; run scripts/setup.sh";
    const Face face(font);
    ASSERT_TRUE(face.Open()) << font.path;

    const StringTableRead read = ReadShippedTable(GetParam());
    ASSERT_TRUE(read.Complete());
    std::set<char32_t> missing;
    std::string where;
    for (const std::string& key : read.keys) {
        for (const char32_t c : CodePoints(read.strings.at(key))) {
            if (c == U'\n' || c == U'\t') continue;  // line breaks are layout, not glyphs
            if (!face.Has(c) && missing.insert(c).second) where += " " + Hex(c) + " in " + key;
        }
    }
    EXPECT_TRUE(missing.empty()) << GetParam() << " in " << face.FamilyName() << " (" << font.path
                                 << "):" << where;
}

INSTANTIATE_TEST_SUITE_P(Tags, TableGlyphs, testing::ValuesIn(kTableTags),
                         [](const testing::TestParamInfo<const char*>& tp) {
                             return std::string(tp.param);
                         });

TEST(IconGlyphs, TheIconFontHasAllSevenGlyphs) {
    const FontFile font = ResolveFont(FontRole::Icon);
    ASSERT_FALSE(font.fallback)
        << "the icon font is missing; run scripts/setup.sh (it calls scripts/npm-assets.sh)";
    const Face face(font);
    ASSERT_TRUE(face.Open()) << font.path;
    // check mark, cross and multiplication sign, division sign, up, down, sound on, sound off
    for (const char32_t c :
         {U'\uF00C', U'\uF00D', U'\uF529', U'\uF062', U'\uF063', U'\uF028', U'\uF6A9'})
        EXPECT_TRUE(face.Has(c)) << Hex(c) << " missing from " << font.path;
}

TEST(IconGlyphs, TheFontsOpenAsTheFacesTheyClaim) {
    // The collection index matters: face 0 of Noto Sans CJK is the Japanese design, face 2 the
    // simplified Chinese one.
    const Face japanese(ResolveFont(FontRole::Japanese));
    const Face chinese(ResolveFont(FontRole::Chinese));
    const Face interface(ResolveFont(FontRole::Interface));
    ASSERT_TRUE(japanese.Open() && chinese.Open() && interface.Open());
    EXPECT_EQ(japanese.FamilyName(), "Noto Sans CJK JP");
    EXPECT_EQ(chinese.FamilyName(), "Noto Sans CJK SC");
    EXPECT_EQ(interface.FamilyName(), "Inter");
}
