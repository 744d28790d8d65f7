// The statistics screen: folds a finished game into the stored totals and fills the labels.
#include "drill/game_controller.h"
#include "platform/number_format.h"

namespace numerate::drill {

void GameController::ShowStatisctics(bool update) {
    if (update) FoldGameIntoStore();
    if (lg_score) lg_score->SetText(platform::FormatInt(score));
    if (lg_level) lg_level->SetText(platform::FormatInt(currentLevel));
}

}  // namespace numerate::drill
