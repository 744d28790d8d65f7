// The times-table drill: a learn drill of the multiplication table up to 10 x 10, both ways,
// each problem typed or answered by the buttons at random, whatever the learn menu says.
#include "drill/drill_model.h"
#include "drill/learn_drill.h"

namespace numerate::drill {

class TableDrill final : public LearnDrill {
public:
    core::DrillKind id() const override { return core::DrillKind::TableDrill; }
    void Restart(DrillModel& gc) const override { gc.StartLearn(true); }
    std::vector<int32_t> Operations(const DrillModel&) const override { return {3, 4}; }

protected:
    void ChooseInput(DrillModel& gc) const override {
        gc.SetInputActive(gc.random().Value() > 0.5f);
    }
};

const Kind& TableDrillKind() {
    static const TableDrill kind;
    return kind;
}

}  // namespace numerate::drill
