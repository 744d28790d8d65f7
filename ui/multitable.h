// The multiplication-table view: the table of one digit, one row per multiplier, and the
// row of digit push buttons of which the one of the digit shown stays pressed.
#pragma once

#include <string>
#include <vector>

#include "engine/label.h"
#include "ui/button_push.h"

namespace numerate::ui {

class Multitable : public platform::Component {
public:
    std::vector<platform::TextLabel*> ExpressionTxts;  // row i shows multiplier i + 1
    std::vector<ButtonPush*> DigBtns;                  // entry i belongs to digit i + 1
    int prevIndex = 0;                                 // DigBtns index of the digit shown

    // Digit from 1 to the number of digit buttons; any other is refused (logged), since it
    // would leave prevIndex pointing past the buttons.
    void UpdateTable(int digit);

    // The text of the row of multiplier n in the table of digit.
    static std::string RowText(int digit, int n);

protected:
    void OnStart() override;
};

}  // namespace numerate::ui
