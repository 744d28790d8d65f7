// A two-state push button: while pressed its face sinks and its image and text take the
// pressed colours, and it cannot be clicked; only code releases it (the digit buttons).
#pragma once

#include "engine/image.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "platform/math.h"

namespace numerate::ui {

class ButtonPush : public platform::Component {
public:
    // Scene settings.
    platform::RectTransform* content = nullptr;  // the face that sinks
    platform::Color pressedColor;
    platform::Color pressedTextcolor;
    platform::Image* thisImg = nullptr;

    // Taken at creation.
    platform::Color freeColor;                // thisImg's colour at creation
    platform::TextLabel* thisText = nullptr;  // first rich-text label on the object or below
    platform::Button* thisButton = nullptr;   // the button on the same object
    float y_unpressed = 0;                    // content's anchored y at creation

    bool isPressed = false;

    // Flips the state; the button's click calls it too.
    void ClickAction();

protected:
    void OnCreate() override;
};

}  // namespace numerate::ui
