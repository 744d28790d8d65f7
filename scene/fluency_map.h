// The fluency view's behaviour: it reads the practice history when the view opens (never
// per frame), colours the 10 x 10 map of the chosen operation's basic facts by state, shows
// each operation's score on its tab and a pressed fact's detail, starts the practice drill
// and erases the history after its confirmation.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/operations.h"
#include "core/practice_source.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/selectable.h"
#include "history/fluency.h"
#include "history/history_recorder.h"

namespace numerate::drill {
class GameController;
}
namespace numerate::history {
class HistoryRecorder;
}

namespace numerate::scene {

class FluencyMap : public platform::Component {
public:
    // Scene fields.
    history::HistoryRecorder* recorder = nullptr;  // its open database is read
    drill::GameController* game = nullptr;
    std::array<platform::Image*, core::kOperationCount> tabFaces{};  // by operation id - 1
    std::array<platform::TextLabel*, core::kOperationCount> tabCaptions{};
    std::array<platform::Image*, history::kFacts> cells{};  // by fact number
    std::array<platform::TextLabel*, history::kFacts> cellTexts{};
    std::array<platform::TextLabel*, history::kFacts> cellMarks{};  // the state's mark
    platform::TextLabel* corner = nullptr;  // the operation's sign where the headings meet
    std::array<platform::TextLabel*, 10> rowHeads{};
    std::array<platform::TextLabel*, 10> columnHeads{};
    std::array<platform::Image*, 10> rowFaces{};     // the headings are buttons: a press
    std::array<platform::Image*, 10> columnFaces{};  // chooses its row or column to practise
    platform::TextLabel* detail = nullptr;
    std::array<platform::Toggle*, 4> fluencyToggles{};  // 2, 3, 5, 10 s
    std::array<platform::TextLabel*, 4> fluencyCaptions{};
    platform::Color newColor, learningColor, slippingColor, fluentColor, tabOn, tabOff;
    platform::Color onNewColor, onStateColor;  // a cell's text: on a new one, on a filled one
    platform::Color headOn, headOff, headTextOn, headTextOff;  // chosen headings and others

    // The mark (an icon-font glyph, or "" for the new facts' outline) and the localized name
    // of a state, as the cells, the legend and the detail show them.
    static const char* StateMark(history::FactState state);
    std::string StateName(history::FactState state) const;

    int32_t operationId() const { return operationId_; }
    const std::optional<history::OperationFluency>& fluency(int32_t operationId) const {
        return fluency_[static_cast<size_t>(operationId - 1)];
    }

    void Refresh();  // reads the history for every operation
    void SelectOperation(int32_t operationId);
    void ShowDetail(int fact);
    void SetFluencySeconds(int seconds);  // the practice menu's setting: 2, 3, 5 or 10
    void Practise();  // a practice drill of the chosen operation, in the chosen facts
    // What to practise: the rows (x) and columns (y) chosen on the map, kept per operation in
    // the preferences; none chosen is every fact.
    void ToggleRow(int x);     // 1..10
    void ToggleColumn(int y);  // 1..10
    void ChooseAll();
    core::PracticeFacts ChosenFacts() const;
    static std::string RowsPref(int32_t operationId);
    static std::string ColumnsPref(int32_t operationId);
    void EraseHistory();  // after the confirmation

protected:
    // Read each time the view is shown. The scene's load enables every view once before the
    // menus hide all but the first; that enable reads nothing, so the first frame never
    // waits for the history.
    void OnEnable() override {
        if (loadedOnce_) Refresh();
        loadedOnce_ = true;
    }

private:
    void Paint();
    void ShowChoice();  // the detail line says what Practise will ask
    int Rows() const;
    int Columns() const;
    std::string Text(const char* key, const char* english) const;

    int32_t operationId_ = 3;
    std::array<std::optional<history::OperationFluency>, core::kOperationCount> fluency_;
    bool loadedOnce_ = false;
    // What the last read was of: the history's change mark and the fluency time.
    std::optional<history::ReadMark> readMark_;
    double readSeconds_ = 0;
};

}  // namespace numerate::scene
