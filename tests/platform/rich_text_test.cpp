// Rich-text layout with fixed glyph metrics: at size 10 every glyph advances 5 units and its
// box spans (0.5, -2) to (4.5, 7) from the pen; ascent 8, descent 2, line height 12.
#include "platform/rich_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/fixed_font_metrics.h"
#include "platform/log.h"

using namespace numerate::platform;

namespace {

// The tests expect white for text outside colour tags, so this must equal the default label colour
// of TextStyle. The tests write green and red as #00C336 and #FF6363.
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kGreen{0x00, 0xC3, 0x36, 255};
constexpr Color32 kRed{0xFF, 0x63, 0x63, 255};

// Encodes one code point as UTF-8: the lead byte holds the length mark and the top bits, and each
// following byte holds six more bits behind 0x80. U+F00D takes the three-byte branch and gives EF
// 80 8D. There is no range check, so the caller must pass a valid code point.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The characters of a layout, as a string of code points.
std::u32string Characters(const TextInfo& info) {
    std::u32string s;
    for (int i = 0; i < info.characterCount; ++i)
        s += info.characterInfo[static_cast<size_t>(i)].codePoint;
    return s;
}

// Adds the isVisible flags as 0 or 1. White space and line breaks count in characterCount but not
// here, so "a b" gives 2 of 3.
int VisibleCount(const TextInfo& info) {
    int n = 0;
    for (int i = 0; i < info.characterCount; ++i)
        n += info.characterInfo[static_cast<size_t>(i)].isVisible;
    return n;
}

// Sums over the sub-meshes, because icons and fallback glyphs live in meshes of their own.
// Underlines are kept in info.underlines and are not part of this sum.
int QuadCount(const TextInfo& info) {
    int n = 0;
    for (const MeshInfo& mesh : info.meshInfo) n += mesh.QuadCount();
    return n;
}

// Builds a label font with one fallback behind it and a separate icon font, which is not part of
// the fallback chain. The style and the meshes refer to these fonts by address, so the tests can
// compare font pointers to see which font supplied a glyph.
class RichTextTest : public ::testing::Test {
protected:
    RichTextTest() {
        fallback.name = "Fallback";
        main.name = "Main";
        main.fallback = &fallback;
        icons.name = "Icons";
        style.font = &main;
        style.iconFont = &icons;
        style.fontSize = 10;
    }

    // Reads style and rect at the moment of the call, so a test changes them first and then lays
    // out. This form returns a new TextInfo; the overload with a fourth argument refills an
    // existing one.
    TextInfo Layout(std::string_view text) { return LayoutRichText(text, style, rect); }

    // Uses at(), so a layout with too few characters throws and fails the test instead of reading
    // past the end. The reference points into info and is stale once info is assigned again.
    const CharacterInfo& Char(const TextInfo& info, int i) {
        return info.characterInfo.at(static_cast<size_t>(i));
    }

    ScopedFixedFontMetrics fixed;
    FontAsset fallback, main, icons;
    TextStyle style;
    Rect rect{0, 0, 100, 50};  // top-aligned: the first baseline is at 50 - 8 = 42
};

// ---- tags ----

struct TagCase {
    // Reaches the layout as a C string, so a case cannot contain a zero byte.
    const char* text;
    std::u32string characters;  // what the layout shows, tags removed
    // Smaller than the length of characters when the text holds white space or a line break, which
    // have no quad.
    int visible;
};

// googletest finds this overload by argument lookup and uses it to name the case in its output;
// otherwise it would dump the bytes of the struct.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class RichTextTags : public RichTextTest, public ::testing::WithParamInterface<TagCase> {};

// Compares the visible count with both the character flags and the quads, so a character marked
// visible without a quad, or the reverse, fails here.
TEST_P(RichTextTags, TagsProduceNoCharactersAndBadTagsShowAsText) {
    const TagCase& c = GetParam();
    TextInfo info = Layout(c.text);
    EXPECT_EQ(Characters(info), c.characters) << c.text;
    EXPECT_EQ(info.characterCount, static_cast<int>(c.characters.size()));
    EXPECT_EQ(VisibleCount(info), c.visible) << c.text;
    EXPECT_EQ(QuadCount(info), c.visible) << c.text;
}

// A tag that cannot be parsed stays in the text in full: "<color=#GG0000>" is 15 characters, and
// with the x 16. A closing tag with nothing open is still a tag and vanishes. In "<<u>x</u>" the
// first "<" is plain text and the second starts a real tag. "<u\n>" has four characters but three
// quads, since the line break draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTags,
    ::testing::Values(
        TagCase{"<color=#00C336>18/20</color>", U"18/20", 5},
        TagCase{"<size=50%>x</size><voffset=0.1em>y</voffset><space=1.6em><u>z</u>", U"xyz", 3},
        TagCase{"<COLOR=#00C336>x</Color>", U"x", 1}, TagCase{"<size=20>x<size=1.5em>y", U"xy", 2},
        TagCase{"</color></size></voffset></u>x", U"x", 1}, TagCase{"<foo>", U"<foo>", 5},
        TagCase{"<color=#12>", U"<color=#12>", 11},
        TagCase{"<color=#GG0000>x", U"<color=#GG0000>x", 16}, TagCase{"<color>x", U"<color>x", 8},
        TagCase{"<size=abc>x", U"<size=abc>x", 11}, TagCase{"<size=-5>x", U"<size=-5>x", 10},
        TagCase{"<space=1.6>", U"", 0}, TagCase{"<space=em>", U"<space=em>", 10},
        TagCase{"<u=1>", U"<u=1>", 5}, TagCase{"a<b", U"a<b", 3}, TagCase{"<<u>x</u>", U"<x", 2},
        TagCase{"<u", U"<u", 2}, TagCase{"<>", U"<>", 2}, TagCase{"<u\n>", U"<u\n>", 3},
        TagCase{"a b", U"a b", 2}));

