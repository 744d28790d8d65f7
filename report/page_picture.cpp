/*
 * Rasterises one page of a document into an RGBA buffer. DrawPagePicture sizes the buffer and
 * fills it with white, then paints the page's items in list order, so later ones cover earlier
 * ones. Shapes become distance functions in points, which Canvas::Fill turns into coverage for
 * each pixel; texts are measured and placed in pixels with FreeType bitmaps. Both paths end in
 * Canvas::Blend, which clips to the page and mixes the colour in.
 */
#include "report/page_picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/utf8.h"

namespace numerate::report {

namespace {

// The pixels belong to the caller: `rgba` must already hold w * h * 4 bytes when Blend runs.
// `scale` is pixels per point.
struct Canvas {
    int w = 0, h = 0;
    float scale = 1;
    std::vector<uint8_t>* rgba = nullptr;

    // Mixes c over the pixel with weight a. Coordinates off the page are dropped, so callers need
    // not clip. The alpha byte is left alone and keeps the 255 of the white fill.
    void Blend(int x, int y, const Rgb& c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        a = std::min(a, 1.0f);
        uint8_t* p = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
        // The cast truncates, so 0.5 is added to round: black at a = 0.5 over white gives 255 -
        // 127.5 + 0.5 = 128.
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a + 0.5f);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a + 0.5f);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a + 0.5f);
    }
    // Fills by a signed distance (in points, negative inside) over a box in points.
    template <typename Distance>
    void Fill(float x0, float y0, float x1, float y1, const Rgb& c, Distance d) {
        // One pixel more on each side leaves room for the soft edge, which reaches half a pixel
        // past the shape. Clamping to the canvas keeps the loops short for shapes partly off the
        // page.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 * scale)) - 1);
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 * scale)) - 1);
        const int px1 = std::min(w - 1, static_cast<int>(std::ceil(x1 * scale)) + 1);
        const int py1 = std::min(h - 1, static_cast<int>(std::ceil(y1 * scale)) + 1);
        for (int py = py0; py <= py1; ++py)
            for (int px = px0; px <= px1; ++px) {
                // The distance is taken at the pixel's centre, in points, and then scaled to
                // pixels so that the edge is one pixel wide at any scale.
                const float dist = d((static_cast<float>(px) + 0.5f) / scale,
                                     (static_cast<float>(py) + 0.5f) / scale) *
                                   scale;
                // An edge through the pixel's centre covers half of it; half a pixel further in
                // covers it whole, half a pixel out not at all.
                Blend(px, py, c, std::clamp(0.5f - dist, 0.0f, 1.0f));
            }
    }
};

