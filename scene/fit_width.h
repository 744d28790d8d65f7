// FitWidth: keeps a one-line label within its rectangle's width by lowering its font size
// when a longer text (a long caption in some language, a figure with its delta marker)
// would run past it, and restoring the size when the text fits again.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/label.h"
#include "platform/font.h"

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

// Keeps a row of fitted labels (the captions of buttons side by side) at one size: the
// smallest any of them needs. Its object must come after the labels' in the scene, so that
// it sees their sizes fitted in the same frame.
class SameSize : public platform::Component {
public:
    std::vector<platform::LabelBase*> labels;

protected:
    void OnLateUpdate() override;
};

// Adds FitWidth to the label's object with the label's present size as the base.
FitWidth& FitToWidth(platform::LabelBase& label, float minSize);

}  // namespace numerate::scene