TEST_F(RichTextTest, ColourTagsColourTheirCharactersAndNestedTagsRestore) {
    TextInfo info = Layout("<color=#FF6363>a<color=#00C336>b</color>c</color>d<color=#00C33680>e");
    ASSERT_EQ(info.characterCount, 5);
    EXPECT_EQ(Char(info, 0).color, kRed);
    EXPECT_EQ(Char(info, 1).color, kGreen);
    // The first closing tag ends the green alone, so c is red again; the second closing tag brings
    // d back to the label's white.
    EXPECT_EQ(Char(info, 2).color, kRed);
    EXPECT_EQ(Char(info, 3).color, kWhite);
    // Eight hex digits carry alpha in the last pair. The tag is left open, which is allowed: it
    // holds to the end of the text.
    EXPECT_EQ(Char(info, 4).color, (Color32{0x00, 0xC3, 0x36, 0x80}));
    // Every vertex of a quad carries its character's colour.
    const MeshInfo& mesh = info.meshInfo[0];
    // The five characters share one mesh, so their quads start at vertices 0, 4, 8, 12 and 16 and
    // the two loops visit 20 colours.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(mesh.colors32[static_cast<size_t>(Char(info, i).vertexIndex + j)],
                      Char(info, i).color);
}

// The slash is a visible glyph like the digits, so five characters at four vertices each give 20
// vertices.
TEST_F(RichTextTest, FiveGreenQuadsForAScore) {
    TextInfo info = Layout("<color=#00C336>18/20</color>");
    ASSERT_EQ(info.meshInfo.size(), 1u);
    EXPECT_EQ(info.meshInfo[0].vertices.size(), 20u);
    for (const Color32& c : info.meshInfo[0].colors32) EXPECT_EQ(c, kGreen);
    // The first glyph starts at the left edge: tags take no room.
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, 0);
}

// The label colour is a Color while characters carry Color32, so this also checks that the byte
// values 0x11, 0x22 and 0x33 survive the conversion unchanged.
TEST_F(RichTextTest, LabelColourAppliesOutsideColourTags) {
    style.color = Color::Rgb8(0x11, 0x22, 0x33);
    TextInfo info = Layout("a<color=#00C336>b</color>c");
    EXPECT_EQ(Char(info, 0).color, (Color32{0x11, 0x22, 0x33, 255}));
    EXPECT_EQ(Char(info, 2).color, (Color32{0x11, 0x22, 0x33, 255}));
}

TEST_F(RichTextTest, RichTextOffShowsTagsAsText) {
    style.richText = false;
    EXPECT_EQ(Characters(Layout("<u>x</u>")), U"<u>x</u>");
}

TEST_F(RichTextTest, SpaceTagMovesTheNextCharacterByEms) {
    TextInfo info = Layout("<space=1.6em>x");
    // 1.6 em at size 10 is 16 units. The shift moves the pen, and the glyph box follows 0.5 to its
    // right.
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, 16);
    EXPECT_FLOAT_EQ(Char(info, 0).bottomLeft.x, 16.5f);

    // The pen ends a at 5, jumps 16 to put b at 21, ends it at 26, steps back 5 to put c at 21,
    // ends it at 26 again and moves 3 to put d at 29. A value without "em" is in plain units, and
    // a negative one moves left.
    info = Layout("a<space=1.6em>b<space=-0.5em>c<space=3>d");
    EXPECT_FLOAT_EQ(Char(info, 1).origin.x, 5 + 16);
    EXPECT_FLOAT_EQ(Char(info, 2).origin.x, 26 - 5);
    EXPECT_FLOAT_EQ(Char(info, 3).origin.x, 26 + 3);

    // An em is the size in effect where the tag stands.
    info = Layout("<size=50%><space=2em>x");
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, 10);
}