// Signed distance to a box with centre cx, cy, half sizes hw, hh and corner radius r, which must
// not exceed either half size. With hw 10, hh 5, r 2, a point 12 right of the centre has qx 4 and
// qy -3, so it lies 4 + 0 - 2 = 2 outside; the centre itself gives -3 - 2 = -5.
float RoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(px - cx) - (hw - r), qy = std::fabs(py - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to the segment from a to b, never negative. t is the nearest place along it, held to
// 0..1, which makes the ends round; a segment of no length counts as its point.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t =
        len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

using Points = std::vector<std::pair<float, float>>;

// A polyline of round caps and joins, each pixel covered once.
void Stroke(Canvas& c, const Points& pts, float width, const Rgb& color) {
    if (pts.empty()) return;
    float x0 = pts[0].first, y0 = pts[0].second, x1 = x0, y1 = y0;
    for (const auto& [x, y] : pts) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    const float half = width / 2;
    // The nearest segment decides, inside a single Fill: one Fill per segment would blend the
    // joins twice. The box grows by half the width because the points are the line's middle.
    c.Fill(x0 - half, y0 - half, x1 + half, y1 + half, color, [&](float px, float py) {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            best = std::min(best, Segment(px, py, pts[i].first, pts[i].second, pts[i + 1].first,
                                          pts[i + 1].second));
        if (pts.size() == 1) best = std::hypot(px - pts[0].first, py - pts[0].second);
        return best - half;
    });
}

// All measures are shares of the mark's size, the line being at least half a point wide: size 8
// gives 1.12 points. The proportions match DrawMark in pdf_writer.cpp and must change together
// with it.
void DrawMark(Canvas& c, const Mark& m) {
    const float s = m.size, x = m.x, y = m.y;
    const float line = std::max(0.5f, s * 0.14f);
    switch (m.state) {
        case history::FactState::New:
            return;
        case history::FactState::Learning: {
            const float r = s * 0.42f;
            c.Fill(x - r - line, y - r - line, x + r + line, y + r + line, m.color,
                   [&](float px, float py) {
                       const float d = std::hypot(px - x, py - y);
                       const float ring = std::fabs(d - r) - line / 2;
                       // max cuts the disc with the half plane left of x; the min below joins that
                       // half with the ring, so both are painted in one pass.
                       const float half = std::max(d - r, px - x);  // the left half
                       return std::min(ring, half);
                   });
            return;
        }
        // y grows downwards, so the head's tip at y + 0.42 s is the lowest point.
        case history::FactState::Slipping:
            Stroke(c, {{x, y - s * 0.45f}, {x, y + s * 0.40f}}, line, m.color);
            Stroke(c,
                   {{x - s * 0.32f, y + s * 0.08f},
                    {x, y + s * 0.42f},
                    {x + s * 0.32f, y + s * 0.08f}},
                   line, m.color);
            return;
        case history::FactState::Fluent:
            Stroke(c,
                   {{x - s * 0.40f, y + s * 0.02f},
                    {x - s * 0.12f, y + s * 0.32f},
                    {x + s * 0.42f, y - s * 0.32f}},
                   line, m.color);
            return;
    }
}

// Owns the FreeType library and the opened faces, kept in the order in which For searches them. It
// is not copyable, as two destructors would release the same handles.
class Faces {
public:
    explicit Faces(i18n::FontRole primary) {
        // Without FreeType there are no faces: DrawText then draws nothing, while the shapes still
        // appear.
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        for (i18n::FontRole role : i18n::FontRolesFrom(primary)) {
            const i18n::FontFile file = i18n::ResolveFont(role);
            FT_Face face = nullptr;
            if (!file.path.empty() &&
                FT_New_Face(library_, file.path.c_str(), file.faceIndex, &face) == 0)
                faces_.push_back(face);
        }
    }
    ~Faces() {
        // The faces go first, because FT_Done_FreeType also destroys those still open.
        for (FT_Face f : faces_) FT_Done_Face(f);
        if (library_) FT_Done_FreeType(library_);
    }
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    bool empty() const { return faces_.empty(); }
    // Glyph index 0 means the face lacks the character. When all lack it, the first face draws its
    // missing-glyph sign, so there must be at least one face: DrawText checks empty() first.
    FT_Face For(char32_t c) const {
        for (FT_Face f : faces_)
            if (FT_Get_Char_Index(f, c) != 0) return f;
        return faces_.front();
    }

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

std::vector<char32_t> Characters(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const platform::Utf8Sequence s = platform::DecodeUtf8(text, i);
        out.push_back(s.valid ? s.code : U'\uFFFD');
        i += s.length;
    }
    return out;
}

// The advance of the text at `pixels` high, in pixels.
float Advance(const Faces& faces, const std::vector<char32_t>& chars, float pixels) {
    float w = 0;
    for (char32_t c : chars) {
        FT_Face f = faces.For(c);
        // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels
        // become 800.
        FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(pixels * 64), 72, 72);
        if (FT_Load_Char(f, c, FT_LOAD_DEFAULT) == 0)
            w += static_cast<float>(f->glyph->advance.x) / 64;
    }
    return w;
}

