// The score and the levels: a right answer is worth ten points a level, and a level is left
// for the next at a score that grows with it.
#include "drill/drill_model.h"

namespace numerate::drill {

namespace {

// The score at which a level is left for the next one.
int32_t LevelThreshold(int32_t level) {
    switch (level) {
        case 1:
            return 50;
        case 2:
            return 300;
        case 3:
            return 500;
        default:
            return level * (level - 2) * 100;
    }
}

}  // namespace

bool DrillModel::AddPoints() {
    score += 10 * currentLevel;
    return score >= LevelThreshold(currentLevel);
}

}  // namespace numerate::drill
