// Rich-text layout in three passes over the characters: parse and measure, break lines,
// then place the lines and write the quads. Working buffers live in the TextInfo, so laying
// a label out again reuses them.
#include "platform/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/log.h"
#include "platform/utf8.h"

namespace numerate::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxFallbackHops = 16;  // guards against a fallback chain that loops
constexpr int kStackDepth = 32;       // deeper nesting overwrites the innermost entry
constexpr size_t kMaxTagLength = 64;  // a '<' with no '>' within this is plain text
// Tag values are held to this many canvas units, so markup can never drive a vertex to
// infinity (sizes multiply through nested em values).
constexpr float kMaxLength = 1e5f;

float Clamped(float v) {
    return std::clamp(v, -kMaxLength, kMaxLength);
}

// Decodes one code point at s[i] and advances i; an invalid sequence gives U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const Utf8Sequence seq = platform::DecodeUtf8(s, i);
    i += seq.length;
    return seq.valid ? seq.code : kReplacement;
}

bool IsPrivateUse(char32_t cp) {
    return cp >= 0xF000 && cp <= 0xF8FF;
}

// Characters with an advance but no ink.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}
// Spaces that keep the words on both sides together.
bool IsNoBreakSpace(char32_t cp) {
    return cp == 0xA0 || cp == 0x2007 || cp == 0x202F;
}
// Characters with neither advance nor ink.
bool IsZeroWidth(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200D) ||
           cp == 0x2060 || cp == 0xFEFF;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           EqualsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

// Whether `s` starts with `prefix` (lower-case letters in it match either case); sets
// `length` to the prefix's length when it does.
bool HasPrefix(std::string_view s, std::string_view prefix, size_t& length) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (prefix[i] >= 'a' && prefix[i] <= 'z') c = static_cast<char>(c | 0x20);
        if (c != prefix[i]) return false;
    }
    length = prefix.size();
    return true;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// A whole string as a finite number; "+" allowed in front. Plain decimals, the only form the
// game's texts use, skip the general parser.
bool ParseNumber(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative) ++i;
    uint32_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false, simple = true;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 9) {
                simple = false;
                break;
            }
            mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
            fraction += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            simple = false;
            break;
        }
    }
    if (simple) {
        if (digits == 0) return false;
        static constexpr float kScale[] = {1,     1e-1f, 1e-2f, 1e-3f, 1e-4f,
                                           1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-9f};
        const float v = static_cast<float>(mantissa) * kScale[fraction];
        out = negative ? -v : v;
        return true;
    }
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" straight into 8-bit channels.
bool ParseHexColor(std::string_view s, Color32& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        const int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

enum class Unit { None, Em, Percent };

// "N", "Nem" or "N%"; `allowPercent` says whether the last is acceptable.
bool ParseLength(std::string_view v, bool allowPercent, float& value, Unit& unit) {
    v = Unquote(v);
    unit = Unit::None;
    if (EndsWithIgnoreCase(v, "em")) {
        unit = Unit::Em;
        v.remove_suffix(2);
    } else if (allowPercent && !v.empty() && v.back() == '%') {
        unit = Unit::Percent;
        v.remove_suffix(1);
    } else if (EndsWithIgnoreCase(v, "px")) {
        v.remove_suffix(2);
    }
    return ParseNumber(v, value);
}

template <typename T>
struct Stack {
    T items[kStackDepth];
    int depth = 0;  // entries above the base value

    void Reset(T base) {
        items[0] = base;
        depth = 0;
    }
    T Top() const { return items[depth]; }
    void Push(T v) {
        if (depth < kStackDepth - 1) ++depth;
        items[depth] = v;
    }
    // Restores the value before the last push; the base value stays.
    void Pop() {
        if (depth > 0) --depth;
    }
};

}  // namespace

void TextInfo::Clear() {
    characterCount = 0;
    characterInfo.clear();
    for (MeshInfo& mesh : meshInfo) {
        mesh.font = nullptr;
        mesh.vertices.clear();
        mesh.colors32.clear();
        mesh.glyphs.clear();
    }
    underlines.clear();
    lineInfo.clear();
    preferredWidth = 0;
    preferredHeight = 0;
    measure_.clear();
}

