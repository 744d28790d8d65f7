// The two-state push button.
#include "ui/button_push.h"

#include "engine/game_object.h"
#include "engine/tweens.h"

namespace numerate::ui {

using platform::Tweens;

void ButtonPush::OnCreate() {
    thisButton = GetComponent<platform::Button>();
    if (thisButton) thisButton->onClick.AddListener([this] { ClickAction(); });
    if (thisImg) freeColor = thisImg->color;
    thisText = GetComponentInChildren<platform::TextLabel>();
    if (content) y_unpressed = content->anchoredPosition.y;
}

void ButtonPush::ClickAction() {
    isPressed = !isPressed;
    // A pressed button is released only by code.
    if (thisButton) thisButton->interactable = !isPressed;
    // Tweens of an earlier flip are left running: the new ones, started later, win.
    if (content) Tweens::MoveAnchored(*content, {0, isPressed ? -4.0f : y_unpressed}, 0.2f);
    if (thisImg) Tweens::Colour(*thisImg, isPressed ? pressedColor : freeColor, 0.3f);
    if (thisText)
        Tweens::Colour(*thisText, isPressed ? pressedTextcolor : platform::Color{1, 1, 1, 1}, 0.3f);
}

}  // namespace numerate::ui
