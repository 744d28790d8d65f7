// The palette read as players see it: every pair of fluency-map states stays apart for
// normal vision and under simulated red-green (deuteranopia, protanopia) and blue-yellow
// (tritanopia) colour blindness, and text and meaningful shapes keep their contrast on the
// backgrounds they are drawn on. A later colour change that breaks either fails here.
#include "core/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/operations.h"

namespace {

using numerate::core::palette::Swatch;
namespace palette = numerate::core::palette;

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

// Undoes the sRGB transfer curve, since the simulation matrices, the Lab conversion and the
// luminance weights below all work on linear light. For 0x80 the scaled value is 0.502 and the
// result about 0.216, so averaging or weighting raw channel values would give quite different
// figures.
double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    // Near black the curve is a straight segment: channel values up to 10 (10/255 = 0.039) take
    // the division, and 11 (0.043) is the first to take the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vec3 LinearRgb(const Swatch& s) {
    return {Linear(s.r), Linear(s.g), Linear(s.b)};
}

// Full-severity simulations (Machado, Oliveira and Fernandes 2009), applied to linear RGB.
constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row makes one output channel out of the linear red, green and blue. In all three deficiency
// matrices every row sums to 1 within rounding, which is what leaves greys unchanged; an edited
// coefficient that breaks the sum would tint them.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Pairs a simulation with the name that failure messages print. The matrix is held by pointer, so
// it must outlive the table, as the constants above do.
struct Vision {
    const char* name;
    const Matrix* matrix;
};
constexpr Vision kVisions[] = {{"normal", &kNormal},
                               {"deuteranopia", &kDeuteranopia},
                               {"protanopia", &kProtanopia},
                               {"tritanopia", &kTritanopia}};

// Gives the linear colour as the chosen vision sees it; the result stays linear and goes straight
// into Lab, without being encoded back to sRGB.
Vec3 Simulate(const Swatch& s, const Matrix& m) {
    const Vec3 rgb = LinearRgb(s);
    Vec3 out{};
    // The clamp is needed because rows with negative or large coefficients leave the 0 to 1 range:
    // full linear green (0, 1, 0) under protanopia gives red 1.053 and blue -0.048, which become 1
    // and 0.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    return out;
}