// One layout run; lives on the stack for the duration of one call.
struct RichTextLayouter {
    RichTextLayouter(const TextStyle& s, const Rect& r, const FontMetrics& m, TextInfo& o)
        : style(s), rect(r), metrics(m), out(o) {}

    const TextStyle& style;
    const Rect& rect;
    const FontMetrics& metrics;
    TextInfo& out;

    int meshCount = 1;
    Stack<Color32> colors;
    Stack<float> sizes;
    Stack<float> voffsets;
    int underlineDepth = 0;
    float pendingSpace = 0;

    // Line metrics come from the label's font at the character's size, so a fallback or
    // icon glyph does not change the spacing of its line. Cached for the last size seen.
    float metricsSize = -1;
    float ascent = 0, descent = 0, lineGap = 0;

    size_t count = 0;  // characters stored so far

    void Run(std::string_view text) {
        // Records, vertices and colours are overwritten in place and trimmed at the end
        // rather than cleared, so a layout of the same shape touches each of them once.
        out.characterCount = 0;
        for (MeshInfo& mesh : out.meshInfo) {
            mesh.font = nullptr;
            mesh.glyphs.clear();
        }
        out.underlines.clear();
        out.lineInfo.clear();
        out.preferredWidth = 0;
        out.preferredHeight = 0;
        if (out.meshInfo.empty()) out.meshInfo.emplace_back();
        out.meshInfo[0].font = style.font;
        if (style.font == nullptr) {
            out.characterInfo.clear();
            out.measure_.clear();
            out.meshInfo.resize(1);
            out.meshInfo[0].vertices.clear();
            out.meshInfo[0].colors32.clear();
            return;
        }
        Parse(text);
        out.characterInfo.resize(count);
        out.measure_.resize(count);
        BreakLines();
        Place();
        out.meshInfo.resize(static_cast<size_t>(meshCount));
        for (MeshInfo& mesh : out.meshInfo) {
            // Without lines (an empty text) Place() sized nothing.
            mesh.vertices.resize(4 * static_cast<size_t>(mesh.QuadCount()));
            mesh.colors32.resize(mesh.vertices.size());
        }
        out.characterCount = static_cast<int>(out.characterInfo.size());
    }

    // ---- pass 1: tags, characters and their measures ----

