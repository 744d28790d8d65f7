// QuestionLine: keeps the question and its answer slot (and, while shown, a label after the
// slot) on one line, centred together, and lowers the font sizes together when a long
// problem ("999 + 999 = ????") would not fit.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/label.h"

namespace numerate::scene {

class QuestionLine : public platform::Component {
public:
    platform::LabelBase* question = nullptr;  // right-aligned in its box
    platform::LabelBase* input = nullptr;     // left-aligned in its box
    platform::LabelBase* extra = nullptr;     // optional, after the slot while shown (left-aligned)
    float width = 960;                        // room of the whole line
    float gap = 30;                           // between "=" and the slot, at the base size
    float baseSize = 170;                     // both labels' size while the line fits
    float minSize = 72;

    // Places the pair now (the late step does it after each new problem).
    void Fit();

protected:
    void OnStart() override { Fit(); }
    void OnLateUpdate() override;

private:
    bool ExtraShown() const;
    float ExtraWidth() const;  // 0 while the extra label is hidden or empty

    std::string fittedQuestion_;
    size_t fittedInputLength_ = 0;
    std::string fittedExtra_;
};

}  // namespace numerate::scene
