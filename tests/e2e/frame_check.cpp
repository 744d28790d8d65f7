// Snapshots of draw lists and their comparison with captured frames.
#include "tests/e2e/frame_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/game_object.h"
#include "engine/label.h"
#include "platform/sdl/sdl_renderer.h"

namespace numerate::testing {

using platform::Color;
using platform::Color32;
using platform::DrawItem;
using platform::Rect;
using platform::Vec2;

namespace {

// In a frame 540 pixels wide, where one pixel covers two canvas units, this is a little over one
// pixel on either side of the edge.
constexpr float kEdge = 2.5f;        // canvas units around an edge where rounding decides a pixel
constexpr int kColourTolerance = 6;  // per channel, for blending and rounding

// A negative d shrinks the rectangle, which NearEdge uses for the inner side of its band.
Rect Grow(Rect r, float d) {
    return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
}
// Rectangles that don't meet give a size of zero and never a negative one: spans 0 to 10 and 20 to
// 30 leave a width of 0. Areas worked out from the result therefore stay meaningful.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
// True in a band of kEdge on both sides of the outline; for a left edge at x = 100 that is about
// 97.5 to 102.5.
bool NearEdge(Rect r, Vec2 p) {
    return Grow(r, kEdge).Contains(p) && !Grow(r, -kEdge).Contains(p);
}

// Signed distance from a rounded rectangle's outline, negative inside.
float RoundedDistance(Rect r, float radius, Vec2 p) {
    // Measures from the centre to an inner box that is smaller by the radius, then takes the
    // radius off. For a 100 x 40 rectangle with radius 10, the centre gives -10 - 10 = -20, its
    // distance to the long sides, and the square corner gives 14.1 - 10 = 4.1, outside the
    // rounding.
    const float hw = r.w / 2, hh = r.h / 2;
    // A radius above half the shorter side would turn the inner box inside out; clamped, it gives
    // a shape with fully round ends.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    const float qx = std::fabs(p.x - (r.x + hw)) - (hw - radius);
    const float qy = std::fabs(p.y - (r.y + hh)) - (hh - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}
bool Near(Rect a, Rect b) {
    return Near(a.x, b.x, 0.01f) && Near(a.y, b.y, 0.01f) && Near(a.w, b.w, 0.01f) &&
           Near(a.h, b.h, 0.01f);
}
// One step of an 8-bit channel is about 0.004, so even the smallest visible change of colour is
// told apart.
bool Near(Color a, Color b) {
    return Near(a.r, b.r, 1e-4f) && Near(a.g, b.g, 1e-4f) && Near(a.b, b.b, 1e-4f) &&
           Near(a.a, b.a, 1e-4f);
}

std::string Describe(Rect r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return s.str();
}
std::string Describe(Color32 c) {
    std::ostringstream s;
    // The casts make the channels print as numbers; 8-bit values would be streamed as characters.
    s << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return s.str();
}

// The answer for one point, built up while the list is walked. Once known is false it stays false,
// even if an opaque rectangle later covers the doubtful spot, and the colour then must not be
// used. It starts as opaque black, the background where nothing is painted.
struct Expectation {
    bool known = true;       // false: an edge, a corner, a partial fill or a ring decides the pixel
    bool underText = false;  // inside the ink bounds of a text
    Color colour{0, 0, 0, 1};
    // Points into the list that was passed in, so it is valid only as long as that list is.
    const ItemShot* top = nullptr;  // the last rectangle that painted the point
};

// What the draw list paints at a canvas point, from its rectangles alone; `skip` (a text) is
// not counted as text over the point.
Expectation ExpectedAt(const DrawShot& list, Vec2 p, const ItemShot* skip = nullptr) {
    // Replays the list in drawing order, because each rectangle blends over what came before it.
    // Every doubtful case gives up on the point instead of guessing, so the callers compare only
    // colours that the rectangles fully decide.
    Expectation e;
    std::vector<Rect> clips{{0, 0, 1080, 1920}};
    for (const ItemShot& it : list) {
        switch (it.kind) {
            case DrawItem::Kind::PushClip: {
                // Clips nest: a new one can only narrow the one in force, never reach outside it.
                Rect c = Intersect(clips.back(), it.rect);
                if (NearEdge(c, p)) e.known = false;
                clips.push_back(c);
                continue;
            }
            case DrawItem::Kind::PopClip:
                // The canvas itself stays at the bottom of the stack, so back() always has an
                // element even if the pops outnumber the pushes.
                if (clips.size() > 1) clips.pop_back();
                continue;
            default:
                break;
        }
        if (!clips.back().Contains(p)) continue;
        if (it.kind == DrawItem::Kind::Text) {
            // A text never changes the colour, since its glyph shapes aren't modelled; it only
            // marks the point. The margin of 3 units takes in the soft rim of the glyphs. The text
            // to skip is known by its address, so it must be an element of this same list.
            if (&it != skip && it.inkAlpha > 0.02f && it.ink.w > 0 && Grow(it.ink, 3).Contains(p))
                e.underText = true;
            continue;
        }
        // An alpha of 0.002 is about half a step of an 8-bit channel, too little to show. The
        // grown bounds rule out distant items before the costlier distance is worked out.
        if (it.color.a <= 0.002f || !Grow(it.rect, kEdge).Contains(p)) continue;
        if (it.kind == DrawItem::Kind::Line) {  // a slanted stroke: its bounds say too little
            e.known = false;
            continue;
        }
        if (it.fill != platform::FillMethod::None && it.fillAmount <= 0) continue;
        const float d = RoundedDistance(it.rect, it.cornerRadius, p);
        if (d > kEdge) continue;  // outside a rounded corner
        // Within kEdge of the outline the pixel may or may not be painted, so the point is given
        // up. Beyond this test it lies well inside the shape.
        if (d > -kEdge) {
            e.known = false;
            continue;
        }
        if (it.ringThickness > 0) {
            // With a thickness of 8, points deeper than 10.5 units lie in the hole and keep the
            // colour below. Anything nearer to the outline may be on the ring, so it is given up.
            if (d < -(it.ringThickness + kEdge)) continue;  // in the ring's hole
            e.known = false;
            continue;
        }
        // A partial fill paints only some of the rectangle, and which part isn't worked out here;
        // from 0.999 it counts as full.
        if (it.fill != platform::FillMethod::None && it.fillAmount < 0.999f) {
            e.known = false;
            continue;
        }
        const float a = it.color.a;
        // Ordinary blending over what is already there. White at alpha 0.25 on black gives 0.25,
        // and white at 0.5 on top of that gives 0.5 + 0.125 = 0.625; at alpha 1 nothing of the old
        // colour is left.
        e.colour = {it.color.r * a + e.colour.r * (1 - a), it.color.g * a + e.colour.g * (1 - a),
                    it.color.b * a + e.colour.b * (1 - a), 1};
        e.top = &it;
    }
    return e;
}

// The worst channel decides, and alpha is ignored: (10, 20, 30) against (12, 20, 25) is 5.
int ChannelDistance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Takes the centre of the pixel and turns y over, since frames count rows from the top and the
// canvas from the bottom. At 540 pixels wide, pixel (0, 0) is the canvas point (1, 1919).
Vec2 CanvasOf(const Frame& f, int x, int y) {
    const float k = f.Scale();
    return {(static_cast<float>(x) + 0.5f) / k, 1920 - (static_cast<float>(y) + 0.5f) / k};
}

}  // namespace

// Climbs from the object to the root and puts each parent's name in front, as in
// Canvas/Views/MenuGame. A null object gives an empty path.
std::string PathOf(const platform::GameObject* object) {
    std::string path;
    for (const platform::GameObject* o = object; o; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

// Copies the values and texts out of the list, so that a shot can still be compared after the
// scene has moved on and its labels have changed.
DrawShot Snapshot(const platform::DrawList& list) {
    DrawShot shot;
    shot.reserve(list.items.size());
    for (const DrawItem& it : list.items) {
        ItemShot s;
        s.kind = it.kind;
        s.path = PathOf(it.object);
        s.rect = it.rect;
        s.color = it.color;
        s.cornerRadius = it.cornerRadius;
        s.ringThickness = it.ringThickness;
        s.fill = it.fill;
        s.fillAmount = it.fillAmount;
        if (it.kind == DrawItem::Kind::Text) {
            if (it.label) s.text = it.label->text();
            // The renderer's own bounds are used, so the ink rectangle follows the way the text is
            // really drawn.
            s.ink = platform::sdl::SdlRenderer::BoundsOf(it);
            float alpha = 0;
            if (it.text)
                for (const platform::MeshInfo& m : it.text->meshInfo)
                    for (const Color32& c : m.colors32) alpha = std::max(alpha, c.a / 255.0f);
            // The strongest vertex colour times the item's alpha: 128 of 255 in an item at alpha
            // 0.5 gives about 0.25. A text without a mesh gets 0, and CompareFrame passes over it.
            s.inkAlpha = alpha * it.alpha;
            if (it.text)
                for (const platform::CharacterInfo& c : it.text->characterInfo)
                    if (c.isVisible) s.shown.push_back(c.codePoint);
        }
        shot.push_back(std::move(s));
    }
    return shot;
}

// Gives an empty string when the shots agree, otherwise a description of the first difference
// only, since one extra item shifts all that follow.
std::string CompareShots(const DrawShot& expected, const DrawShot& actual) {
    std::ostringstream out;
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const ItemShot& e = expected[i];
        const ItemShot& a = actual[i];
        // Kind and path come first: the other values mean something only when both entries are the
        // same item.
        if (e.kind != a.kind || e.path != a.path) {
            out << "item " << i << ": " << e.path << " here, " << a.path << " there";
            return out.str();
        }
        if (!Near(e.rect, a.rect) || !Near(e.color, a.color) || e.text != a.text ||
            !Near(e.ink, a.ink) || !Near(e.inkAlpha, a.inkAlpha, 1e-4f) || e.shown != a.shown ||
            !Near(e.fillAmount, a.fillAmount, 1e-5f)) {
            // Only rectangle, text and ink are printed. If all the printed pairs look the same,
            // the difference is in the colour, the ink's alpha, the characters shown or the fill
            // amount.
            out << "item " << i << " (" << e.path << "): rect " << Describe(e.rect) << " / "
                << Describe(a.rect) << ", text '" << e.text << "' / '" << a.text << "', ink "
                << Describe(e.ink) << " / " << Describe(a.ink);
            return out.str();
        }
    }
    // Reached only when the shorter shot matches the start of the longer one, so the extra items
    // are all at the end.
    if (expected.size() != actual.size()) {
        out << expected.size() << " items here, " << actual.size() << " there";
        return out.str();
    }
    return {};
}

// There is no range check, so x and y must lie inside the frame. The index is worked out in size_t
// to keep large frames from overflowing an int.
Color32 Frame::At(int x, int y) const {
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Checks the frame in two passes, first the flat colours and then the ink of the texts, and
// collects all findings in one report that is empty when nothing differs. If checkedTexts is
// given, it receives the path of each text whose ink was measured, so a caller can tell a text
// that passed from one that was passed over.
std::string CompareFrame(const DrawShot& list, const Frame& frame,
                         std::vector<std::string>* checkedTexts) {
    std::ostringstream out;
    // The mapping to the canvas uses one scale for both directions, so the height must fit the
    // width: 960 rows for 540 columns, give or take one.
    if (frame.width <= 0 ||
        std::abs(frame.height - static_cast<int>(std::lround(1920 * frame.Scale()))) > 1)
        return "the frame is not the canvas scaled to its width";

    // Rectangles and the background.
    int sampled = 0, wrong = 0;
    // Tests one pixel in nine, because each sample walks the whole list; a frame of 540 x 960
    // still gives 57600 samples.
    for (int y = 1; y < frame.height; y += 3)
        for (int x = 1; x < frame.width; x += 3) {
            const Expectation e = ExpectedAt(list, CanvasOf(frame, x, y));
            if (!e.known || e.underText) continue;
            ++sampled;
            const Color32 want = Color32::From(e.colour);
            const Color32 got = frame.At(x, y);
            if (ChannelDistance(want, got) <= kColourTolerance) continue;
            // Describes the first five pixels and only counts the rest, which keeps the report
            // short when a whole area is off.
            if (++wrong <= 5)
                out << "pixel (" << x << ", " << y << ") shows " << Describe(got)
                    << " where the draw list has " << Describe(want) << " of "
                    << (e.top ? e.top->path : std::string("nothing")) << "\n";
        }
    if (wrong > 0)
        out << wrong << " of " << sampled << " sampled pixels differ from the draw list\n";
    // If almost every point were given up as doubtful, the pass above would find nothing wrong, so
    // too few samples is reported as a finding itself.
    if (sampled < 1000) out << "only " << sampled << " pixels could be checked\n";

    // Ink of every text that can be seen.
    std::vector<Rect> clips{{0, 0, 1080, 1920}};
    for (size_t index = 0; index < list.size(); ++index) {
        const ItemShot& it = list[index];
        // The clips are followed before any item is passed over, so that the stack is right for
        // each text whichever items were skipped on the way.
        if (it.kind == DrawItem::Kind::PushClip) clips.push_back(Intersect(clips.back(), it.rect));
        if (it.kind == DrawItem::Kind::PopClip && clips.size() > 1) clips.pop_back();
        if (it.kind != DrawItem::Kind::Text || it.inkAlpha < 0.5f || it.ink.w <= 1 || it.ink.h <= 1)
            continue;
        const Rect visible = Intersect(it.ink, clips.back());
        // A text of 200 x 40 units cut to 200 x 15 has 3000 of its 8000 units left and isn't
        // checked.
        if (visible.w * visible.h < 0.5f * it.ink.w * it.ink.h)
            continue;  // mostly scrolled out of sight
        // Behind a later opaque rectangle (a card that hides a paused drill) nothing shows.
        bool covered = false;
        for (size_t later = index + 1; later < list.size() && !covered; ++later) {
            const ItemShot& over = list[later];
            // Only a plain, opaque, unfilled rectangle over the whole visible part hides the text;
            // a ring, a fill, a translucent item or one that covers just a corner doesn't.
            covered = over.kind == DrawItem::Kind::Rect && over.color.a >= 1 &&
                      over.ringThickness <= 0 && over.fill == platform::FillMethod::None &&
                      over.rect.x <= visible.x && over.rect.y <= visible.y &&
                      over.rect.x + over.rect.w >= visible.x + visible.w &&
                      over.rect.y + over.rect.h >= visible.y + visible.h;
        }
        if (covered) continue;
        // The colour under the text: the most common of a few points of its bounds.
        std::map<uint32_t, int> votes;
        Color under{0, 0, 0, 1};
        int best = 0;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j) {
                // Fifteen points, at 10, 30, 50, 70 and 90 percent of the width and 20, 50 and 80
                // percent of the height.
                Vec2 p{visible.x + visible.w * (0.1f + 0.2f * static_cast<float>(i)),
                       visible.y + visible.h * (0.2f + 0.3f * static_cast<float>(j))};
                Expectation e = ExpectedAt(list, p, &it);
                if (!e.known) continue;
                Color32 c = Color32::From(e.colour);
                // Packs the rounded channels into one number, so that points of the same visible
                // colour vote together. In a tie the colour that reached the count first stays.
                uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
                if (++votes[key] > best) {
                    best = votes[key];
                    under = e.colour;
                }
            }
        if (best == 0) continue;  // on an edge or a fill: the colour under it is not known
        int pixels = 0;
        // Counts through the same walk that PixelsUnlike uses, so the ink and the total speak of
        // the same pixels.
        frame.ForEachPixel(visible, [&](int, int) { ++pixels; });
        const int ink = PixelsUnlike(frame, visible, under, 40);
        if (checkedTexts) checkedTexts->push_back(it.path);
        // At least one pixel in fifty must be ink, and never fewer than three: 40 of 2000, but 3
        // of 100.
        if (ink < std::max(3, pixels / 50))
            out << "text '" << it.text << "' of " << it.path << " has " << ink << " of " << pixels
                << " pixels of ink at " << Describe(visible) << "\n";
    }
    return out.str();
}

// The rectangle is in canvas units and the frame picks the pixels it covers. A pixel exactly at
// the tolerance still counts as alike.
int PixelsUnlike(const Frame& frame, Rect r, Color c, int tolerance) {
    const Color32 want = Color32::From(c);
    int n = 0;
    frame.ForEachPixel(
        r, [&](int x, int y) { n += ChannelDistance(frame.At(x, y), want) > tolerance; });
    return n;
}

// The pixels are chosen by the first frame and read at the same place in the second, so both
// frames must have the same size.
int PixelsChanged(const Frame& a, const Frame& b, Rect r, int tolerance) {
    int n = 0;
    a.ForEachPixel(r,
                   [&](int x, int y) { n += ChannelDistance(a.At(x, y), b.At(x, y)) > tolerance; });
    return n;
}

}  // namespace numerate::testing
