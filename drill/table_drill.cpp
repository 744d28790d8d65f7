// The times-table drill: a learn drill of the multiplication table up to 10 x 10, both ways,
// each problem typed or answered by the buttons at random, whatever the learn menu says.
#include "drill/game_controller.h"
#include "drill/learn_drill.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace numerate::drill {

class TableDrill final : public LearnDrill {
public:
    core::DrillKind id() const override { return core::DrillKind::TableDrill; }
    void Restart(GameController& gc) const override { gc.StartLearn(true); }
    std::vector<int32_t> Operations(const GameController&) const override { return {3, 4}; }

protected:
    void ChooseInput(GameController& gc) const override {
        gc.SetInputActive(gc.scene().random().Value() > 0.5f);
    }
};

const Kind& TableDrillKind() {
    static const TableDrill kind;
    return kind;
}

}  // namespace numerate::drill
