// FitWidth: keeps a one-line label within its rectangle's width by lowering its font size
// when a longer text (a long caption in some language, a figure with its delta marker)
// would run past it, and restoring the size when the text fits again.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/font.h"
#include "platform/label.h"

namespace numerate::scene {

class FitWidth : public platform::Component {
public:
    float baseSize = 48;  // the size the label has while its text fits
    float minSize = 24;   // never smaller than this

    // Fits the label on the object now (the late step does it after each change).
    void Fit();

protected:
    void OnStart() override { Fit(); }
    void OnLateUpdate() override;

private:
    std::string fittedText_;
    const platform::FontAsset* fittedFont_ = nullptr;
    float fittedWidth_ = -1;
};

// Adds FitWidth to the label's object with the label's present size as the base.
FitWidth& FitToWidth(platform::LabelBase& label, float minSize);

}  // namespace numerate::scene
