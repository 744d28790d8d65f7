// The pause of a running drill: the button in the game view's top bar, the P key and the
// window losing the focus pause it; the quit dialog holds it paused while open. A paused
// drill stands still behind a card with Resume and Leave.
#pragma once

#include "engine/component.h"

namespace numerate::drill {
class GameController;
}
namespace numerate::ui {
class MenuController;
}
namespace numerate::platform {
class GameObject;
class LabelBase;
}  // namespace numerate::platform

namespace numerate::scene {

struct SceneRefs;

class DrillPause : public platform::Component {
public:
    drill::GameController* drill = nullptr;
    ui::MenuController* menus = nullptr;
    platform::GameObject* card = nullptr;     // covers the question and the answers
    platform::GameObject* buttons = nullptr;  // its title and buttons, hidden under the quit dialog
    platform::LabelBase* buttonGlyph = nullptr;  // the top bar button: pause, or play while paused

    // The top bar button and P: pauses a running drill, or resumes it.
    void Toggle();
    void Pause();
    void Resume();
    // Leave on the card: the quit dialog's confirmed back step.
    void Leave();
    // The quit dialog shown or hidden.
    void HoldForDialog(bool shown);
    bool paused() const;

protected:
    void OnUpdate() override;

private:
    // A drill runs in the game view (one left behind a menu runs on as it always has).
    bool Running() const;
    void Apply();

    bool byPlayer_ = false;
    bool byDialog_ = false;
};

// Holds the drill paused while its object is shown (on the quit dialog).
class PauseWhileShown : public platform::Component {
public:
    DrillPause* pause = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The pause button, the card and the component, on the game view's panel.
void BuildDrillPause(SceneRefs& refs, platform::GameObject& panel);

}  // namespace numerate::scene