TEST_F(RichTextTest, SizeTagScalesGlyphsAndAdvance) {
    // The tags cover a percentage, a return to the label size, an absolute size and a percentage
    // inside an absolute size. The last one tells the two readings apart: 50% of the label's 10 is
    // 5, while 50% of the surrounding 20 would be 10.
    TextInfo info = Layout("<size=50%>x</size>y<size=20>z<size=50%>w");
    EXPECT_FLOAT_EQ(Char(info, 0).pointSize, 5);
    EXPECT_FLOAT_EQ(Char(info, 0).topRight.x - Char(info, 0).bottomLeft.x, 2);     // 0.4 × 5
    EXPECT_FLOAT_EQ(Char(info, 0).topRight.y - Char(info, 0).bottomLeft.y, 4.5f);  // 0.9 × 5
    EXPECT_FLOAT_EQ(Char(info, 1).pointSize, 10);
    // The half-size x advances 2.5 instead of 5, so y starts there.
    EXPECT_FLOAT_EQ(Char(info, 1).origin.x, 2.5f);
    EXPECT_FLOAT_EQ(Char(info, 2).pointSize, 20);
    // A percentage is of the label's size, not of the size around it.
    EXPECT_FLOAT_EQ(Char(info, 3).pointSize, 5);
    // The mesh keeps the size of each glyph beside its quad, in the same order as the visible
    // characters.
    EXPECT_FLOAT_EQ(info.meshInfo[0].glyphs[0].pixelSize, 5);
    EXPECT_FLOAT_EQ(info.meshInfo[0].glyphs[2].pixelSize, 20);
}

TEST_F(RichTextTest, VoffsetRaisesByEms) {
    TextInfo info = Layout("<voffset=0.5em>x</voffset>y<voffset=-3>z");
    // The baseline is 42 and the box starts 2 below it; 0.5 em at size 10 lifts that by 5, to 45.
    EXPECT_FLOAT_EQ(Char(info, 0).bottomLeft.y, 42 - 2 + 5);
    EXPECT_FLOAT_EQ(Char(info, 0).origin.y, 42);  // the pen stays on the baseline
    EXPECT_FLOAT_EQ(Char(info, 1).bottomLeft.y, 40);
    // Without "em" the offset is in units, and a negative one lowers the glyph: 42 - 2 - 3 = 37.
    EXPECT_FLOAT_EQ(Char(info, 2).bottomLeft.y, 37);
}

// ---- characters and quads ----

TEST_F(RichTextTest, QuadVerticesRunBottomLeftTopLeftTopRightBottomRight) {
    TextInfo info = Layout("xy");
    const MeshInfo& mesh = info.meshInfo[0];
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // With the pen at (0, 42) the box runs from (0.5, 40) to (4.5, 49). The second glyph repeats
    // it 5 units to the right. Code that takes corner 0 as bottom left and corner 2 as top right
    // depends on this order.
    EXPECT_EQ(mesh.vertices[0], (Vec3{0.5f, 40, 0}));
    EXPECT_EQ(mesh.vertices[1], (Vec3{0.5f, 49, 0}));
    EXPECT_EQ(mesh.vertices[2], (Vec3{4.5f, 49, 0}));
    EXPECT_EQ(mesh.vertices[3], (Vec3{4.5f, 40, 0}));
    EXPECT_EQ(mesh.vertices[4], (Vec3{5.5f, 40, 0}));
    EXPECT_EQ(Char(info, 1).vertexIndex, 4);
    EXPECT_EQ(Char(info, 1).bottomLeft, mesh.vertices[4]);
    EXPECT_EQ(Char(info, 1).topRight, mesh.vertices[6]);
    EXPECT_EQ(mesh.colors32.size(), 8u);
    ASSERT_EQ(mesh.glyphs.size(), 2u);
    EXPECT_EQ(mesh.glyphs[1].codePoint, U'y');
}

TEST_F(RichTextTest, WhiteSpaceHasNoQuadButAdvances) {
    // The literal is split after \xA0 because a hex escape takes as many hex digits as follow it,
    // and the d would be read as one of them.
    TextInfo info = Layout(
        "a b\tc\xC2\xA0"
        "d\u200Be");
    EXPECT_EQ(Characters(info), U"a b\tc\u00A0d\u200Be");
    EXPECT_FALSE(Char(info, 1).isVisible);
    EXPECT_FALSE(Char(info, 3).isVisible);
    EXPECT_FALSE(Char(info, 5).isVisible);
    EXPECT_FALSE(Char(info, 7).isVisible);
    EXPECT_EQ(QuadCount(info), 5);
    EXPECT_FLOAT_EQ(Char(info, 2).origin.x, 10);
    // a, the space and b bring the pen to 15, and the tab adds 4 × 5, so c starts at 35.
    EXPECT_FLOAT_EQ(Char(info, 4).origin.x, 15 + 20);  // a tab is four spaces
    EXPECT_FLOAT_EQ(Char(info, 6).origin.x, 45);
    EXPECT_FLOAT_EQ(Char(info, 8).origin.x, 50);  // zero-width space
    // Quads are numbered over the visible characters only.
    EXPECT_EQ(Char(info, 2).vertexIndex, 4);
    EXPECT_EQ(Char(info, 8).vertexIndex, 16);
}

