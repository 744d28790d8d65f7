// Canvas groups: an alpha multiplied down the object tree, and flags that make the controls
// below non-interactable or let presses pass through.
#pragma once

#include "engine/component.h"

namespace numerate::platform {

class CanvasGroup : public Component {
public:
    ~CanvasGroup() override;

    float alpha = 1.0f;
    bool interactable = true;    // false: no control below takes presses or key presses
    bool blocksRaycasts = true;  // false: presses pass through everything below
};

}  // namespace numerate::platform
