// Rich-text layout: turns a label's marked-up UTF-8 text into per-character quads, one
// sub-mesh per font, in the label's local coordinates (y-up). The label components call it;
// the renderer draws its meshes and the per-character animation rewrites them in place.
#pragma once

#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/math.h"

namespace numerate::platform {

// Markup understood when TextStyle::richText is set (tag names are case-insensitive; an em
// is the font size in effect where the tag stands):
//   <color=#RRGGBB> <color=#RRGGBBAA> </color>   text colour; closing restores the previous
//   <size=N%> <size=N> <size=Nem> </size>        font size: N percent of the label's size,
//                                                N units, or N em
//   <voffset=Nem> <voffset=N> </voffset>         raise the baseline by N em or N units
//   <space=Nem> <space=N>                        move the pen right by N em or N units
//   <u> </u>                                     underline
// A tag that is unknown or malformed ("<foo>", "<color=#12>") is shown as plain text. A
// closing tag with nothing open does nothing. Tags produce no characters. Lengths from tags
// are held to ±100000 units.
//
// Characters U+F000..U+F8FF come from TextStyle::iconFont (then its fallbacks, then the
// label's font chain); all others from TextStyle::font and its fallbacks. A character that
// no font has is shown as the label font's missing-glyph box. Invalid UTF-8 bytes become
// U+FFFD. White space and control characters are characters without a quad; "\n" breaks the
// line; a tab advances four spaces.
//
// Lines: with wrapping on (and a rectangle wider than 0) a line breaks at its last space
// before the first glyph that would cross the right edge, or before that glyph when the line
// has no space (a word longer than the line). Spaces at a break stay at the end of the line
// before and count neither to its width nor to its underline. Line heights come from the
// label's font at the sizes used on the line, so a fallback or icon glyph does not move lines.

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    const FontAsset* font = nullptr;      // the label's font; null lays out nothing
    const FontAsset* iconFont = nullptr;  // private-use glyphs; null: they come from `font`
    float fontSize = 36;                  // canvas units
    Color color;                          // colour outside <color> tags
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wordWrap = true;   // break lines wider than the rectangle at spaces
    bool richText = true;   // false: every '<' is plain text
    float lineSpacing = 0;  // extra space between lines, in em of the label's size
};

struct CharacterInfo {
    char32_t codePoint = 0;
    bool isVisible = false;          // has a quad; white space and control characters do not
    int materialReferenceIndex = 0;  // sub-mesh of the quad (0 for characters without one)
    int vertexIndex = 0;             // first of the quad's four vertices in that sub-mesh
    const FontAsset* font = nullptr;
    float pointSize = 0;  // font size used, canvas units
    Color32 color;
    bool underline = false;
    int lineNumber = 0;
    Vec2 origin;         // pen position on the baseline where the character starts
    float xAdvance = 0;  // pen x after the character
    float verticalOffset = 0;
    Vec3 bottomLeft, topRight;  // corners of the quad (visible characters)
    bool operator==(const CharacterInfo&) const = default;
};

// Which glyph a quad shows, so a renderer can find it in its atlas.
struct QuadGlyph {
    char32_t codePoint = 0;
    float pixelSize = 0;  // the character's pointSize; a renderer scales it to screen pixels
    bool operator==(const QuadGlyph&) const = default;
};

// One sub-mesh: the quads of one font. Four vertices per quad in the order bottom-left,
// top-left, top-right, bottom-right (the first and third are opposite corners).
struct MeshInfo {
    const FontAsset* font = nullptr;
    std::vector<Vec3> vertices;
    std::vector<Color32> colors32;
    std::vector<QuadGlyph> glyphs;  // one per quad: glyphs[k] belongs to vertices[4k..4k+3]
    int QuadCount() const { return static_cast<int>(glyphs.size()); }
};

// A solid quad under underlined text; vertex order as in MeshInfo.
struct UnderlineInfo {
    Vec3 vertices[4];
    Color32 color;
    int lineNumber = 0;
    bool operator==(const UnderlineInfo&) const = default;
};

struct LineInfo {
    int firstCharacterIndex = 0;
    int characterCount = 0;  // including trailing white space and the "\n" that ends it
    float x = 0;             // left end of the line after alignment
    float width = 0;         // without trailing white space
    float baseline = 0;
    float ascender = 0;   // highest ascent on the line above its baseline
    float descender = 0;  // deepest descent on the line below its baseline (> 0)
    bool operator==(const LineInfo&) const = default;
};

// The result of a layout. meshInfo[0] always exists and belongs to the label's font (it may
// hold no quads); other fonts get sub-meshes in the order they first appear.
struct TextInfo {
    int characterCount = 0;
    std::vector<CharacterInfo> characterInfo;
    std::vector<MeshInfo> meshInfo;
    std::vector<UnderlineInfo> underlines;
    std::vector<LineInfo> lineInfo;
    float preferredWidth = 0;   // widest line with only the explicit line breaks
    float preferredHeight = 0;  // height of the laid-out lines, top ascent to bottom descent

    int LineCount() const { return static_cast<int>(lineInfo.size()); }
    // Empties the result but keeps every buffer's capacity.
    void Clear();

private:
    friend struct RichTextLayouter;
    struct Measure {
        float spaceBefore;  // pen movement of <space> tags before the character
        float ascent, descent, lineGap;
        GlyphMetrics glyph;
        bool white;      // no ink; does not count to a line's width at its end
        bool breakable;  // a line may break after it
    };
    std::vector<Measure> measure_;
};

// Lays out `text` in `rect` (the label's local coordinates) into `out`, reusing its buffers:
// once they have grown, laying out a text of the same shape allocates nothing.
void LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect,
                    const FontMetrics& metrics, TextInfo& out);
// The same with FontMetrics::Current(); with none installed the result is empty.
void LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect, TextInfo& out);
TextInfo LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect);

}  // namespace numerate::platform
