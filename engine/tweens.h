// Tweens of the scene's controls: thin factories over the scene's tween runner for every
// value the game animates. Each returns a handle for ease, loops and callbacks.
#pragma once

#include <string>

#include "engine/tween.h"
#include "platform/math.h"

namespace numerate::platform {

class RectTransform;
class Image;
class LabelBase;
class CanvasGroup;
class PlainLabel;

class Tweens {
public:
    static TweenRunner& Runner();  // the active scene's runner

    static TweenHandle MoveAnchored(RectTransform& target, Vec2 to, float duration);
    static TweenHandle MoveAnchoredX(RectTransform& target, float x, float duration);
    static TweenHandle MoveAnchoredY(RectTransform& target, float y, float duration);
    static TweenHandle Scale(RectTransform& target, float uniform, float duration);
    static TweenHandle Scale(RectTransform& target, Vec3 to, float duration);
    static TweenHandle PunchScale(RectTransform& target, Vec3 punch, float duration, int vibrato,
                                  float elasticity);
    static TweenHandle Colour(Image& target, Color to, float duration);
    static TweenHandle Colour(LabelBase& target, Color to, float duration);
    static TweenHandle Fade(CanvasGroup& target, float alpha, float duration);
    static TweenHandle Fill(Image& target, float amount, float duration);
    // Types `text` into a plain label from the empty text.
    static TweenHandle TypeText(PlainLabel& target, std::string text, float duration);

    // Stops every tween of the target; see TweenRunner::Kill.
    static int Kill(const void* target, bool complete = false);
};

}  // namespace numerate::platform
