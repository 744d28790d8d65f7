// The line at the foot of the view that tells the player a save failed: "Your progress could
// not be saved:" and the reason below it, for a few seconds after each failed write of the
// save file, and
// "Saved again" after the next one that succeeds. It watches the store's write report every
// frame, so a write that fails before it starts (the file of defaults at start-up) is shown
// too. A practice history that was damaged and rebuilt at start-up is told the same way,
// with what was kept. It takes no pointer presses and writes nothing to the log.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/label.h"

namespace numerate::platform {
class GameObject;
}
namespace numerate::history {
class HistoryRecorder;
}

namespace numerate::ui {

class SaveNotice : public platform::Component {
public:
    platform::GameObject* panel = nullptr;  // shown while the notice is up
    platform::TextLabel* text = nullptr;    // the notice's line
    float seconds = 5;                      // how long a notice stays
    // The practice history rebuilt from a damaged file is told here too, with how much of
    // it was kept.
    const history::HistoryRecorder* history = nullptr;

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
