// Drawing straight into a 32-bit pixel buffer (the window's own surface on the software
// path) with plain loops: opaque and translucent fills, one-colour glyph masks copied upright
// or mapped through any parallelogram with bilinear sampling, and rounded rectangles and rings
// with anti-aliased edges. Every call clips to a rectangle of whole pixels. Blending is
// "source over" with 8-bit arithmetic, as SDL's software renderer blends.
#pragma once

#include <cstdint>

namespace numerate::platform::sdl {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// x0, y0 included; x1, y1 excluded.
struct PixelClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    // Every channel is one byte of the 32-bit pixel: the shifts are 0, 8, 16 or 24.
    int rShift = 16, gShift = 8, bShift = 0;
    uint32_t aMask = 0xFF000000u;  // 0: no alpha channel
    PixelClip Whole() const { return {0, 0, width, height}; }
};

// A coverage mask (0 none ... 255 full), rows top first.
struct Mask {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;
};

// Pixels of [x0, x1) x [y0, y1) in `colour`: written when opaque, blended otherwise.
void FillRect(PixelBuffer& px, PixelClip clip, int x0, int y0, int x1, int y1, Rgba colour);
// The mask with its top-left pixel at (x, y), each pixel blended with colour at the mask's
// coverage times the colour's alpha.
void BlendMask(PixelBuffer& px, PixelClip clip, int x, int y, const Mask& mask, Rgba colour);
// The mask stretched over the parallelogram whose corners are `quad` (bottom-left, top-left,
// top-right, bottom-right, pixel coordinates, y down; the fourth follows from the others),
// sampled bilinearly; the corners' colours are interpolated across it.
void BlendMaskQuad(PixelBuffer& px, PixelClip clip, const float quad[4][2], const Mask& mask,
                   const Rgba colours[4]);
// The same, with `eachPixel` every pixel's sample worked out on its own as for a tilted quad,
// never by the upright quad's columns (which must give the same pixels; for tests).
void BlendMaskQuadAs(PixelBuffer& px, PixelClip clip, const float quad[4][2], const Mask& mask,
                     const Rgba colours[4], bool eachPixel);
// A rectangle of corner radius `radius` (pixels) with edges anti-aliased by their pixel
// coverage; with ring > 0 only a band of that width inside its edge.
void FillRoundedRect(PixelBuffer& px, PixelClip clip, float x, float y, float w, float h,
                     float radius, float ring, Rgba colour);

// A straight stroke from (ax, ay) to (bx, by) of width 2 x `half` with round ends, its edge
// anti-aliased by the pixel's distance to the segment.
void FillCapsule(PixelBuffer& px, PixelClip clip, float ax, float ay, float bx, float by,
                 float half, Rgba colour);

}  // namespace numerate::platform::sdl