// CIELAB under D65 from linear sRGB.
Vec3 Lab(const Vec3& rgb) {
    // Linear sRGB to XYZ. The rows sum to 0.95047, 1 and 1.08883, the same white point the
    // division further down uses, so white comes out as L 100 with a and b at practically 0.
    // Matrix and white point have to change together.
    const double x = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    // Cube root with a straight piece for dark values, where the root would be too steep. The two
    // meet at t = (6/29)^3, about 0.00886, where both give 6/29.
    auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Plain Euclidean distance in Lab between the two colours after the same simulation. Passing
// kNormal, the identity, measures them unsimulated.
double DeltaE76(const Swatch& a, const Swatch& b, const Matrix& m) {
    const Vec3 p = Lab(Simulate(a, m)), q = Lab(Simulate(b, m));
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Relative luminance, from 0 for black to 1 for white. It takes the swatch as it is, so the
// contrast checks speak for normal vision and only the distance checks run under the simulations.
double Luminance(const Swatch& s) {
    const Vec3 c = LinearRgb(s);
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// Ratio of the lighter to the darker, so the argument order does not matter. It runs from 1 for
// equal luminance to 1.05 / 0.05 = 21 for black and white; the 0.05 also keeps a black swatch from
// dividing by zero.
double Contrast(const Swatch& a, const Swatch& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Palette, TheMeasuresAgreeWithFiguresWorkedOutElsewhere) {
    // The map's former slipping and fluent colours: far apart for normal vision, hard to
    // tell apart for deuteranopia; and the former learning and fluent ones for protanopia.
    const Swatch red = palette::Rgb(0xFF, 0x52, 0x52), green = palette::Rgb(0x00, 0xC3, 0x36),
                 amber = palette::Rgb(0xFF, 0xB3, 0x00);
    // These fixed figures anchor the helpers: a slip in a matrix or a formula shows here, instead
    // of quietly shifting what the limits in the next two tests mean.
    EXPECT_NEAR(DeltaE76(red, green, kNormal), 134.7, 0.2);
    EXPECT_NEAR(DeltaE76(amber, green, kNormal), 88.6, 0.2);
    // The same red and green that lie over 130 apart for normal vision fall below 8 once
    // simulated, which shows that the simulation really does merge colours.
    EXPECT_LT(DeltaE76(red, green, kDeuteranopia), 8);
    EXPECT_LT(DeltaE76(amber, green, kProtanopia), 8);
    // White on that amber and green, and black on white.
    const Swatch white = palette::Rgb(0xFF, 0xFF, 0xFF), black = palette::Rgb(0, 0, 0);
    EXPECT_NEAR(Contrast(white, amber), 1.79, 0.05);
    EXPECT_NEAR(Contrast(white, green), 2.37, 0.01);
    EXPECT_NEAR(Contrast(black, white), 21, 1e-9);
    // A grey stays a grey under every simulation.
    const Swatch grey = palette::Rgb(0x80, 0x80, 0x80);
    for (const Vision& v : kVisions) EXPECT_LT(DeltaE76(grey, grey, *v.matrix), 1e-9) << v.name;
}

TEST(Palette, EveryPairOfMapStatesStaysApartForEveryVision) {
    struct State {
        const char* name;
        Swatch look;  // what fills the cell: a new one is the background inside its outline
    };
    // The four states give six unordered pairs, each measured under four visions: 24 checks. A
    // state added here is compared with all the others without further change.
    const State states[] = {{"new", palette::kBackground},
                            {"learning", palette::kLearning},
                            {"slipping", palette::kSlipping},
                            {"fluent", palette::kFluent}};
    // Starting j after i skips comparing a state with itself, which would be 0 and fail. The limit
    // of 20 is well above the 8 that the former colours could not reach.
    for (const Vision& v : kVisions)
        for (size_t i = 0; i < std::size(states); ++i)
            for (size_t j = i + 1; j < std::size(states); ++j)
                EXPECT_GE(DeltaE76(states[i].look, states[j].look, *v.matrix), 20)
                    << states[i].name << " and " << states[j].name << ", " << v.name;
}

TEST(Palette, TextAndMeaningfulShapesKeepTheirContrast) {
    constexpr double kForText = 4.5;  // text of every size
    constexpr double kForShapes = 3;  // shapes that carry meaning
    struct Pair {
        const char* what;
        Swatch front, back;
        double least;
    };
    using namespace palette;
    // A vector rather than an array, because the loops below append the rows that come from the
    // palette's and the operations' own tables. Which colour is front and which is back only
    // affects the failure message, as Contrast is symmetric.
    std::vector<Pair> pairs = {
        {"text on the background", kText, kBackground, kForText},
        {"text on the gradient's top", kText, kBackgroundTop, kForText},
        {"text on a card or key", kText, kSurface, kForText},
        {"text on a pressed key", kText, kSurfacePressed, kForText},
        {"text on a primary button", kText, kAccent, kForText},
        {"text on a switched-off or quiet button", kText, kSwitchOff, kForText},
        {"secondary text on the background", kTextSecondary, kBackground, kForText},
        {"secondary text on a card", kTextSecondary, kSurface, kForText},
        {"secondary text on a pressed key", kTextSecondary, kSurfacePressed, kForText},
        {"a right answer button's number", kText, kGoodFace, kForText},
        {"a wrong answer button's number, the erase button", kText, kBadFace, kForText},
        {"a learning cell's text", kOnState, kLearning, kForText},
        {"a slipping cell's text", kOnState, kSlipping, kForText},
        {"a fluent cell's text", kOnState, kFluent, kForText},
        {"a new cell's text", kText, kBackground, kForText},
        {"a right answer in the slot, the correction, the missed fact", kGood, kBackground,
         kForText},
        {"a wrong answer in the slot", kBad, kBackground, kForText},
        {"a wrong result line", kRed, kBackground, kForText},
        {"a middling figure", kMiddling, kSurface, kForText},
        {"a good figure", kGood, kSurface, kForText},
        {"a new cell's outline", kNewOutline, kBackground, kForShapes},
        {"a learning cell", kLearning, kBackground, kForShapes},
        {"a slipping cell", kSlipping, kBackground, kForShapes},
        {"a fluent cell", kFluent, kBackground, kForShapes},
        {"the focus ring, a selected tab", kAccent, kBackground, kForShapes},
        {"the time bar on its track", kAccent, kSurface, kForShapes},
        {"a right progress mark", kGood, kBackground, kForShapes},
        {"a wrong progress mark", kRed, kBackground, kForShapes},
    };
    // Taken from the table itself, so an answer colour added later is held to the text limit
    // without an edit here.
    for (const Swatch& face : kAnswers)
        pairs.push_back({"an answer button's number and key", kText, face, kForText});
    // Each operation brings its own line colour, held to the lower limit for shapes.
    for (const numerate::core::OperationInfo& op : numerate::core::kOperationTable)
        pairs.push_back({"a chart line on its card", op.line, kSurface, kForShapes});
    // EXPECT rather than ASSERT, so one run reports every pair that falls short, with both colour
    // codes.
    for (const Pair& p : pairs)
        EXPECT_GE(Contrast(p.front, p.back), p.least)
            << p.what << ": " << p.front.code << " on " << p.back.code;
}

}  // namespace