// Sub-mesh 0 belongs to the label font even though the text opens with an icon. vertexIndex counts
// inside the character's own sub-mesh, so both the first icon and the "1" have index 0, and it
// must be read together with materialReferenceIndex.
TEST_F(RichTextTest, IconGlyphsUseTheIconFontsSubMesh) {
    TextInfo info = Layout("<color=#FF6363>\uF00D</color> 12\uF529");
    ASSERT_EQ(info.meshInfo.size(), 2u);
    EXPECT_EQ(info.meshInfo[0].font, &main);
    EXPECT_EQ(info.meshInfo[1].font, &icons);
    EXPECT_EQ(Char(info, 0).materialReferenceIndex, 1);
    EXPECT_EQ(Char(info, 0).vertexIndex, 0);
    EXPECT_EQ(Char(info, 0).font, &icons);
    EXPECT_EQ(Char(info, 2).materialReferenceIndex, 0);
    EXPECT_EQ(Char(info, 2).vertexIndex, 0);
    EXPECT_EQ(Char(info, 3).vertexIndex, 4);
    EXPECT_EQ(Char(info, 4).materialReferenceIndex, 1);
    // This is the second icon quad, so it starts at 4 in the icon mesh, whatever stands between
    // the two icons in the text.
    EXPECT_EQ(Char(info, 4).vertexIndex, 4);
    EXPECT_EQ(info.meshInfo[1].glyphs[0].codePoint, 0xF00Du);
    EXPECT_EQ(info.meshInfo[1].colors32[0], kRed);
    EXPECT_EQ(info.meshInfo[0].QuadCount(), 2);
}

// The label font stands in in two situations: when the style names no icon font, and when the icon
// font lacks the glyph.
TEST_F(RichTextTest, IconGlyphWithoutIconFontComesFromTheLabelFont) {
    style.iconFont = nullptr;
    TextInfo info = Layout("\uF00C");
    ASSERT_EQ(info.meshInfo.size(), 1u);
    EXPECT_EQ(Char(info, 0).font, &main);

    style.iconFont = &icons;
    // Marks the glyph as absent from the icon font alone; the label font still has it.
    fixed.metrics().MarkMissing(&icons, 0xF00C);
    info = Layout("\uF00C");
    EXPECT_EQ(Char(info, 0).font, &main);
}

TEST_F(RichTextTest, MissingCharactersFallBackAlongTheChainOrShowAPlaceholder) {
    fixed.metrics().MarkMissing(&main, U'ё');
    // A null font marks the character as missing from each font, so the search has to run to the
    // end of the chain.
    fixed.metrics().MarkMissing(nullptr, U'☃');
    TextInfo info = Layout("aё☃b");
    ASSERT_EQ(info.meshInfo.size(), 2u);
    EXPECT_EQ(Char(info, 1).font, &fallback);
    EXPECT_EQ(info.meshInfo[1].font, &fallback);
    EXPECT_EQ(Char(info, 1).materialReferenceIndex, 1);
    // No font has the snowman: the label font's missing-glyph box stands in, still visible.
    EXPECT_EQ(Char(info, 2).font, &main);
    EXPECT_TRUE(Char(info, 2).isVisible);
    EXPECT_EQ(Char(info, 2).materialReferenceIndex, 0);
    // The quads for a, the placeholder and b. The ё is drawn from the fallback's own mesh and does
    // not count here.
    EXPECT_EQ(info.meshInfo[0].QuadCount(), 3);
}

TEST_F(RichTextTest, AFallbackChainThatLoopsEnds) {
    // The chain now runs from main to fallback and back to main. With a glyph that neither has, a
    // search that simply follows the pointers would not return, and the test would hang rather
    // than fail.
    fallback.fallback = &main;
    fixed.metrics().MarkMissing(nullptr, U'☃');
    TextInfo info = Layout("☃");
    EXPECT_EQ(Char(info, 0).font, &main);
}

TEST_F(RichTextTest, UnderlinesAreQuadsOfTheirOwnColouredLikeTheText) {
    TextInfo info = Layout("ab <color=#00C336><u>19</u></color>");
    EXPECT_EQ(info.characterCount, 5);
    // The text shows four glyphs and one space; the underline adds neither a character nor a mesh
    // quad.
    EXPECT_EQ(QuadCount(info), 4);
    ASSERT_EQ(info.underlines.size(), 1u);
    const UnderlineInfo& u = info.underlines[0];
    EXPECT_EQ(u.color, kGreen);
    // From the pen before "1" to the pen after "9", 1 to 1.5 units below the baseline.
    EXPECT_EQ(u.vertices[0], (Vec3{15, 40.5f, 0}));
    EXPECT_EQ(u.vertices[1], (Vec3{15, 41, 0}));
    EXPECT_EQ(u.vertices[2], (Vec3{25, 41, 0}));
    EXPECT_EQ(u.vertices[3], (Vec3{25, 40.5f, 0}));
}

