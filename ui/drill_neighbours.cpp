// The drill controller's calls into its neighbours: view navigation, effects, sounds, the
// and the save store, gathered here so each call site is one line. Every call
// tolerates a missing neighbour (a scene built without it, as some tests build).
#include "persist/data_controller.h"
#include "services/sound_controller.h"
#include "ui/effects.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::drill {

void GameController::ConnectNeighbours() {
    effects = ui::Effects::instance;
    // The menus and the tester tools reach the drill through this, a layer below it.
    core::RunningDrill::SetCurrent(this);
    scene().OnDestroyed([] { core::RunningDrill::SetCurrent(nullptr); });
}

void GameController::OpenView(core::View view) {
    if (auto* menus = ui::MenuController::Instance()) menus->OpenView(view, false);
}

void GameController::HideQuitDialog() {
    if (auto* menus = ui::MenuController::Instance())
        if (menus->QuitDialog) menus->QuitDialog->SetActive(false);
}

void GameController::PunchScale(platform::LabelBase& label) {
    if (ui::Effects::instance) ui::Effects::instance->PunchScale(label.rect());
}

void GameController::FadeScaleAppear(platform::LabelBase& label) {
    if (ui::Effects::instance) ui::Effects::instance->FadeScaleAppear(label.rect());
}

void GameController::PlayCorrect() {
    if (services::SoundController::sound) services::SoundController::sound->PlayCorrect();
}
void GameController::PlayWrong() {
    if (services::SoundController::sound) services::SoundController::sound->PlayWrong();
}
void GameController::PlayLevelUpSound() {
    if (services::SoundController::sound) services::SoundController::sound->PlaylevelUp();
}
void GameController::PlayBestScore() {
    if (services::SoundController::sound) services::SoundController::sound->PlaybestScore();
}
void GameController::PlayGameOver() {
    if (services::SoundController::sound) services::SoundController::sound->PlayGameOver();
}

int32_t GameController::StoredBestScore() {
    auto* store = persist::DataController::Instance();
    return store ? store->best_score : 0;
}

void GameController::CountGamePlayed() {
    if (auto* store = persist::DataController::Instance()) store->games_played += 1;
}

}  // namespace numerate::drill
