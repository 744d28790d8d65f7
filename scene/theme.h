// The look of the scene: its colours (from the game's palette), type scale and spacing, in
// reference-canvas units.
#pragma once

#include "core/palette.h"
#include "platform/math.h"

namespace numerate::scene::theme {

using platform::Color;

namespace palette = core::palette;
inline constexpr Color kBackground = palette::kBackground.color();
inline constexpr Color kBackgroundTop = palette::kBackgroundTop.color();
// The statistics view mixes its stripe colour from this and kSurfacePressed in a constant
// expression, so both must stay constexpr.
inline constexpr Color kSurface = palette::kSurface.color();
inline constexpr Color kSurfacePressed = palette::kSurfacePressed.color();
inline constexpr Color kText = palette::kText.color();
inline constexpr Color kTextSecondary = palette::kTextSecondary.color();
inline constexpr Color kAccent = palette::kAccent.color();
inline constexpr Color kSwitchOff = palette::kSwitchOff.color();
inline constexpr Color kGood = palette::kGood.color();
inline constexpr Color kMiddling = palette::kMiddling.color();
inline constexpr Color kBad = palette::kBad.color();
inline constexpr Color kRed = palette::kRed.color();
inline constexpr Color kGoodFace = palette::kGoodFace.color();
inline constexpr Color kBadFace = palette::kBadFace.color();
inline constexpr Color kNewOutline = palette::kNewOutline.color();
inline constexpr Color kLearning = palette::kLearning.color();
inline constexpr Color kSlipping = palette::kSlipping.color();
inline constexpr Color kFluent = palette::kFluent.color();
inline constexpr Color kOnState = palette::kOnState.color();
// At alpha 0.6, 40 % of the view beneath still shows through.
inline constexpr Color kDim = Color(0, 0, 0, 0.6f);  // overlay under dialogs

// Backgrounds of the answer buttons, one drawn per button for every problem.
inline constexpr Color kAnswerColors[] = {
    palette::kAnswers[0].color(), palette::kAnswers[1].color(), palette::kAnswers[2].color(),
    palette::kAnswers[3].color(), palette::kAnswers[4].color(), palette::kAnswers[5].color(),
};

// Type scale.
inline constexpr float kQuestionSize = 170;
inline constexpr float kTitleSize = 90;
inline constexpr float kButtonSize = 60;
inline constexpr float kBodySize = 48;
// The statistics rows use their own kCaptionSize of 32, so a change here does not reach them.
inline constexpr float kCaptionSize = 38;
inline constexpr float kResultLineSize = 52;
// Statistics rows reserve 58 units for a figure of this size; a larger one needs a larger
// kFigureHeight there.
inline constexpr float kFigureSize = 48;

// Spacing.
inline constexpr float kTopBarHeight = 180;
inline constexpr float kFooterHeight = 200;
// A 1080 canvas less two margins leaves 960; the results view writes 960 outright and does not
// follow a change here.
inline constexpr float kMargin = 60;
// The two statistics columns are (1080 - 120 - 40) / 2 = 460 wide, centred 250 either side of the
// middle.
inline constexpr float kGap = 40;
// Statistics buttons centred at 100 span 30 to 170 above the bottom edge; a taller button shortens
// the card above.
inline constexpr float kTouchHeight = 140;
inline constexpr float kCornerRadius = 36;

}  // namespace numerate::scene::theme