TEST_F(RichTextTest, UnderlineRunsSplitAtColourChangesAndLineEnds) {
    // The runs are "a b" from 0 to 15, the red c from 15 to 20, a gap under d, and e from 25. The
    // last run has no closing tag and ends with the text.
    TextInfo info = Layout("<u>a b<color=#FF6363>c</color></u>d<u>e");
    ASSERT_EQ(info.underlines.size(), 3u);
    EXPECT_FLOAT_EQ(info.underlines[0].vertices[0].x, 0);
    EXPECT_FLOAT_EQ(info.underlines[0].vertices[2].x, 15);  // "a b", the space included
    EXPECT_EQ(info.underlines[1].color, kRed);
    EXPECT_FLOAT_EQ(info.underlines[2].vertices[0].x, 25);

    // Six glyphs fit in 30 units, so "aaa bbb" at 35 breaks at its space. The one tag pair then
    // yields a run for each line.
    rect.w = 30;
    info = Layout("<u>aaa bbb</u>");
    ASSERT_EQ(info.LineCount(), 2);
    ASSERT_EQ(info.underlines.size(), 2u);
    EXPECT_FLOAT_EQ(info.underlines[0].vertices[2].x, 15);  // the space the line broke at is bare
    EXPECT_EQ(info.underlines[1].lineNumber, 1);
    EXPECT_FLOAT_EQ(info.underlines[1].vertices[0].y, 42 - 12 - 1.5f);
}

TEST_F(RichTextTest, AProblemLineWithAHalfSizeRaisedIcon) {
    // Combines space, size and offset tags with an icon. The 7 stands at 16 and ends at 21, and
    // the space ends at 26, where the icon starts.
    TextInfo info = Layout("<space=1.6em>7 <size=50%><voffset=0.3em>\uF00D</voffset></size> 8 = ?");
    ASSERT_EQ(Characters(info), U"7 \uF00D 8 = ?");
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, 16);
    const CharacterInfo& icon = Char(info, 2);
    EXPECT_EQ(icon.font, &icons);
    EXPECT_FLOAT_EQ(icon.pointSize, 5);
    EXPECT_FLOAT_EQ(icon.origin.x, 26);
    EXPECT_FLOAT_EQ(icon.bottomLeft.y, 42 + 1.5f - 1);  // raised by 0.3 em of the half size
    EXPECT_FLOAT_EQ(icon.topRight.x, 26 + 2.25f);
    // The half-size icon advances 2.5 and the full-size space after it 5, so the 8 starts at 33.5.
    // Its height shows that both the size and the offset have ended.
    EXPECT_FLOAT_EQ(Char(info, 4).origin.x, 26 + 2.5f + 5);
    EXPECT_FLOAT_EQ(Char(info, 4).bottomLeft.y, 40);
    EXPECT_EQ(info.meshInfo[1].glyphs[0], (QuadGlyph{0xF00D, 5}));
    EXPECT_EQ(info.meshInfo[0].QuadCount(), 4);
}

// ---- lines ----

TEST_F(RichTextTest, WrapsAtSpacesWhenTheLineIsTooWide) {
    rect.w = 30;  // six glyphs
    TextInfo info = Layout("aaa bbb ccc");
    // "aaa bbb" needs 35 units against 30, so each word gets a line of its own.
    ASSERT_EQ(info.LineCount(), 3);
    EXPECT_EQ(info.lineInfo[0].firstCharacterIndex, 0);
    // The space at the break belongs to the line it ends, so the line has four characters, yet its
    // width counts the three glyphs alone. The next line therefore starts at index 4.
    EXPECT_EQ(info.lineInfo[0].characterCount, 4);
    EXPECT_FLOAT_EQ(info.lineInfo[0].width, 15);
    EXPECT_EQ(info.lineInfo[1].firstCharacterIndex, 4);
    EXPECT_EQ(info.lineInfo[2].firstCharacterIndex, 8);
    EXPECT_FLOAT_EQ(info.lineInfo[0].baseline, 42);
    EXPECT_FLOAT_EQ(info.lineInfo[1].baseline, 30);
    EXPECT_FLOAT_EQ(info.lineInfo[2].baseline, 18);
    EXPECT_FLOAT_EQ(Char(info, 4).origin.x, 0);
    EXPECT_FLOAT_EQ(Char(info, 4).bottomLeft.y, 28);
    EXPECT_EQ(Char(info, 9).lineNumber, 2);
    // The preferred width is that of the unwrapped text, 11 × 5, while the preferred height below
    // counts the three lines made by wrapping at the current width.
    EXPECT_FLOAT_EQ(info.preferredWidth, 55);
    EXPECT_FLOAT_EQ(info.preferredHeight, 8 + 12 + 12 + 2);
}

