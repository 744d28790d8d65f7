// The tester overlay: a frame-rate counter and the panel of developer actions. Shown only in
// tester mode; its counter runs only while the component is enabled.
#pragma once

#include "core/singleton.h"
#include "engine/game_object.h"
#include "engine/label.h"

namespace numerate::services {

class DebugController : public core::Singleton<DebugController> {
public:
    platform::GameObject* DebugCanvas = nullptr;   // root of the whole overlay
    platform::GameObject* PanelButtons = nullptr;  // the panel of action buttons
    platform::PlainLabel* fpsText = nullptr;
    float m_refreshTime = 0.5f;   // length of a measuring window, seconds
    bool forceDebugMode = false;  // turns tester mode on at every start-up

    // Shows or hides the canvas only; the enabled flag and the stored flag stay as they are.
    void SetCanvasEnable(bool state);

    void D_QuitApp();
    void D_SwitchPanelButtons();
    // Rewrites the save with defaults (taking the old "bestScore" over), then deletes the
    // player preferences if asked; the overlay stays up until the next start-up.
    void D_ClearData(bool clearPlayerPrefs);
    void D_ClearPlayerPrefs();
    void D_ReloadScene();
    // Ends the current drill through the drill controller, whether or not one is running.
    void D_FireComplete();
    // Zeroes the best values, games played and the lifetime totals in the store without
    // saving or redrawing: the file keeps the old values until the next save.
    void D_ClearStats();

    float lastFramerate() const { return m_lastFramerate; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    int m_frameCounter = 0;
    float m_timeCounter = 0;
    float m_lastFramerate = 0;
};

}  // namespace numerate::services
