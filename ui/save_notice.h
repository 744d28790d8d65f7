// The line at the foot of the view that tells the player a save failed: "Your progress could
// not be saved:" and the reason below it, for a few seconds after each failed write of the
// save file, and
// "Saved again" after the next one that succeeds. It watches the store's write report every
// frame, so a write that fails before it starts (the file of defaults at start-up) is shown
// too. It takes no pointer presses and writes nothing to the log.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/label.h"

namespace numerate::platform {
class GameObject;
}

namespace numerate::ui {

class SaveNotice : public platform::Component {
public:
    platform::GameObject* panel = nullptr;  // shown while the notice is up
    platform::TextLabel* text = nullptr;    // the notice's line
    float seconds = 5;                      // how long a notice stays

    // True while a notice is shown.
    bool Showing() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(std::string line);

    unsigned seenWrites_ = 0;
    bool failing_ = false;  // the last write shown was a failure
    float left_ = 0;        // seconds the notice has left
};

}  // namespace numerate::ui