// Six glyphs need 30 units, exactly the width, so the comparison must let equality pass; the
// seventh glyph makes 35 and breaks.
TEST_F(RichTextTest, ALineThatFitsExactlyIsNotBroken) {
    rect.w = 30;
    EXPECT_EQ(Layout("aaaaaa").LineCount(), 1);
    EXPECT_EQ(Layout("aaaaaaa").LineCount(), 2);
}

TEST_F(RichTextTest, AWordLongerThanTheLineBreaksByCharacter) {
    rect.w = 30;
    // The first line takes a to f. The rest, "ghij k", is again 30 units wide and fits, so k
    // stands at 25.
    TextInfo info = Layout("abcdefghij k");
    ASSERT_EQ(info.LineCount(), 2);
    EXPECT_EQ(info.lineInfo[0].characterCount, 6);
    EXPECT_EQ(info.lineInfo[1].firstCharacterIndex, 6);
    EXPECT_FLOAT_EQ(Char(info, 6).origin.x, 0);
    EXPECT_FLOAT_EQ(Char(info, 11).origin.x, 25);

    // Narrower than one glyph: one glyph per line, never an empty line.
    rect.w = 2;
    EXPECT_EQ(Layout("abc").LineCount(), 3);
}

TEST_F(RichTextTest, SpacesAtABreakHangOnTheLineBefore) {
    rect.w = 30;
    TextInfo info = Layout("18     19");
    ASSERT_EQ(info.LineCount(), 2);
    EXPECT_EQ(info.lineInfo[0].characterCount, 7);
    EXPECT_FLOAT_EQ(info.lineInfo[0].width, 10);
    EXPECT_FLOAT_EQ(Char(info, 7).origin.x, 0);

    // Trailing spaces do not widen a line, so a right-aligned line ends at the edge.
    style.wordWrap = false;
    style.horizontal = HorizontalAlignment::Right;
    info = Layout("ab   \ncd  ");
    EXPECT_FLOAT_EQ(info.lineInfo[0].width, 10);
    EXPECT_FLOAT_EQ(info.lineInfo[1].width, 10);
    EXPECT_FLOAT_EQ(info.preferredWidth, 10);
    // The width without trailing spaces is 10, so the line starts at 30 - 10 = 20. Counting the
    // three spaces would put it at 5.
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, 20);
}

TEST_F(RichTextTest, ExplicitLineBreaksAndNoWrapping) {
    style.wordWrap = false;
    rect.w = 30;
    TextInfo info = Layout("aaa bbb ccc\nd");
    ASSERT_EQ(info.LineCount(), 2);
    // With wrapping off the line keeps its 11 × 5 units although the rect is 30 wide; only the
    // "\n" splits the text.
    EXPECT_FLOAT_EQ(info.lineInfo[0].width, 55);
    EXPECT_EQ(info.lineInfo[0].characterCount, 12);  // the "\n" ends its line
    EXPECT_FALSE(Char(info, 11).isVisible);
    EXPECT_FLOAT_EQ(Char(info, 12).origin.y, 30);

    // A final "\n" opens an empty line that counts in the height.
    info = Layout("a\n");
    ASSERT_EQ(info.LineCount(), 2);
    EXPECT_EQ(info.lineInfo[1].characterCount, 0);
    EXPECT_FLOAT_EQ(info.preferredHeight, 8 + 12 + 2);

    // The empty line in the middle takes a full line height, so the third baseline is 24 below the
    // first. Both line breaks are characters, which makes the a of "abcd" index 4.
    info = Layout("ab\n\nabcd");
    EXPECT_EQ(info.LineCount(), 3);
    EXPECT_FLOAT_EQ(info.preferredWidth, 20);
    EXPECT_FLOAT_EQ(Char(info, 4).origin.y, 42 - 24);
}

TEST_F(RichTextTest, MixedSizesSpaceTheLinesByTheirTallestCharacters) {
    TextInfo info = Layout("a<size=20>b</size>\nc");
    // Line 0: ascent 16, descent 4, gap 4; line 1: ascent 8, gap 2.
    EXPECT_FLOAT_EQ(info.lineInfo[0].baseline, 50 - 16);
    EXPECT_FLOAT_EQ(info.lineInfo[1].baseline, 34 - (4 + 8 + 4));
    // First ascent, baseline step and last descent. No gap is added below the last line.
    EXPECT_FLOAT_EQ(info.preferredHeight, 16 + 16 + 2);
}

TEST_F(RichTextTest, LineSpacingAddsEms) {
    style.lineSpacing = 0.5f;
    TextInfo info = Layout("a\nb");
    EXPECT_FLOAT_EQ(info.lineInfo[1].baseline, 42 - 12 - 5);
}

// The expected positions are absolute, with the offset of the rect already included.
struct AlignCase {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float x;         // left of the line
    float baseline;  // of the first line
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "horizontal " << static_cast<int>(c.horizontal) << ", vertical "
        << static_cast<int>(c.vertical);
}

