// The pixel loops.
#include "platform/sdl/pixel_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define NUMERATE_PIXEL_SSE2 1
#endif

namespace numerate::platform::sdl {
namespace {

// x / 255, truncated as SDL's blending truncates (so the two agree to a unit).
inline uint32_t Div255(uint32_t x) {
    return x / 255;
}

inline PixelClip Meet(PixelClip clip, const PixelBuffer& px) {
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, px.width);
    clip.y1 = std::min(clip.y1, px.height);
    return clip;
}

// Blending is dst = src * a + dst * (1 - a), a in 0 ... 255, each product truncated, the
// alpha channel (if any) likewise, worked on a whole pixel word at once: two channels a
// multiply, each in 16 bits of the word (a product of two bytes fits). Exact: x / 255 ==
// (x + 1 + (x >> 8)) >> 8 for every product of two bytes.
inline uint32_t Div255Pairs(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
// Each byte of `pixel` times f / 255, truncated.
inline uint32_t Scale(uint32_t pixel, uint32_t f) {
    return Div255Pairs((pixel & 0x00FF00FFu) * f) |
           (Div255Pairs(((pixel >> 8) & 0x00FF00FFu) * f) << 8);
}

// One colour blended onto pixels: its own share of every channel worked out once.
struct Blender {
    uint32_t solid = 0;  // the colour, opaque, in the buffer's layout
    uint32_t keep = 0;   // the bits of the channels a pixel has

    Blender(const PixelBuffer& px, Rgba c)
        : solid((uint32_t(c.r) << px.rShift) | (uint32_t(c.g) << px.gShift) |
                (uint32_t(c.b) << px.bShift) | px.aMask),
          keep((0xFFu << px.rShift) | (0xFFu << px.gShift) | (0xFFu << px.bShift) | px.aMask) {}

    // dst blended with the colour at alpha a (1 ... 254).
    uint32_t Over(uint32_t dst, uint32_t a) const {
        return Scale(solid, a) + (Scale(dst, 255 - a) & keep);
    }
};

#ifdef NUMERATE_PIXEL_SSE2
// The same arithmetic on 16-bit lanes, one channel a lane: x / 255 truncated, exact for every
// product of two bytes (x + 1 + (x >> 8) stays below 65536).
inline __m128i Div255Lanes(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// Two pixels (eight channels in 16-bit lanes) blended: solid * a + dst * (255 - a), each
// product / 255 truncated, the destination's missing channels dropped, as Blender::Over does.
inline __m128i OverLanes(__m128i dst, __m128i solidA, __m128i notA, __m128i keep) {
    return _mm_add_epi16(solidA, _mm_and_si128(Div255Lanes(_mm_mullo_epi16(dst, notA)), keep));
}
#endif

// n pixels from p blended with the colour at one alpha (1 ... 254).
void BlendSpan(const Blender& with, uint32_t* p, int n, uint32_t alpha) {
    const uint32_t add = Scale(with.solid, alpha), k = 255u - alpha, keep = with.keep;
    int i = 0;
#ifdef NUMERATE_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i addLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(add)), zero);
    const __m128i keepLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(keep)), zero);
    const __m128i notA = _mm_set1_epi16(static_cast<short>(k));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = OverLanes(_mm_unpacklo_epi8(d, zero), addLanes, notA, keepLanes);
        const __m128i hi = OverLanes(_mm_unpackhi_epi8(d, zero), addLanes, notA, keepLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) p[i] = add + (Scale(p[i], k) & keep);
}

// One pixel blended with the colour at alpha a (0 ... 255).
inline void Put(const Blender& with, uint32_t& dst, uint32_t a) {
    if (a == 0) return;
    dst = a >= 255 ? with.solid : with.Over(dst, a);
}

inline uint32_t* Row(PixelBuffer& px, int y) {
    return px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch;
}

}  // namespace

