// Draw lists kept past their scene (snapshots), compared between two runs of the scene, and
// compared with a captured frame: where the draw list has only rectangles the frame shows
// their colours (the background included), and every visible text has ink on screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/math.h"

namespace numerate::testing {

struct ItemShot {
    platform::DrawItem::Kind kind = platform::DrawItem::Kind::Rect;
    std::string path;  // object path from the root, "Canvas/Views/Game/Question"
    platform::Rect rect;
    platform::Color color;
    float cornerRadius = 0;
    float ringThickness = 0;
    platform::FillMethod fill = platform::FillMethod::None;
    float fillAmount = 1;
    // Text items.
    std::string text;
    platform::Rect ink;    // bounds of the glyph quads on the canvas (w = 0: no quads)
    float inkAlpha = 0;    // the strongest vertex alpha times the groups' alpha
    std::u32string shown;  // the characters laid out with a quad (tags are not among them)
};
using DrawShot = std::vector<ItemShot>;

DrawShot Snapshot(const platform::DrawList& list);
std::string PathOf(const platform::GameObject* object);

// Empty when the two draw lists agree item by item; else the first difference.
std::string CompareShots(const DrawShot& expected, const DrawShot& actual);

// A captured frame: RGBA rows, top row first, the whole canvas scaled to its width.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    platform::Color32 At(int x, int y) const;
    // Pixels of a canvas rectangle.
    template <class Fn>
    void ForEachPixel(platform::Rect r, Fn fn) const;
    float Scale() const { return static_cast<float>(width) / 1080.0f; }
};

// Differences between the frame and the draw list, described (empty when they agree):
// every sampled point that only rectangles cover shows their blended colour, and every text
// of at least half opacity has ink (pixels unlike what lies under it) inside its glyph
// bounds. `checkedTexts` receives the paths of the texts that were checked for ink.
std::string CompareFrame(const DrawShot& list, const Frame& frame,
                         std::vector<std::string>* checkedTexts);

// Pixels of a canvas rectangle whose colour differs from `c` by more than `tolerance` in a channel.
int PixelsUnlike(const Frame& frame, platform::Rect r, platform::Color c, int tolerance = 24);
// Pixels of a canvas rectangle that differ between two frames.
int PixelsChanged(const Frame& a, const Frame& b, platform::Rect r, int tolerance = 24);

template <class Fn>
void Frame::ForEachPixel(platform::Rect r, Fn fn) const {
    const float k = Scale();
    const int x0 = std::max(0, static_cast<int>(r.x * k));
    const int x1 = std::min(width, static_cast<int>((r.x + r.w) * k));
    const int y0 = std::max(0, static_cast<int>((1920 - r.y - r.h) * k));
    const int y1 = std::min(height, static_cast<int>((1920 - r.y) * k));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) fn(x, y);
}

}  // namespace numerate::testing