class RichTextAlignment : public RichTextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RichTextAlignment, PlacesTheTextInTheRect) {
    const AlignCase& c = GetParam();
    // The rect spans x 10 to 110 and y 20 to 70. Its origin is not zero, so a layout that ignored
    // the rect's position would fail.
    rect = {10, 20, 100, 50};
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    TextInfo info = Layout("ab\nabcd");  // widths 10 and 20, height 8 + 12 + 2
    ASSERT_EQ(info.LineCount(), 2);
    EXPECT_FLOAT_EQ(info.lineInfo[0].x, c.x);
    EXPECT_FLOAT_EQ(Char(info, 0).origin.x, c.x);
    EXPECT_FLOAT_EQ(info.lineInfo[0].baseline, c.baseline);
    EXPECT_FLOAT_EQ(Char(info, 0).origin.y, c.baseline);
    // Each line is aligned by its own width.
    const float secondX = c.horizontal == HorizontalAlignment::Left     ? 10
                          : c.horizontal == HorizontalAlignment::Center ? 50
                                                                        : 90;
    EXPECT_FLOAT_EQ(info.lineInfo[1].x, secondX);
    // Index 3 is the first glyph of the second line, since the "\n" holds index 2.
    EXPECT_FLOAT_EQ(Char(info, 3).bottomLeft.x, secondX + 0.5f);
}

// For the centre, the first line leaves 90 of 100 units free, and half of that from 10 gives 55.
// For the middle, the block of 22 around y 45 has its top at 56, and the ascent of 8 puts the
// baseline at 48. At the bottom the block's top is 42 and the baseline 34.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextAlignment,
    ::testing::Values(
        AlignCase{HorizontalAlignment::Left, VerticalAlignment::Top, 10, 62},
        AlignCase{HorizontalAlignment::Center, VerticalAlignment::Top, 55, 62},
        AlignCase{HorizontalAlignment::Right, VerticalAlignment::Top, 100, 62},
        AlignCase{HorizontalAlignment::Left, VerticalAlignment::Middle, 10, 45 + 11 - 8},
        AlignCase{HorizontalAlignment::Center, VerticalAlignment::Middle, 55, 48},
        AlignCase{HorizontalAlignment::Right, VerticalAlignment::Bottom, 100, 20 + 22 - 8},
        AlignCase{HorizontalAlignment::Left, VerticalAlignment::Bottom, 10, 34}));

// ---- UTF-8 ----

struct Utf8Case {
    const char* text;
    std::u32string characters;
};

// Prints through googletest's string printer, which shows invalid bytes as escapes instead of
// sending them raw to the output.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class RichTextUtf8 : public RichTextTest, public ::testing::WithParamInterface<Utf8Case> {};

TEST_P(RichTextUtf8, DecodesAndReplacesInvalidBytes) {
    const Utf8Case& c = GetParam();
    TextInfo info = Layout(c.text);
    EXPECT_EQ(Characters(info), c.characters);
    // The cases hold no white space, so each character, the replacement character included, must
    // have a quad.
    EXPECT_EQ(QuadCount(info), info.characterCount);
}

// A sequence that starts correctly but is cut short gives one U+FFFD for the whole piece. Bytes
// that cannot begin or continue a valid sequence give one each: F4 90 80 80 would be U+110000,
// past the last code point, and gives four. In the last case the bad byte spoils the colour value,
// so the tag shows as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextUtf8,
    ::testing::Values(Utf8Case{"\xC3\xA9\xD1\x91\xE2\x82\xAC\xF0\x9F\x98\x80",
                               U"\u00E9\u0451\u20AC\U0001F600"},
                      Utf8Case{"a\xFF"
                               "b",
                               U"a\uFFFDb"},
                      Utf8Case{"\xE2\x82", U"\uFFFD"},  // cut short
                      Utf8Case{"\xE2\x82"
                               "x",
                               U"\uFFFDx"},                   // the next character survives
                      Utf8Case{"\xC0\x80", U"\uFFFD\uFFFD"},  // overlong
                      Utf8Case{"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                      Utf8Case{"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"\x80\xBF", U"\uFFFD\uFFFD"},
                      Utf8Case{"<color=#FF6363\xFF>x", U"<color=#FF6363\uFFFD>x"}));

// ---- buffers and odd inputs ----

void ExpectSameLayout(const TextInfo& reused, const TextInfo& fresh, const std::string& text) {
    SCOPED_TRACE(text);
    EXPECT_EQ(reused.characterCount, fresh.characterCount);
    EXPECT_TRUE(reused.characterInfo == fresh.characterInfo);
    // Must be an ASSERT, because the loop indexes both lists by the fresh one's size. It leaves
    // this helper only; the calling test goes on with its next text.
    ASSERT_EQ(reused.meshInfo.size(), fresh.meshInfo.size());
    for (size_t m = 0; m < fresh.meshInfo.size(); ++m) {
        EXPECT_EQ(reused.meshInfo[m].font, fresh.meshInfo[m].font);
        EXPECT_EQ(reused.meshInfo[m].vertices, fresh.meshInfo[m].vertices);
        EXPECT_EQ(reused.meshInfo[m].colors32, fresh.meshInfo[m].colors32);
        EXPECT_EQ(reused.meshInfo[m].glyphs, fresh.meshInfo[m].glyphs);
    }
    EXPECT_TRUE(reused.underlines == fresh.underlines);
    EXPECT_TRUE(reused.lineInfo == fresh.lineInfo);
    // Exact comparison is meant here: the same input through the same arithmetic should give
    // identical floats, and a difference points to state left in the reused buffers.
    EXPECT_EQ(reused.preferredWidth, fresh.preferredWidth);
    EXPECT_EQ(reused.preferredHeight, fresh.preferredHeight);
}