    void Parse(std::string_view text) {
        colors.Reset(Color32::From(style.color));
        sizes.Reset(style.fontSize);
        voffsets.Reset(0);
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '<' && style.richText) {
                const size_t length = ParseTag(text, i);
                if (length > 0) {
                    i += length;
                    continue;
                }
            }
            AddCharacter(NextCodePoint(text, i));
        }
    }

    // Applies the tag at text[pos] (a '<') and returns its length, or returns 0 when it is
    // not a well-formed tag that we know. Tag names are matched in place, so only a value is
    // ever scanned for its closing '>'.
    size_t ParseTag(std::string_view text, size_t pos) {
        const std::string_view rest = text.substr(pos + 1, kMaxTagLength);
        if (rest.empty()) return 0;
        size_t n = 0;
        if (rest[0] == '/') {
            if (HasPrefix(rest, "/color>", n))
                colors.Pop();
            else if (HasPrefix(rest, "/u>", n))
                underlineDepth = std::max(0, underlineDepth - 1);
            else if (HasPrefix(rest, "/size>", n))
                sizes.Pop();
            else if (HasPrefix(rest, "/voffset>", n))
                voffsets.Pop();
            else
                return 0;
        } else if (HasPrefix(rest, "u>", n)) {
            ++underlineDepth;
        } else {
            return ParseValueTag(rest);
        }
        return 1 + n;
    }

    // "name=value>" after the '<'.
    size_t ParseValueTag(std::string_view rest) {
        enum class Tag { Color, Size, Voffset, Space } tag;
        size_t n = 0;
        switch (rest[0] | 0x20) {
            case 'c':
                if (!HasPrefix(rest, "color=", n)) return 0;
                tag = Tag::Color;
                break;
            case 's':
                if (HasPrefix(rest, "space=", n))
                    tag = Tag::Space;
                else if (HasPrefix(rest, "size=", n))
                    tag = Tag::Size;
                else
                    return 0;
                break;
            case 'v':
                if (!HasPrefix(rest, "voffset=", n)) return 0;
                tag = Tag::Voffset;
                break;
            default:
                return 0;
        }
        size_t end = n;
        while (end < rest.size() && rest[end] != '>' && rest[end] != '<' && rest[end] != '\n')
            ++end;
        if (end >= rest.size() || rest[end] != '>') return 0;
        const std::string_view value = rest.substr(n, end - n);

        const float em = sizes.Top();
        float number = 0;
        Unit unit = Unit::None;
        switch (tag) {
            case Tag::Color: {
                Color32 parsed;
                if (!ParseHexColor(Unquote(value), parsed)) return 0;
                colors.Push(parsed);
                break;
            }
            case Tag::Size:
                if (!ParseLength(value, true, number, unit) || number < 0) return 0;
                sizes.Push(Clamped(unit == Unit::Percent ? style.fontSize * number / 100.0f
                                   : unit == Unit::Em    ? em * number
                                                         : number));
                break;
            case Tag::Voffset:
                if (!ParseLength(value, false, number, unit)) return 0;
                voffsets.Push(Clamped(unit == Unit::Em ? em * number : number));
                break;
            case Tag::Space:
                if (!ParseLength(value, false, number, unit)) return 0;
                pendingSpace =
                    Clamped(pendingSpace + Clamped(unit == Unit::Em ? em * number : number));
                break;
        }
        return 1 + end + 1;
    }

    const FontAsset* FindFont(const FontAsset* first, char32_t cp) const {
        int hops = 0;
        for (const FontAsset* f = first; f != nullptr && hops < kMaxFallbackHops;
             f = f->fallback, ++hops)
            if (metrics.HasGlyph(*f, cp)) return f;
        return nullptr;
    }

    // The font a character is drawn with; the label's font (showing its missing-glyph box)
    // when no font has it.
    const FontAsset* FontFor(char32_t cp) const {
        if (IsPrivateUse(cp) && style.iconFont != nullptr)
            if (const FontAsset* f = FindFont(style.iconFont, cp)) return f;
        if (const FontAsset* f = FindFont(style.font, cp)) return f;
        return style.font;
    }

    int MeshFor(const FontAsset* font) {
        for (int m = 0; m < meshCount; ++m)
            if (out.meshInfo[static_cast<size_t>(m)].font == font) return m;
        if (static_cast<size_t>(meshCount) == out.meshInfo.size()) out.meshInfo.emplace_back();
        out.meshInfo[static_cast<size_t>(meshCount)].font = font;
        return meshCount++;
    }

    // What a character looks like at a size: the font it comes from, its metrics and how it
    // breaks. Texts repeat their characters a lot (digits, spaces, icons), so the answers
    // are kept in a small direct-mapped cache for the duration of the layout.
    struct Shape {
        char32_t codePoint;
        float size;
        const FontAsset* font;
        int mesh;
        GlyphMetrics glyph;
        bool visible, white, breakable;
    };
    static constexpr size_t kShapeCacheSize = 64;
    Shape shapes[kShapeCacheSize];
    bool shapesReady = false;

    const Shape& ShapeOf(char32_t cp, float size) {
        if (!shapesReady) {
            for (Shape& s : shapes) s.codePoint = 0xFFFFFFFFu;
            shapesReady = true;
        }
        uint32_t sizeBits;
        std::memcpy(&sizeBits, &size, sizeof sizeBits);
        Shape& s = shapes[(cp ^ (sizeBits >> 15)) & (kShapeCacheSize - 1)];
        if (s.codePoint == cp && s.size == size) return s;
        s.codePoint = cp;
        s.size = size;
        s.glyph = GlyphMetrics{};
        s.mesh = 0;
        s.visible = false;
        s.white = true;
        s.breakable = false;
        if (IsSpace(cp)) {
            const char32_t shape = cp == '\t' ? U' ' : cp;
            s.font = FontFor(shape);
            s.glyph.advance =
                metrics.Glyph(*s.font, shape, size).advance * (cp == '\t' ? 4.0f : 1.0f);
            s.breakable = !IsNoBreakSpace(cp);
        } else if (cp == '\n' || IsZeroWidth(cp)) {
            s.font = style.font;
            s.breakable = cp == 0x200B;
        } else {
            s.font = FontFor(cp);
            s.glyph = metrics.Glyph(*s.font, cp, size);
            s.visible = true;
            s.white = false;
            s.mesh = MeshFor(s.font);
        }
        return s;
    }

    void AddCharacter(char32_t cp) {
        const float size = sizes.Top();
        if (size != metricsSize) {
            metricsSize = size;
            ascent = metrics.Ascent(*style.font, size);
            descent = metrics.Descent(*style.font, size);
            lineGap = std::max(0.0f, metrics.LineHeight(*style.font, size) - ascent - descent);
        }
        const Shape& shape = ShapeOf(cp, size);
        // Every field is written: the record may hold a previous layout's character.
        CharacterInfo& ch = Slot(out.characterInfo);
        ch.codePoint = cp;
        ch.isVisible = shape.visible;
        ch.materialReferenceIndex = 0;
        ch.vertexIndex = 0;
        ch.font = shape.font;
        ch.pointSize = size;
        ch.color = colors.Top();
        ch.underline = underlineDepth > 0;
        ch.lineNumber = 0;
        ch.origin = {};
        ch.xAdvance = 0;
        ch.verticalOffset = voffsets.Top();
        ch.bottomLeft = {};
        ch.topRight = {};
        if (shape.visible) {
            // Quads are numbered now, in character order; Place() writes them.
            MeshInfo& mesh = out.meshInfo[static_cast<size_t>(shape.mesh)];
            ch.materialReferenceIndex = shape.mesh;
            ch.vertexIndex = 4 * mesh.QuadCount();
            mesh.glyphs.push_back({cp, size});
        }
        TextInfo::Measure& m = Slot(out.measure_);
        m.spaceBefore = pendingSpace;
        m.ascent = ascent;
        m.descent = descent;
        m.lineGap = lineGap;
        m.glyph = shape.glyph;
        m.white = shape.white;
        m.breakable = shape.breakable;
        ++count;
        pendingSpace = 0;
    }

    // The record of character `count`: the one a previous layout left there, or a new one.
    // Overwriting instead of constructing anew writes each record once.
    template <typename T>
    T& Slot(std::vector<T>& records) {
        if (count < records.size()) return records[count];
        return records.emplace_back();
    }

    // ---- pass 2: lines ----

    void BreakLines() {
        auto& chars = out.characterInfo;
        const auto& measure = out.measure_;
        const int n = static_cast<int>(chars.size());
        const bool wrap = style.wordWrap && rect.w > 0;
        // A little slack so a line that fits exactly is not broken by rounding.
        const float maxWidth = wrap ? rect.w + 1e-3f : std::numeric_limits<float>::infinity();

        int lineStart = 0;
        float pen = 0, width = 0;
        int breakAt = -1;  // where the next line could start: a character after breakable space
        float breakWidth = 0;
        bool afterBreakable = false;

        for (int i = 0; i < n; ++i) {
            CharacterInfo& ch = chars[static_cast<size_t>(i)];
            const TextInfo::Measure& m = measure[static_cast<size_t>(i)];
            const float start = pen + m.spaceBefore;
            if (ch.codePoint == '\n') {
                ch.origin.x = ch.xAdvance = start;
                EndLine(lineStart, i + 1, m.spaceBefore != 0 ? std::max(width, start) : width);
                lineStart = i + 1;
                pen = width = 0;
                breakAt = -1;
                afterBreakable = false;
                continue;
            }
            if (!m.white && afterBreakable) {
                breakAt = i;
                breakWidth = width;
            }
            if (wrap && !m.white && i > lineStart && start + m.glyph.advance > maxWidth) {
                // Break at the last space of this line, or else before this character.
                const int next = breakAt > lineStart ? breakAt : i;
                EndLine(lineStart, next, next == breakAt ? breakWidth : width);
                lineStart = next;
                pen = width = 0;
                breakAt = -1;
                afterBreakable = false;
                i = next - 1;  // measure the characters of the new line again
                continue;
            }
            ch.origin.x = start;
            pen = ch.xAdvance = start + m.glyph.advance;
            // White space counts to the width only through the <space> tags before it.
            if (!m.white)
                width = std::max(width, pen);
            else if (m.spaceBefore != 0)
                width = std::max(width, start);
            afterBreakable = m.breakable;
        }
        // The preferred width: the same lines without wrapping.
        float explicitPen = 0, explicitWidth = 0;
        for (int i = 0; i < n; ++i) {
            const TextInfo::Measure& m = measure[static_cast<size_t>(i)];
            const float start = explicitPen + m.spaceBefore;
            if (chars[static_cast<size_t>(i)].codePoint == '\n') {
                if (m.spaceBefore != 0) explicitWidth = std::max(explicitWidth, start);
                out.preferredWidth = std::max(out.preferredWidth, explicitWidth);
                explicitPen = explicitWidth = 0;
                continue;
            }
            explicitPen = start + m.glyph.advance;
            if (!m.white)
                explicitWidth = std::max(explicitWidth, explicitPen);
            else if (m.spaceBefore != 0)
                explicitWidth = std::max(explicitWidth, start);
        }
        // A <space> tag at the very end counts; trailing white space does not.
        if (pendingSpace != 0) explicitWidth = std::max(explicitWidth, explicitPen + pendingSpace);
        out.preferredWidth = std::max(out.preferredWidth, explicitWidth);

        if (n == 0) return;
        EndLine(lineStart, n, pendingSpace != 0 ? std::max(width, pen + pendingSpace) : width);
    }

    // Records the line of characters [first, end); an empty line (after a final "\n") takes
    // its height from the character before it.
    void EndLine(int first, int end, float width) {
        LineInfo& line = out.lineInfo.emplace_back();
        line.firstCharacterIndex = first;
        line.characterCount = end - first;
        line.width = width;
        const int lineNumber = static_cast<int>(out.lineInfo.size()) - 1;
        float gap = 0;
        auto take = [&](const TextInfo::Measure& m) {
            line.ascender = std::max(line.ascender, m.ascent);
            line.descender = std::max(line.descender, m.descent);
            gap = std::max(gap, m.lineGap);
        };
        if (first == end) take(out.measure_[static_cast<size_t>(first - 1)]);
        for (int i = first; i < end; ++i) {
            take(out.measure_[static_cast<size_t>(i)]);
            out.characterInfo[static_cast<size_t>(i)].lineNumber = lineNumber;
        }
        // The gap rides in `baseline` until Place() sets the real baselines.
        line.baseline = gap;
    }

    // ---- pass 3: positions and quads ----

    void Place() {
        auto& lines = out.lineInfo;
        if (lines.empty()) return;
        const float extra = style.lineSpacing * style.fontSize;

        // Baseline offsets from the top of the first line.
        float height = lines[0].ascender;
        float previousGap = lines[0].baseline;
        lines[0].baseline = -lines[0].ascender;
        for (size_t k = 1; k < lines.size(); ++k) {
            const float gap = lines[k].baseline;
            const float advance =
                lines[k - 1].descender + lines[k].ascender + std::max(previousGap, gap) + extra;
            lines[k].baseline = lines[k - 1].baseline - advance;
            height += advance;
            previousGap = gap;
        }
        height += lines.back().descender;
        out.preferredHeight = height;

        for (int m = 0; m < meshCount; ++m) {
            MeshInfo& mesh = out.meshInfo[static_cast<size_t>(m)];
            mesh.vertices.resize(4 * static_cast<size_t>(mesh.QuadCount()));
            mesh.colors32.resize(mesh.vertices.size());
        }

        float top = rect.y + rect.h;
        if (style.vertical == VerticalAlignment::Middle)
            top = rect.y + rect.h * 0.5f + height * 0.5f;
        else if (style.vertical == VerticalAlignment::Bottom)
            top = rect.y + height;

        for (LineInfo& line : lines) {
            line.baseline += top;
            line.x = rect.x;
            if (style.horizontal == HorizontalAlignment::Center)
                line.x += (rect.w - line.width) * 0.5f;
            else if (style.horizontal == HorizontalAlignment::Right)
                line.x += rect.w - line.width;
            PlaceLine(line);
        }
    }

    void PlaceLine(const LineInfo& line) {
        const int first = line.firstCharacterIndex;
        const int end = first + line.characterCount;
        int lastInk = first - 1;
        for (int i = first; i < end; ++i) {
            CharacterInfo& ch = out.characterInfo[static_cast<size_t>(i)];
            const Vec2 origin{line.x + ch.origin.x, line.baseline};
            ch.origin = origin;
            ch.xAdvance += line.x;
            if (!out.measure_[static_cast<size_t>(i)].white) lastInk = i;
            if (!ch.isVisible) continue;
            const GlyphMetrics& g = out.measure_[static_cast<size_t>(i)].glyph;
            // Corners go through locals: reading them back from `ch` right after writing
            // them field by field stalls the store buffer.
            const float y = line.baseline + ch.verticalOffset;
            const float left = origin.x + g.min.x, right = origin.x + g.max.x;
            const float bottom = y + g.min.y, top = y + g.max.y;
            ch.bottomLeft = {left, bottom, 0};
            ch.topRight = {right, top, 0};
            MeshInfo& mesh = out.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)];
            Vec3* v = mesh.vertices.data() + ch.vertexIndex;
            v[0] = {left, bottom, 0};
            v[1] = {left, top, 0};
            v[2] = {right, top, 0};
            v[3] = {right, bottom, 0};
            Color32* c = mesh.colors32.data() + ch.vertexIndex;
            c[0] = c[1] = c[2] = c[3] = ch.color;
        }
        AddUnderlines(first, lastInk, static_cast<int>(&line - out.lineInfo.data()));
    }

    // One quad per run of underlined characters of equal colour, size and offset, up to the
    // line's last inked character (a space the line broke at is not underlined).
    void AddUnderlines(int first, int last, int lineNumber) {
        const CharacterInfo* run = nullptr;
        float runEnd = 0;
        auto flush = [&] {
            if (run == nullptr) return;
            const float size = run->pointSize;
            const float top =
                run->origin.y + run->verticalOffset + metrics.UnderlineOffset(*style.font, size);
            const float bottom = top - metrics.UnderlineThickness(*style.font, size);
            UnderlineInfo& u = out.underlines.emplace_back();
            u.vertices[0] = {run->origin.x, bottom, 0};
            u.vertices[1] = {run->origin.x, top, 0};
            u.vertices[2] = {runEnd, top, 0};
            u.vertices[3] = {runEnd, bottom, 0};
            u.color = run->color;
            u.lineNumber = lineNumber;
            run = nullptr;
        };
        for (int i = first; i <= last; ++i) {
            const CharacterInfo& ch = out.characterInfo[static_cast<size_t>(i)];
            if (!ch.underline) {
                flush();
                continue;
            }
            if (run != nullptr && (run->color != ch.color || run->pointSize != ch.pointSize ||
                                   run->verticalOffset != ch.verticalOffset))
                flush();
            if (run == nullptr) run = &ch;
            runEnd = ch.xAdvance;
        }
        flush();
    }
};

void LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect,
                    const FontMetrics& metrics, TextInfo& out) {
    RichTextLayouter(style, rect, metrics, out).Run(text);
}

void LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect,
                    TextInfo& out) {
    const FontMetrics* metrics = FontMetrics::Current();
    if (metrics == nullptr) {
        out.Clear();
        if (out.meshInfo.empty()) out.meshInfo.emplace_back();
        out.meshInfo.resize(1);
        out.meshInfo[0].font = style.font;
        Log::Error("Text layout without font metrics: no backend installed them");
        return;
    }
    LayoutRichText(text, style, rect, *metrics, out);
}

TextInfo LayoutRichText(std::string_view text, const TextStyle& style, const Rect& rect) {
    TextInfo info;
    LayoutRichText(text, style, rect, info);
    return info;
}

}  // namespace numerate::platform