void DrawText(Canvas& c, const Faces& faces, const Text& t) {
    if (faces.empty() || t.text.empty()) return;
    const std::vector<char32_t> chars = Characters(t.text);
    float pixels = t.size * c.scale;
    float width = Advance(faces, chars, pixels);
    // The limit is in points, the width in pixels. A limit of 100 points at scale 2 is 200 pixels,
    // so a text 250 wide shrinks to 0.8 of its size. It is measured again because hinted advances
    // do not shrink in exact proportion, and the alignment needs the true width.
    if (t.maxWidth > 0 && width > t.maxWidth * c.scale) {
        pixels *= t.maxWidth * c.scale / width;
        width = Advance(faces, chars, pixels);
    }
    float x = t.x * c.scale;
    if (t.align == Align::Centre) x -= width / 2;
    if (t.align == Align::Right) x -= width;
    const int baseline = static_cast<int>(std::lround(t.y * c.scale));
    for (char32_t ch : chars) {
        FT_Face f = faces.For(ch);
        FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(pixels * 64), 72, 72);
        if (FT_Load_Char(f, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap& b = g->bitmap;
        // x keeps its fraction and is rounded only here, so rounding errors do not add up along
        // the text. bitmap_top counts upwards from the baseline, hence the subtraction below.
        const int left = static_cast<int>(std::lround(x)) + g->bitmap_left;
        const int top = baseline - g->bitmap_top;
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
            for (unsigned row = 0; row < b.rows; ++row)
                for (unsigned col = 0; col < b.width; ++col) {
                    // Rows are b.pitch bytes apart, which can be more than the width.
                    const uint8_t a = b.buffer[static_cast<ptrdiff_t>(row) * b.pitch + col];
                    if (a)
                        c.Blend(left + static_cast<int>(col), top + static_cast<int>(row), t.color,
                                a / 255.0f);
                }
        x += static_cast<float>(g->advance.x) / 64;
    }
}

}  // namespace

// `index` counts from 0, the message from 1. On a bad index the width, height and buffer stay
// untouched.
bool DrawPagePicture(const Document& doc, size_t index, float pixelsPerPoint, int* width,
                     int* height, std::vector<uint8_t>* rgba, std::string* error) {
    if (index >= doc.pages.size()) {
        *error = "no page " + std::to_string(index + 1);
        return false;
    }
    Canvas c;
    // Rounded to whole pixels: A4 at 2 pixels per point is 1191 by 1684.
    c.w = static_cast<int>(std::lround(doc.width * pixelsPerPoint));
    c.h = static_cast<int>(std::lround(doc.height * pixelsPerPoint));
    c.scale = pixelsPerPoint;
    rgba->assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4, 255);
    c.rgba = rgba;
    Faces faces(doc.font);
    for (const Item& item : doc.pages[index].items) {
        if (const Box* b = std::get_if<Box>(&item)) {
            const float cx = b->x + b->w / 2, cy = b->y + b->h / 2;
            // RoundedBox needs a radius within both half sizes: a box of 20 by 6 with radius 5
            // gets 3.
            const float r = std::min({b->radius, b->w / 2, b->h / 2});
            if (b->filled)
                c.Fill(b->x, b->y, b->x + b->w, b->y + b->h, b->fill, [&](float px, float py) {
                    return RoundedBox(px, py, cx, cy, b->w / 2, b->h / 2, r);
                });
            if (b->outline > 0)
                c.Fill(b->x, b->y, b->x + b->w, b->y + b->h, b->stroke, [&](float px, float py) {
                    const float d = RoundedBox(px, py, cx, cy, b->w / 2, b->h / 2, r);
                    // The outline lies wholly inside the box: with a width of 2, the band runs
                    // from d = -2 to the edge at d = 0.
                    return std::fabs(d + b->outline / 2) - b->outline / 2;
                });
        } else if (const Text* t = std::get_if<Text>(&item)) {
            DrawText(c, faces, *t);
        } else if (const Line* l = std::get_if<Line>(&item)) {
            if (l->points.size() >= 2) Stroke(c, l->points, l->width, l->color);
        } else if (const Disc* d = std::get_if<Disc>(&item)) {
            c.Fill(
                d->x - d->radius, d->y - d->radius, d->x + d->radius, d->y + d->radius, d->color,
                [&](float px, float py) { return std::hypot(px - d->x, py - d->y) - d->radius; });
        } else if (const Mark* m = std::get_if<Mark>(&item)) {
            DrawMark(c, *m);
        }
    }
    *width = c.w;
    *height = c.h;
    return true;
}

}  // namespace numerate::report
