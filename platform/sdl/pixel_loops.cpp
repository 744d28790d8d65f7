// The pixel loops.
#include "platform/sdl/pixel_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

inline uint32_t Pack(const PixelBuffer& px, Rgba c) {
    return (uint32_t(c.r) << px.rShift) | (uint32_t(c.g) << px.gShift) |
           (uint32_t(c.b) << px.bShift) | px.aMask;
}

// dst = src * a + dst * (1 - a), a in 0 ... 255, each product truncated; the alpha channel
// (if any) likewise.
inline void Blend(const PixelBuffer& px, uint32_t& dst, uint32_t r, uint32_t g, uint32_t b,
                  uint32_t a) {
    if (a == 0) return;
    const uint32_t d = dst, k = 255 - a;
    const uint32_t dr = (d >> px.rShift) & 0xFF, dg = (d >> px.gShift) & 0xFF,
                   db = (d >> px.bShift) & 0xFF;
    uint32_t out = ((Div255(r * a) + Div255(dr * k)) << px.rShift) |
                   ((Div255(g * a) + Div255(dg * k)) << px.gShift) |
                   ((Div255(b * a) + Div255(db * k)) << px.bShift);
    if (px.aMask) {
        const int aShift = __builtin_ctz(px.aMask);
        const uint32_t da = (d >> aShift) & 0xFF;
        out |= (a + Div255(da * k)) << aShift;
    }
    dst = out;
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
    if (c.a == 255) {
        const uint32_t v = Pack(px, c);
        for (int y = y0; y < y1; ++y) std::fill(Row(px, y) + x0, Row(px, y) + x1, v);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(px, y);
        for (int x = x0; x < x1; ++x) Blend(px, row[x], c.r, c.g, c.b, c.a);
    }
}

void BlendMask(PixelBuffer& px, PixelClip clip, int x, int y, const Mask& mask, Rgba c) {
    clip = Meet(clip, px);
    const int x0 = std::max(x, clip.x0), y0 = std::max(y, clip.y0);
    const int x1 = std::min(x + mask.width, clip.x1), y1 = std::min(y + mask.height, clip.y1);
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    const uint32_t solid = Pack(px, c);
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const uint8_t* m = mask.data + static_cast<std::ptrdiff_t>(yy - y) * mask.width - x;
        for (int xx = x0; xx < x1; ++xx) {
            const uint32_t cover = m[xx];
            if (cover == 0) continue;
            const uint32_t a = c.a == 255 ? cover : Div255(cover * c.a);
            if (a == 255)
                row[xx] = solid;
            else
                Blend(px, row[xx], c.r, c.g, c.b, a);
        }
    }
}

