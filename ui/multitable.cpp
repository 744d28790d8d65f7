// The multiplication-table view.
#include "ui/multitable.h"

#include "core/glyphs.h"
#include "platform/log.h"

namespace numerate::ui {

void Multitable::OnStart() {
    UpdateTable(1);
}

std::string Multitable::RowText(int digit, int n) {
    const int p = digit * n;
    std::string row = std::to_string(digit);
    // The sign comes from the icon font, at half size and raised so it sits mid-line.
    row += " <size=50%><voffset=0.3em>";
    row += core::kGlyphCross;
    row += "</voffset></size> ";
    row += std::to_string(n);
    // A one-digit product gets a second space so the products line up on the right.
    row += (p >= 0 && p <= 9) ? " =  " : " = ";
    row += std::to_string(p);
    return row;
}

void Multitable::UpdateTable(int digit) {
    if (digit < 1 || digit > static_cast<int>(DigBtns.size())) {
        platform::Log::Warning("Multitable: no digit button for " + std::to_string(digit));
        return;
    }
    // Releases the button of the digit shown so far; at start-up, with none pressed yet,
    // this presses the button of digit 1.
    if (prevIndex >= 0 && prevIndex < static_cast<int>(DigBtns.size()) && DigBtns[prevIndex])
        DigBtns[prevIndex]->ClickAction();
    for (size_t i = 0; i < ExpressionTxts.size(); ++i)
        if (ExpressionTxts[i]) ExpressionTxts[i]->SetText(RowText(digit, static_cast<int>(i) + 1));
    prevIndex = digit - 1;
}

}  // namespace numerate::ui
