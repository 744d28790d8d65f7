// The statistics screen: folds a finished game into the stored totals and fills the labels.
#include <memory>

#include "drill/game_controller.h"
#include "persist/data_controller.h"
#include "platform/number_format.h"

namespace numerate::drill {

void GameController::ShowStatisctics(bool update) {
    if (update) {
        if (auto* store = persist::DataController::Instance()) {
            auto fold = [](std::shared_ptr<core::StatisticUnit>& total, const core::StatisticUnit& game) {
                if (!total) total = std::make_shared<core::StatisticUnit>();
                total->add += game.add;
                total->sub += game.sub;
                total->mult += game.mult;
                total->div += game.div;
            };
            fold(store->TotalSums, TotalSums);
            fold(store->CorrectSums, CorrectSums);
            fold(store->TotalAnswerTime, TotalAnswerTime);
            if (score > store->best_score) store->best_score = score;
            if (currentLevel > store->best_level) store->best_level = currentLevel;
            store->Save();
        }
    }
    if (lg_score) lg_score->SetText(platform::FormatInt(score));
    if (lg_level) lg_level->SetText(platform::FormatInt(currentLevel));
}

}  // namespace numerate::drill