void BlendMaskQuad(PixelBuffer& px, PixelClip clip, const float q[4][2], const Mask& mask,
                   const Rgba colours[4]) {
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
    const int mw = mask.width, mh = mask.height;
    // Mask coordinates (texel centres at whole numbers) step linearly along a row.
    const float dsx = vy / det * mw, dsy = -uy / det * mh;
    auto texel = [&](int tx, int ty) -> float {
        return tx < 0 || ty < 0 || tx >= mw || ty >= mh
                   ? 0.0f
                   : mask.data[static_cast<std::ptrdiff_t>(ty) * mw + tx];
    };
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(px, y);
        const float dx = x0 + 0.5f - ox, dy = y + 0.5f - oy;
        float u = (dx * vy - dy * vx) / det, v = (ux * dy - uy * dx) / det;
        float sx = u * mw - 0.5f, sy = v * mh - 0.5f;
        for (int x = x0; x < x1; ++x, sx += dsx, sy += dsy) {
            if (sx <= -1 || sy <= -1 || sx >= mw || sy >= mh) continue;
            const int tx = static_cast<int>(std::floor(sx)), ty = static_cast<int>(std::floor(sy));
            const float fx = sx - tx, fy = sy - ty;
            const float top = texel(tx, ty) + (texel(tx + 1, ty) - texel(tx, ty)) * fx;
            const float bottom =
                texel(tx, ty + 1) + (texel(tx + 1, ty + 1) - texel(tx, ty + 1)) * fx;
            const float cover = top + (bottom - top) * fy;  // 0 ... 255
            if (cover < 0.5f) continue;
            Rgba c = colours[0];
            if (!oneColour) {
                const float cu = (sx + 0.5f) / mw, cv = (sy + 0.5f) / mh;
                auto mix = [&](uint8_t bl, uint8_t tl, uint8_t tr, uint8_t br) {
                    const float t = tl + (tr - tl) * cu, b = bl + (br - bl) * cu;
                    return static_cast<uint8_t>(std::clamp(t + (b - t) * cv, 0.0f, 255.0f) + 0.5f);
                };
                c = {mix(colours[0].r, colours[1].r, colours[2].r, colours[3].r),
                     mix(colours[0].g, colours[1].g, colours[2].g, colours[3].g),
                     mix(colours[0].b, colours[1].b, colours[2].b, colours[3].b),
                     mix(colours[0].a, colours[1].a, colours[2].a, colours[3].a)};
            }
            const uint32_t a = Div255(static_cast<uint32_t>(cover + 0.5f) * c.a);
            Blend(px, row[x], c.r, c.g, c.b, a);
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
    // Columns of every row that lie wholly inside horizontally (between the corners).
    const int fullL = static_cast<int>(std::ceil(x + std::max(r, 1.0f))),
              fullR = static_cast<int>(std::floor(x + w - std::max(r, 1.0f)));
    // Inside the hole of a ring: columns and rows wholly within the inner box's straight part.
    const int holeL = static_cast<int>(std::ceil(x + ring + std::max(ir, 1.0f)));
    const int holeR = static_cast<int>(std::floor(x + w - ring - std::max(ir, 1.0f)));
    const uint32_t solid = Pack(px, c);
    auto put = [&](uint32_t& dst, float cover) {
        const uint32_t a = static_cast<uint32_t>(cover * c.a + 0.5f);
        if (a >= 255)
            dst = solid;
        else
            Blend(px, dst, c.r, c.g, c.b, a);
    };
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const float py = yy + 0.5f - cy;
        const bool edgeRow = yy + 0.5f < y + 1 || yy + 0.5f > y + h - 1;
        const bool holeRow = hollow && yy + 0.5f >= y + ring + 1 && yy + 0.5f <= y + h - ring - 1;
        for (int xx = x0; xx < x1; ++xx) {
            if (holeRow && xx >= holeL && xx < holeR) {
                xx = holeR - 1;  // nothing to draw across the hole
                continue;
            }
            if (!edgeRow && !hollow && xx >= fullL && xx < fullR) {
                const int end = std::min(fullR, x1);
                if (c.a == 255)
                    std::fill(row + xx, row + end, solid);
                else
                    for (int k = xx; k < end; ++k) Blend(px, row[k], c.r, c.g, c.b, c.a);
                xx = end - 1;
                continue;
            }
            const float pxc = xx + 0.5f - cx;
            float cover = Cover(RoundBoxDistance(pxc, py, hx, hy, r));
            if (hollow && cover > 0)
                cover = std::max(0.0f, cover - Cover(RoundBoxDistance(pxc, py, ihx, ihy, ir)));
            if (cover > 0) put(row[xx], cover);
        }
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
    const uint32_t solid = Pack(px, c);
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* row = Row(px, yy);
        const float py = yy + 0.5f - ay;
        for (int xx = x0; xx < x1; ++xx) {
            const float pxc = xx + 0.5f - ax;
            const float t =
                length2 > 0 ? std::clamp((pxc * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
            const float ex = pxc - t * dx, ey = py - t * dy;
            const float cover = Cover(std::sqrt(ex * ex + ey * ey) - half);
            if (cover <= 0) continue;
            const uint32_t a = static_cast<uint32_t>(cover * c.a + 0.5f);
            if (a >= 255)
                row[xx] = solid;
            else
                Blend(px, row[xx], c.r, c.g, c.b, a);
        }
    }
}

}  // namespace numerate::platform::sdl
