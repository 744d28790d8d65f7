// The game's colours, each defined once: as a colour for images and labels, and as the
// "#RRGGBB" code that rich-text labels write in <color=...> tags. The scene's theme, the
// drill's marks and result lines, and the statistics read them from here.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace numerate::core::palette {

struct Swatch {
    uint8_t r = 0, g = 0, b = 0;
    char code[8] = {};  // "#RRGGBB"

    constexpr platform::Color color(float alpha = 1) const {
        const platform::Color c = platform::Color::Rgb8(r, g, b);
        return {c.r, c.g, c.b, alpha};
    }
};

constexpr Swatch Rgb(uint8_t r, uint8_t g, uint8_t b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    Swatch s{r, g, b, {}};
    const uint8_t parts[3] = {r, g, b};
    s.code[0] = '#';
    for (int i = 0; i < 3; ++i) {
        s.code[1 + 2 * i] = kHex[parts[i] >> 4];
        s.code[2 + 2 * i] = kHex[parts[i] & 0xF];
    }
    s.code[7] = '\0';
    return s;
}

// Surfaces and text.
inline constexpr Swatch kBackground = Rgb(0x14, 0x1A, 0x2E);
inline constexpr Swatch kBackgroundTop = Rgb(0x1B, 0x23, 0x40);
inline constexpr Swatch kSurface = Rgb(0x22, 0x2B, 0x48);
inline constexpr Swatch kSurfacePressed = Rgb(0x2C, 0x37, 0x60);
inline constexpr Swatch kText = Rgb(0xFF, 0xFF, 0xFF);
inline constexpr Swatch kTextSecondary = Rgb(0x9A, 0xA3, 0xC0);
inline constexpr Swatch kAccent = Rgb(0x3D, 0x6B, 0xF0);
inline constexpr Swatch kSwitchOff = Rgb(0x3A, 0x42, 0x60);

// Judgements: right answers and better figures, unchanged ones, worse figures, and wrong
// answers (result lines and progress marks), as text or marks on the background and the
// surface. None of them is ever the only cue: a check or cross mark goes with them.
inline constexpr Swatch kGood = Rgb(0x00, 0xC3, 0x36);
inline constexpr Swatch kMiddling = Rgb(0xB2, 0xB2, 0xB2);
inline constexpr Swatch kBad = Rgb(0xFF, 0x52, 0x52);
inline constexpr Swatch kRed = Rgb(0xFF, 0x63, 0x63);
// The same judgements as the faces of answer buttons, under white text.
inline constexpr Swatch kGoodFace = Rgb(0x1A, 0x7F, 0x37);
inline constexpr Swatch kBadFace = Rgb(0xD3, 0x2F, 0x2F);

// Backgrounds of the answer buttons, one drawn per button for every problem (white text).
inline constexpr Swatch kAnswers[] = {
    Rgb(0x3D, 0x6B, 0xF0), Rgb(0xB3, 0x5C, 0x0C), Rgb(0x8E, 0x4F, 0xD0),
    Rgb(0x12, 0x7A, 0x92), Rgb(0xC9, 0x3D, 0x73), Rgb(0x1B, 0x7F, 0x50),
};

// The operations' chart lines are in their rows of the operation table (core/operations.h).

// The fluency map's states. New facts are drawn as an outline in kNewOutline around the
// background; the other three are filled, with kOnState text and a mark of their own.
// The three fills stay apart from each other and from the background for red-green and
// blue-yellow colour blindness alike.
inline constexpr Swatch kNewOutline = Rgb(0x9A, 0xA3, 0xC0);
inline constexpr Swatch kLearning = Rgb(0xFF, 0xC2, 0x33);
inline constexpr Swatch kSlipping = Rgb(0xF2, 0x7A, 0xD6);
inline constexpr Swatch kFluent = Rgb(0x2E, 0xD1, 0xA2);
inline constexpr Swatch kOnState = Rgb(0x14, 0x1A, 0x2E);

}  // namespace numerate::core::palette
