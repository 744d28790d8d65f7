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
inline constexpr Swatch kAccent = Rgb(0x4F, 0x7C, 0xFF);
inline constexpr Swatch kSwitchOff = Rgb(0x3A, 0x42, 0x60);

// Judgements: right answers and better figures, unchanged ones, worse figures, and wrong
// answers (result lines and progress marks).
inline constexpr Swatch kGood = Rgb(0x00, 0xC3, 0x36);
inline constexpr Swatch kMiddling = Rgb(0xB2, 0xB2, 0xB2);
inline constexpr Swatch kBad = Rgb(0xFF, 0x52, 0x52);
inline constexpr Swatch kRed = Rgb(0xFF, 0x63, 0x63);

// Backgrounds of the answer buttons, one drawn per button for every problem.
inline constexpr Swatch kAnswers[] = {
    Rgb(0x4F, 0x7C, 0xFF), Rgb(0xFF, 0x9F, 0x43), Rgb(0xA5, 0x5E, 0xEA),
    Rgb(0x1F, 0xB5, 0xC9), Rgb(0xEE, 0x5A, 0x8F), Rgb(0x2E, 0xBF, 0x7A),
};

}  // namespace numerate::core::palette
