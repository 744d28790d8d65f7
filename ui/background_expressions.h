// The drifting background expressions: random arithmetic problems that type themselves into
// a label one after another, 2 s apart, while the label slowly changes size.
#pragma once

#include <string>

#include "engine/label.h"

namespace numerate::ui {

class BackgroundExpressions : public platform::Component {
public:
    platform::PlainLabel* PlainText = nullptr;  // the typing buffer, on the same object
    platform::TextLabel* Text = nullptr;        // shows the expression; on the object or below

    void GenerateNewText();
    void StartAnimateNewText(std::string newText);
    void OnUpdateAnimation();
    void OnAnimationComplete();

protected:
    void OnStart() override;
};

}  // namespace numerate::ui