void FillRect(PixelBuffer& px, PixelClip clip, int x0, int y0, int x1, int y1, Rgba c) {
    clip = Meet(clip, px);
    x0 = std::max(x0, clip.x0);
    y0 = std::max(y0, clip.y0);
    x1 = std::min(x1, clip.x1);
    y1 = std::min(y1, clip.y1);
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    const Blender with(px, c);
    for (int y = y0; y < y1; ++y) {
        if (c.a == 255)
            std::fill(Row(px, y) + x0, Row(px, y) + x1, with.solid);
        else
            BlendSpan(with, Row(px, y) + x0, x1 - x0, c.a);
    }
}

void BlendMask(PixelBuffer& px, PixelClip clip, int x, int y, const Mask& mask, Rgba c) {
    clip = Meet(clip, px);
    const int x0 = std::max(x, clip.x0), y0 = std::max(y, clip.y0);
    const int x1 = std::min(x + mask.width, clip.x1), y1 = std::min(y + mask.height, clip.y1);
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    const Blender with(px, c);
#ifdef NUMERATE_PIXEL_SSE2
    // Four pixels at a time, with the arithmetic of Put: coverage times the colour's alpha,
    // the colour's share and the destination's, pixels of no coverage left as they are.
    const __m128i zero = _mm_setzero_si128();
    const __m128i solid = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(with.solid)), zero);
    const __m128i keep = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(with.keep)), zero);
    const __m128i alpha = _mm_set1_epi16(c.a);
    const __m128i full = _mm_set1_epi16(255);
#endif
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const uint8_t* m = mask.data + static_cast<std::ptrdiff_t>(yy - y) * mask.width - x;
        int xx = x0;
#ifdef NUMERATE_PIXEL_SSE2
        for (; xx + 4 <= x1; xx += 4) {
            uint32_t covers;
            std::memcpy(&covers, m + xx, 4);
            if (covers == 0) continue;
            uint32_t* at = row + xx;
            if (covers == 0xFFFFFFFFu && c.a == 255) {  // inside a stroke: the colour itself
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                                 _mm_set1_epi32(static_cast<int>(with.solid)));
                continue;
            }
            __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(covers)), zero);
            if (c.a != 255) a = Div255Lanes(_mm_mullo_epi16(a, alpha));
            // a0 a1 a2 a3 in the low four lanes: each spread over its pixel's four channels.
            const __m128i pairs = _mm_unpacklo_epi16(a, a);
            const __m128i a01 = _mm_unpacklo_epi32(pairs, pairs);
            const __m128i a23 = _mm_unpackhi_epi32(pairs, pairs);
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i lo =
                OverLanes(_mm_unpacklo_epi8(d, zero), Div255Lanes(_mm_mullo_epi16(solid, a01)),
                          _mm_sub_epi16(full, a01), keep);
            const __m128i hi =
                OverLanes(_mm_unpackhi_epi8(d, zero), Div255Lanes(_mm_mullo_epi16(solid, a23)),
                          _mm_sub_epi16(full, a23), keep);
            // Where the alpha came to nothing the pixel stays exactly as it was.
            const __m128i none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(a, zero), zero);
            const __m128i blended = _mm_packus_epi16(lo, hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                             _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended)));
        }
#endif
        for (; xx < x1; ++xx) {
            const uint32_t cover = m[xx];
            if (cover != 0) Put(with, row[xx], c.a == 255 ? cover : Div255(cover * c.a));
        }
    }
}

namespace {
// The texel and weight of one column of an upright quad (the same on every row).
struct QuadColumn {
    int x, tx;
    uint32_t fx;
    bool inside;  // tx and tx + 1 both on the mask
};
}  // namespace

void BlendMaskQuad(PixelBuffer& px, PixelClip clip, const float q[4][2], const Mask& mask,
                   const Rgba colours[4]) {
    BlendMaskQuadAs(px, clip, q, mask, colours, false);
}