TEST_F(RichTextTest, LayingOutAgainReusesTheBuffersAndMatchesAFreshLayout) {
    std::string results;
    for (int i = 0; i < 20; ++i)
        results += "<color=#FF6363>" + Utf8(0xF00D) + "</color> 12 + 7 = <u>19</u>\n";
    TextInfo info;
    LayoutRichText(results, style, rect, info);
    // Taken after the longest text has sized the buffers. The later texts need no more room, so if
    // these addresses still match at the end, the vectors were not reallocated.
    const CharacterInfo* characters = info.characterInfo.data();
    const Vec3* vertices = info.meshInfo[0].vertices.data();

    // Each text over the leftovers of the one before: shorter, without icons, without
    // underlines, with spaces where glyphs were, empty, and the long one again.
    const std::string texts[] = {"x",     "a b\n<u>c</u>", "  \n ", "",
                                 results, "<size=50%>ab",  results};
    for (const std::string& text : texts) {
        LayoutRichText(text, style, rect, info);
        ExpectSameLayout(info, LayoutRichText(text, style, rect), text);
    }
    EXPECT_EQ(info.characterInfo.data(), characters);
    EXPECT_EQ(info.meshInfo[0].vertices.data(), vertices);
    EXPECT_EQ(info.underlines.size(), 20u);
    // Twenty lines of text, and the empty one opened by the final "\n".
    EXPECT_EQ(info.LineCount(), 21);
}

TEST_F(RichTextTest, EmptyTextAndNoFontLayOutNothing) {
    TextInfo info = Layout("");
    EXPECT_EQ(info.characterCount, 0);
    EXPECT_EQ(info.LineCount(), 0);
    // Even without characters or lines there is one mesh, for the label font, so a caller can read
    // meshInfo[0] without a check. The same holds below with a null font.
    ASSERT_EQ(info.meshInfo.size(), 1u);
    EXPECT_EQ(info.meshInfo[0].font, &main);

    style.font = nullptr;
    info = Layout("abc");
    EXPECT_EQ(info.characterCount, 0);
    ASSERT_EQ(info.meshInfo.size(), 1u);
    EXPECT_EQ(info.meshInfo[0].QuadCount(), 0);
}

TEST_F(RichTextTest, WithoutFontMetricsTheLayoutIsEmptyAndLogged) {
    FontMetrics* previous = FontMetrics::SetCurrent(nullptr);
    LogCapture capture;
    TextInfo info = Layout("abc");
    // Put back before the checks: a failing ASSERT leaves the test at once, and the null metrics
    // would then stay installed for whatever runs next.
    FontMetrics::SetCurrent(previous);
    EXPECT_EQ(info.characterCount, 0);
    EXPECT_EQ(info.meshInfo.size(), 1u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(
        capture.lines()[0],
        (LogLine{LogLevel::Error, "Text layout without font metrics: no backend installed them"}));
}

TEST_F(RichTextTest, HugeTagValuesKeepTheVerticesFinite) {
    // 3e38 is just below the largest float, about 3.4e38, so an unbounded em multiple of it
    // becomes infinite. The offsets of 1e30 em overflow as well, and infinities of opposite sign
    // add up to NaN. The checks reject both results.
    std::string text = "<size=3e38>";
    for (int i = 0; i < 10; ++i) text += "<size=1000em><voffset=1e30em><space=-1e30em>x";
    TextInfo info = Layout(text);
    ASSERT_EQ(info.characterCount, 10);
    for (const Vec3& v : info.meshInfo[0].vertices) {
        EXPECT_TRUE(std::isfinite(v.x));
        EXPECT_TRUE(std::isfinite(v.y));
    }
    EXPECT_TRUE(std::isfinite(info.preferredWidth));
    EXPECT_TRUE(std::isfinite(info.preferredHeight));
}

TEST_F(RichTextTest, DeepNestingKeepsWorking) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "<color=#00C336>";
    text += "x";
    // Each closing tag must undo exactly one opening tag; if a single green were left over, y
    // would take it.
    for (int i = 0; i < 100; ++i) text += "</color>";
    text += "y";
    TextInfo info = Layout(text);
    EXPECT_EQ(Char(info, 0).color, kGreen);
    EXPECT_EQ(Char(info, 1).color, kWhite);
}

}  // namespace
