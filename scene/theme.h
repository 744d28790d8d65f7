// The look of the scene: palette, type scale and spacing, in reference-canvas units.
#pragma once

#include "platform/math.h"

namespace numerate::scene::theme {

using platform::Color;

inline constexpr Color kBackground = Color::Rgb8(0x14, 0x1A, 0x2E);
inline constexpr Color kBackgroundTop = Color::Rgb8(0x1B, 0x23, 0x40);
inline constexpr Color kSurface = Color::Rgb8(0x22, 0x2B, 0x48);
inline constexpr Color kSurfacePressed = Color::Rgb8(0x2C, 0x37, 0x60);
inline constexpr Color kText = Color::Rgb8(0xFF, 0xFF, 0xFF);
inline constexpr Color kTextSecondary = Color::Rgb8(0x9A, 0xA3, 0xC0);
inline constexpr Color kAccent = Color::Rgb8(0x4F, 0x7C, 0xFF);
inline constexpr Color kSwitchOff = Color::Rgb8(0x3A, 0x42, 0x60);
inline constexpr Color kGood = Color::Rgb8(0x00, 0xC3, 0x36);
inline constexpr Color kMiddling = Color::Rgb8(0xB2, 0xB2, 0xB2);
inline constexpr Color kBad = Color::Rgb8(0xFF, 0x52, 0x52);
inline constexpr Color kRed = Color::Rgb8(0xFF, 0x63, 0x63);
inline constexpr Color kDim = Color(0, 0, 0, 0.6f);  // overlay under dialogs

// Backgrounds of the answer buttons, one drawn per button for every problem.
inline constexpr Color kAnswerColors[] = {
    Color::Rgb8(0x4F, 0x7C, 0xFF), Color::Rgb8(0xFF, 0x9F, 0x43), Color::Rgb8(0xA5, 0x5E, 0xEA),
    Color::Rgb8(0x1F, 0xB5, 0xC9), Color::Rgb8(0xEE, 0x5A, 0x8F), Color::Rgb8(0x2E, 0xBF, 0x7A),
};

// Type scale.
inline constexpr float kQuestionSize = 170;
inline constexpr float kTitleSize = 90;
inline constexpr float kButtonSize = 60;
inline constexpr float kBodySize = 48;
inline constexpr float kCaptionSize = 38;
inline constexpr float kResultLineSize = 52;
inline constexpr float kFigureSize = 48;

// Spacing.
inline constexpr float kTopBarHeight = 180;
inline constexpr float kFooterHeight = 200;
inline constexpr float kMargin = 60;
inline constexpr float kGap = 40;
inline constexpr float kTouchHeight = 140;
inline constexpr float kCornerRadius = 36;

}  // namespace numerate::scene::theme