void BlendMaskQuadAs(PixelBuffer& px, PixelClip clip, const float q[4][2], const Mask& mask,
                     const Rgba colours[4], bool eachPixel) {
    clip = Meet(clip, px);
    if (clip.Empty() || mask.width <= 0 || mask.height <= 0) return;
    // P = top-left + u * (top-right - top-left) + v * (bottom-left - top-left), u, v in 0 ... 1.
    const float ox = q[1][0], oy = q[1][1];
    const float ux = q[2][0] - ox, uy = q[2][1] - oy;
    const float vx = q[0][0] - ox, vy = q[0][1] - oy;
    const float det = ux * vy - uy * vx;
    if (std::abs(det) < 1e-6f) return;
    float minX = ox, maxX = ox, minY = oy, maxY = oy;
    for (float cx : {ox + ux, ox + vx, ox + ux + vx})
        minX = std::min(minX, cx), maxX = std::max(maxX, cx);
    for (float cy : {oy + uy, oy + vy, oy + uy + vy})
        minY = std::min(minY, cy), maxY = std::max(maxY, cy);
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;
    const bool oneColour = std::all_of(colours + 1, colours + 4, [&](const Rgba& k) {
        return k.r == colours[0].r && k.g == colours[0].g && k.b == colours[0].b &&
               k.a == colours[0].a;
    });
    const Blender with(px, colours[0]);
    const int mw = mask.width, mh = mask.height;
    const uint8_t* data = mask.data;
    // Mask coordinates (texel centres at whole numbers) step linearly along a row.
    const float dsx = vy / det * mw, dsy = -uy / det * mh;
    auto texel = [&](int tx, int ty) -> uint32_t {
        return tx < 0 || ty < 0 || tx >= mw || ty >= mh
                   ? 0u
                   : data[static_cast<std::ptrdiff_t>(ty) * mw + tx];
    };
    // The columns whose sample can fall on the mask (-1 < s < size on both axes), found from a
    // row's line; the test per pixel below stays exact at their ends.
    auto limit = [&](float s0, float ds, float size, int& from, int& to) {
        if (std::abs(ds) < 1e-9f) {
            if (s0 <= -1 || s0 >= size) to = from;
            return;
        }
        float t0 = (-1 - s0) / ds, t1 = (size - s0) / ds;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > static_cast<float>(x1 - x0)) t0 = static_cast<float>(x1 - x0);
        if (t1 < 0) t1 = 0;
        from = std::max(from, x0 + static_cast<int>(std::floor(t0)));
        to = std::min(to, x0 + static_cast<int>(std::ceil(t1)) + 1);
    };
    if (!eachPixel && oneColour && vx == 0 && uy == 0) {
        // Upright (a glyph in a scale animation, drawn from another size): the samples along a
        // row are the same on every row, and a row has one sample height, so the columns'
        // texels and weights are worked out once. The same arithmetic as pixel by pixel below
        // (dy * vx and uy * dx are zeros), so the same pixels to the bit.
        thread_local std::vector<QuadColumn> columns;
        columns.clear();
        const float dx = x0 + 0.5f - ox, dy0 = y0 + 0.5f - oy;
        const float sx0 = (dx * vy - dy0 * vx) / det * mw - 0.5f;
        int from = x0, to = x1;
        limit(sx0, dsx, static_cast<float>(mw), from, to);
        float sx = sx0 + dsx * (from - x0);
        for (int x = from; x < to; ++x, sx += dsx) {
            if (sx <= -1 || sx >= mw) continue;
            const int tx = static_cast<int>(sx + 1) - 1;
            columns.push_back(
                {x, tx, static_cast<uint32_t>((sx - tx) * 256.0f + 0.5f), tx >= 0 && tx + 1 < mw});
        }
        const uint32_t alpha = colours[0].a;
        for (int y = y0; y < y1 && !columns.empty(); ++y) {
            const float dy = y + 0.5f - oy;
            const float sy = (ux * dy - uy * dx) / det * mh - 0.5f;
            if (sy <= -1 || sy >= mh) continue;
            uint32_t* row = Row(px, y);
            const int ty = static_cast<int>(sy + 1) - 1;
            const uint32_t fy = static_cast<uint32_t>((sy - ty) * 256.0f + 0.5f);
            const bool rowInside = ty >= 0 && ty + 1 < mh;
            const uint8_t* t0 = data + static_cast<std::ptrdiff_t>(ty) * mw;
            for (const QuadColumn& c : columns) {
                uint32_t t00, t10, t01, t11;
                if (rowInside && c.inside) {
                    const uint8_t* t = t0 + c.tx;
                    t00 = t[0], t10 = t[1], t01 = t[mw], t11 = t[mw + 1];
                } else {
                    t00 = texel(c.tx, ty), t10 = texel(c.tx + 1, ty);
                    t01 = texel(c.tx, ty + 1), t11 = texel(c.tx + 1, ty + 1);
                }
                const uint32_t top = t00 * (256 - c.fx) + t10 * c.fx,
                               bottom = t01 * (256 - c.fx) + t11 * c.fx;
                const uint32_t cover = (top * (256 - fy) + bottom * fy + 32768) >> 16;
                if (cover != 0) Put(with, row[c.x], Div255(cover * alpha));
            }
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(px, y);
        const float dx = x0 + 0.5f - ox, dy = y + 0.5f - oy;
        const float u = (dx * vy - dy * vx) / det, v = (ux * dy - uy * dx) / det;
        const float sx0 = u * mw - 0.5f, sy0 = v * mh - 0.5f;
        int from = x0, to = x1;
        limit(sx0, dsx, static_cast<float>(mw), from, to);
        limit(sy0, dsy, static_cast<float>(mh), from, to);
        float sx = sx0 + dsx * (from - x0), sy = sy0 + dsy * (from - x0);
        for (int x = from; x < to; ++x, sx += dsx, sy += dsy) {
            if (sx <= -1 || sy <= -1 || sx >= mw || sy >= mh) continue;
            // Above -1, truncation after a shift by one is the floor.
            const int tx = static_cast<int>(sx + 1) - 1, ty = static_cast<int>(sy + 1) - 1;
            // Bilinear weights in 1/256.
            const uint32_t fx = static_cast<uint32_t>((sx - tx) * 256.0f + 0.5f),
                           fy = static_cast<uint32_t>((sy - ty) * 256.0f + 0.5f);
            uint32_t t00, t10, t01, t11;
            if (tx >= 0 && ty >= 0 && tx + 1 < mw && ty + 1 < mh) {
                const uint8_t* t = data + static_cast<std::ptrdiff_t>(ty) * mw + tx;
                t00 = t[0], t10 = t[1], t01 = t[mw], t11 = t[mw + 1];
            } else {
                t00 = texel(tx, ty), t10 = texel(tx + 1, ty);
                t01 = texel(tx, ty + 1), t11 = texel(tx + 1, ty + 1);
            }
            const uint32_t top = t00 * (256 - fx) + t10 * fx, bottom = t01 * (256 - fx) + t11 * fx;
            const uint32_t cover = (top * (256 - fy) + bottom * fy + 32768) >> 16;  // 0 ... 255
            if (cover == 0) continue;
            if (oneColour) {
                Put(with, row[x], Div255(cover * colours[0].a));
                continue;
            }
            const float cu = (sx + 0.5f) / mw, cv = (sy + 0.5f) / mh;
            auto mix = [&](uint8_t bl, uint8_t tl, uint8_t tr, uint8_t br) {
                const float t = tl + (tr - tl) * cu, b = bl + (br - bl) * cu;
                return static_cast<uint8_t>(std::clamp(t + (b - t) * cv, 0.0f, 255.0f) + 0.5f);
            };
            const Rgba c = {mix(colours[0].r, colours[1].r, colours[2].r, colours[3].r),
                            mix(colours[0].g, colours[1].g, colours[2].g, colours[3].g),
                            mix(colours[0].b, colours[1].b, colours[2].b, colours[3].b),
                            mix(colours[0].a, colours[1].a, colours[2].a, colours[3].a)};
            Put(Blender(px, c), row[x], Div255(cover * c.a));
        }
    }
}

