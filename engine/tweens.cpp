// Control-specific tween factories.
#include "engine/tweens.h"

#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"

namespace numerate::platform {

// Binds fields and setters of scene controls to the current scene's tween runner, so a scene must
// be current at each call. A factory hands the runner the control's address as key, plus lambdas
// that hold a reference to the control, which therefore has to outlive the tween or have it
// dropped first. Kill matches that same raw address and so stops tweens of different properties
// together, such as the colour and fill of one image. ShownBy names the control itself, which lets
// UnseenFor discount the tween while its object is inactive.
TweenRunner& Tweens::Runner() {
    return Scene::Current()->tweens();
}

TweenHandle Tweens::MoveAnchored(RectTransform& t, Vec2 to, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.anchoredPosition; }, [&t](Vec2 v) { t.anchoredPosition = v; }, to,
            d)
        .ShownBy(&t);
}
// Writes x alone, so it can run beside MoveAnchoredY on the same target; a MoveAnchored running at
// the same time writes both axes, and the tween created later wins each frame.
TweenHandle Tweens::MoveAnchoredX(RectTransform& t, float x, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.anchoredPosition.x; }, [&t](float v) { t.anchoredPosition.x = v; },
            x, d)
        .ShownBy(&t);
}
TweenHandle Tweens::MoveAnchoredY(RectTransform& t, float y, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.anchoredPosition.y; }, [&t](float v) { t.anchoredPosition.y = v; },
            y, d)
        .ShownBy(&t);
}
TweenHandle Tweens::Scale(RectTransform& t, float uniform, float d) {
    return Scale(t, Vec3{uniform, uniform, uniform}, d);
}
TweenHandle Tweens::Scale(RectTransform& t, Vec3 to, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.localScale; }, [&t](Vec3 v) { t.localScale = v; }, to, d)
        .ShownBy(&t);
}
// With vibrato 10 and d 0.3 there are 3 swings: from scale 1 with punch 0.2 and elasticity 1 it
// goes to 1.2, then 0.9, then back to 1. The resting scale is read at the call, so a punch begun
// during another one settles at the mid-swing scale it found.
TweenHandle Tweens::PunchScale(RectTransform& t, Vec3 punch, float d, int vibrato,
                               float elasticity) {
    return Runner()
        .Punch(
            &t, [&t] { return t.localScale; }, [&t](Vec3 v) { t.localScale = v; }, punch, d,
            vibrato, elasticity)
        .ShownBy(&t);
}
TweenHandle Tweens::Colour(Image& t, Color to, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.color; }, [&t](Color c) { t.color = c; }, to, d)
        .ShownBy(&t);
}
TweenHandle Tweens::Colour(LabelBase& t, Color to, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.color(); }, [&t](Color c) { t.SetColor(c); }, to, d)
        .ShownBy(&t);
}
TweenHandle Tweens::Fade(CanvasGroup& t, float alpha, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.alpha; }, [&t](float a) { t.alpha = a; }, alpha, d)
        .ShownBy(&t);
}
TweenHandle Tweens::Fill(Image& t, float amount, float d) {
    return Runner()
        .To(
            &t, [&t] { return t.fillAmount; }, [&t](float a) { t.fillAmount = a; }, amount, d)
        .ShownBy(&t);
}
TweenHandle Tweens::TypeText(PlainLabel& t, std::string text, float d) {
    return Runner()
        .TypeText(
            &t, [&t](const std::string& s) { t.SetText(s); }, std::move(text), d)
        .ShownBy(&t);
}
int Tweens::Kill(const void* target, bool complete) {
    return Runner().Kill(target, complete);
}

}  // namespace numerate::platform
