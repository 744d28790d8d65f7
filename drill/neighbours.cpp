// The drill controller's calls into its neighbours: view navigation, effects, sounds, the
// save store and the string table, gathered here so each call site is one line.
#include "drill/game_controller.h"

namespace numerate::drill {

void GameController::ConnectNeighbours() {}

void GameController::OpenView(core::View view) { (void)view; }

void GameController::HideQuitDialog() {}

void GameController::PunchScale(platform::LabelBase& label) { (void)label; }

void GameController::FadeScaleAppear(platform::LabelBase& label) { (void)label; }

void GameController::PlayCorrect() {}
void GameController::PlayWrong() {}
void GameController::PlayLevelUpSound() {}
void GameController::PlayBestScore() {}
void GameController::PlayGameOver() {}

int32_t GameController::StoredBestScore() { return 0; }

void GameController::CountGamePlayed() {}

void GameController::FoldGameIntoStore() {}

std::string GameController::LocalizedString(const std::string& key) { return key == "results" ? "Correct answers" : ""; }

}  // namespace numerate::drill
