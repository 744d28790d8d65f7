// The strip at the foot of the view that tells the player a save failed: "Your progress could
// not be saved:", the system's reason and what to do about it. It stays until the player
// dismisses it or a save succeeds, which says "Saved again" for a few seconds. It watches the
// store's write report every frame, so a write that fails before it starts (the file of
// defaults at start-up) is shown too. A practice history that cannot be written is told the
// same way, until it is written again; one that was damaged and rebuilt at start-up is told
// for a few seconds, with what was kept. Only its dismiss button takes pointer presses; it
// writes nothing to the log.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/label.h"

namespace numerate::platform {
class GameObject;
}
namespace numerate::history {
class HistoryRecorder;
}

namespace numerate::ui {

class SaveNotice : public platform::Component {
public:
    platform::GameObject* panel = nullptr;    // shown while the notice is up
    platform::TextLabel* text = nullptr;      // the notice's line
    platform::GameObject* dismiss = nullptr;  // the button that closes a failure's notice
    float seconds = 5;                        // how long a notice that is good news stays
    // The practice history rebuilt from a damaged file is told here too, with how much of
    // it was kept.
    const history::HistoryRecorder* history = nullptr;

    // True while a notice is shown.
    bool Showing() const;
    // Closes the notice shown (the dismiss button); a new failure opens it again.
    void Dismiss();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    enum class Kind { News, SaveFailure, HistoryFailure };
    void Show(std::string line, Kind kind);

    unsigned seenWrites_ = 0;
    bool failing_ = false;        // the last write shown was a failure
    std::string historyTrouble_;  // the history's reason last seen; empty while it writes
    Kind shown_ = Kind::News;
    float left_ = 0;  // seconds a news notice has left
};

}  // namespace numerate::ui