namespace {
// Signed distance from a point to a rounded box centred at the origin (negative inside).
inline float RoundBoxDistance(float x, float y, float hx, float hy, float r) {
    const float qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}
}  // namespace

// Row by row: the signed distance to a rounded box is convex along a row, so the pixels it
// covers wholly form one run, and only the fringe on either side of it is worked out pixel by
// pixel (walking in from each end until a whole pixel is met). A ring is the box less its
// inner box, whose wholly covered run (the hole) is found the same way inside the first run.
void FillRoundedRect(PixelBuffer& px, PixelClip clip, float x, float y, float w, float h,
                     float radius, float ring, Rgba c) {
    clip = Meet(clip, px);
    if (w <= 0 || h <= 0 || c.a == 0 || clip.Empty()) return;
    const float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    const bool hollow = ring > 0 && ring < std::min(hx, hy);
    const float ihx = hx - ring, ihy = hy - ring, ir = std::max(0.0f, r - ring);
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(x)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(x + w)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(y)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(y + h)));
    const Blender with(px, c);
    auto put = [&](uint32_t& dst, float cover) {
        Put(with, dst, static_cast<uint32_t>(cover * c.a + 0.5f));
    };
    auto solid = [&](uint32_t* row, int from, int to) {  // [from, to)
        if (to <= from) return;
        if (c.a == 255)
            std::fill(row + from, row + to, with.solid);
        else
            BlendSpan(with, row + from, to - from, c.a);
    };
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const float py = yy + 0.5f - cy;
        auto outer = [&](int xx) { return Cover(RoundBoxDistance(xx + 0.5f - cx, py, hx, hy, r)); };
        auto inner = [&](int xx) {
            return Cover(RoundBoxDistance(xx + 0.5f - cx, py, ihx, ihy, ir));
        };
        // The fringe from the left up to the first whole pixel, then from the right.
        int left = x0;
        for (; left < x1; ++left) {
            const float cover = outer(left);
            if (cover >= 1.0f) break;
            if (cover > 0) put(row[left], hollow ? std::max(0.0f, cover - inner(left)) : cover);
        }
        if (left == x1) continue;
        int right = x1 - 1;
        for (; right > left; --right) {
            const float cover = outer(right);
            if (cover >= 1.0f) break;
            if (cover > 0) put(row[right], hollow ? std::max(0.0f, cover - inner(right)) : cover);
        }
        // [left, right] is wholly inside the outer box.
        if (!hollow || std::abs(py) >= ihy + 0.5f) {
            solid(row, left, right + 1);
            continue;
        }
        // The band from the left up to the first pixel wholly in the hole, then from the
        // right; the hole between them is left as it is.
        int hole = right + 1, run = left;
        for (int xx = left; xx <= right; ++xx) {
            const float in = inner(xx);
            if (in <= 0) continue;
            solid(row, run, xx);
            run = xx + 1;
            if (in >= 1.0f) {
                hole = xx;
                break;
            }
            put(row[xx], 1.0f - in);
        }
        if (hole > right) {
            solid(row, run, right + 1);
            continue;
        }
        int end = right + 1, xx = right;
        for (; xx > hole; --xx) {
            const float in = inner(xx);
            if (in <= 0) continue;
            solid(row, xx + 1, end);
            end = xx;
            if (in >= 1.0f) break;
            put(row[xx], 1.0f - in);
        }
        if (xx == hole) solid(row, hole + 1, end);
    }
}

void FillCapsule(PixelBuffer& px, PixelClip clip, float ax, float ay, float bx, float by,
                 float half, Rgba c) {
    clip = Meet(clip, px);
    if (half <= 0 || c.a == 0 || clip.Empty()) return;
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min(ax, bx) - half)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max(ax, bx) + half)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min(ay, by) - half)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max(ay, by) + half)));
    const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const Blender with(px, c);
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const float py = yy + 0.5f - ay;
        for (int xx = x0; xx < x1; ++xx) {
            const float pxc = xx + 0.5f - ax;
            const float t =
                length2 > 0 ? std::clamp((pxc * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
            const float ex = pxc - t * dx, ey = py - t * dy;
            const float cover = Cover(std::sqrt(ex * ex + ey * ey) - half);
            if (cover > 0) Put(with, row[xx], static_cast<uint32_t>(cover * c.a + 0.5f));
        }
    }
}

}  // namespace numerate::platform::sdl
