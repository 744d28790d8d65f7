// The overlay's counter and the developer actions.
#include "services/debug_controller.h"

#include <memory>

#include "core/running_drill.h"
#include "core/statistic_unit.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "persist/data_controller.h"
#include "platform/number_format.h"
#include "platform/prefs.h"

namespace numerate::services {

// Measures the frame rate over short windows and carries out the developer actions of the overlay.
// The overlay starts hidden, and showing it is left to the caller of SetCanvasEnable. The actions
// reach the save store and the running drill through their current instances and do nothing to
// them when there is none.
void DebugController::OnCreated() {
    if (DebugCanvas) DebugCanvas->SetActive(false);
}

void DebugController::OnUpdate() {
    if (m_timeCounter < m_refreshTime) {
        ++m_frameCounter;
        m_timeCounter += platform::Time::deltaTime();
    } else {
        // The frame that closes a window is not counted in the next one.
        m_lastFramerate = float(m_frameCounter) / m_timeCounter;
        m_frameCounter = 0;
        m_timeCounter = 0;
    }
    if (fpsText) fpsText->SetText(platform::FormatInt(platform::CeilToInt(m_lastFramerate)));
}

void DebugController::SetCanvasEnable(bool state) {
    if (DebugCanvas) DebugCanvas->SetActive(state);
}

void DebugController::D_QuitApp() {
    platform::Application::Quit();
}

void DebugController::D_SwitchPanelButtons() {
    // Reads the effective visibility: under an inactive ancestor the panel counts as hidden, so
    // the switch turns it on.
    if (PanelButtons) PanelButtons->SetActive(!PanelButtons->activeInHierarchy());
}

void DebugController::D_ClearData(bool clearPlayerPrefs) {
    if (persist::DataController* d = persist::DataController::Instance()) d->Clear();
    if (clearPlayerPrefs) platform::Prefs::DeleteAll();
}

void DebugController::D_ClearPlayerPrefs() {
    platform::Prefs::DeleteAll();
}

void DebugController::D_ReloadScene() {
    platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneName());
}

void DebugController::D_FireComplete() {
    if (core::RunningDrill* game = core::RunningDrill::Current()) game->GameOver();
}

void DebugController::D_ClearStats() {
    if (persist::DataController* d = persist::DataController::Instance()) d->ResetStatistics();
}

}  // namespace numerate::services
