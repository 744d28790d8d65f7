// The drifting background expressions.
#include "ui/background_expressions.h"

#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/tweens.h"
#include "platform/motion.h"

namespace numerate::ui {

using platform::Tweens;

// The labels must be found first: StartAnimateNewText returns early without either one, and then
// no animation runs whose end would ask for the next expression. With both present this single
// call is enough, since each finished expression schedules another.
void BackgroundExpressions::OnStart() {
    PlainText = GetComponent<platform::PlainLabel>();
    Text = GetComponentInChildren<platform::TextLabel>();
    GenerateNewText();
}

void BackgroundExpressions::GenerateNewText() {
    platform::Random& random = scene().random();
    // Integer draws include both bounds: Range(a, b + 1).
    const int k = random.Range(1, 5);
    // From 2 to 99. The division case discards this value and builds its own.
    int a = random.Range(2, 100);
    int b = 0;
    const char* sign = "+";
    switch (k) {
        case 1:
            b = random.Range(1, 100);
            sign = "+";
            break;
        case 2:
            // Never more than a, so the difference is never negative.
            b = random.Range(1, a + 1);
            sign = "-";
            break;
        case 3:
            b = random.Range(1, 9);
            sign = "\u00D7";
            break;
        default: {
            // Built from the quotient so the division is always exact.
            const int c = random.Range(1, 9);
            const int d = random.Range(1, 9);
            // With c = 6 and d = 8 the label shows 48 ÷ 8 = ?, and c is the answer.
            a = c * d;
            b = d;
            sign = "\u00F7";
            break;
        }
    }
    StartAnimateNewText(std::to_string(a) + sign + std::to_string(b) + " = ?");
}

void BackgroundExpressions::StartAnimateNewText(std::string newText) {
    if (!PlainText || !Text) return;
    platform::Random& random = scene().random();
    PlainText->SetText("");
    const float typing = random.Range(2.0f, 4.0f);
    Tweens::TypeText(*PlainText, std::move(newText), typing)
        .OnUpdate([this] { OnUpdateAnimation(); })
        .OnComplete([this] { OnAnimationComplete(); });

    platform::RectTransform& rect = Text->rect();
    // Two scale tweens on one rect would compete for its size, so one still running from an
    // earlier call is stopped first.
    Tweens::Kill(&rect, false);
    // Not reset between expressions: the size drifts within 1 to 1.5.
    const float scale = random.Range(1.0f, 1.5f);
    const float duration = random.Range(3.0f, 4.0f);
    // Reduced motion drops only the size change; the typing goes on. Both random draws come before
    // this test, so the setting does not shift the sequence of later draws.
    if (!platform::Motion::Reduced()) Tweens::Scale(rect, scale, duration);
}

void BackgroundExpressions::OnUpdateAnimation() {
    if (Text && PlainText) Text->SetText(PlainText->text());
}

void BackgroundExpressions::OnAnimationComplete() {
    Invoke([this] { GenerateNewText(); }, 2.0f);
}

}  // namespace numerate::ui
