// A key that stands for an on-screen control: pressing it goes through the same path as a
// pointer click on the control's centre, so it does nothing while the control is hidden, not
// interactable, or covered (by a dialog's dim layer).
#pragma once

#include "engine/component.h"
#include "engine/input.h"

namespace numerate::platform {

class Selectable;

class KeyBinding : public Component {
public:
    Key key = Key::Unknown;
    Selectable* control = nullptr;  // defaults to the control on this object
};

}  // namespace numerate::platform
