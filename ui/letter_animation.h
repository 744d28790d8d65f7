// Per-character animation of one rich-text label: the characters ride a travelling wave or
// are shaken and tilted at random, and optionally take random colours one at a time. It
// rewrites the label's own vertex arrays in place, starting each step from an unanimated
// copy that is taken again whenever the label is laid out anew.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/curve.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/matrix.h"
#include "platform/rich_text.h"

namespace numerate::ui {

enum class AnimationMode : int32_t { Wave = 0, Jitter = 1 };

class LetterAnimation : public platform::Component {
public:
    // Scene settings.
    AnimationMode MeshAnimationMode = AnimationMode::Wave;
    platform::AnimationCurve VertexCurve{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};
    float AngleMultiplier = 1;  // scale of the random tilt (Jitter)
    float CurveScale = 1;       // scale of the wave height (Wave) and of the shift (Jitter)
    bool animateColors = false;

    // Working state.
    platform::TextLabel* m_TextComponent = nullptr;
    bool hasTextChanged = false;
    platform::TextInfo* textInfo = nullptr;  // the label's own layout, rewritten in place
    std::vector<std::vector<platform::Vec3>> cachedMeshInfo;  // unanimated positions per sub-mesh
    platform::Matrix4x4 matrix;
    int loopCount = 0;
    float update_interval = 0.25f;
    float timer = 0;
    int currentCharacter = 0;
    std::vector<platform::Color32>* newVertexColors = nullptr;
    platform::Color32 c0;

    void ON_TEXT_CHANGED(platform::TextLabel* obj);
    void StartAnimation();
    void UpdateWave();
    void UpdateJitter();
    void UpdateColors();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    // Takes the unanimated copy when the text changed; false when there is nothing to move.
    bool BeginVertexStep();
    void EndVertexStep();
    // True when character i has a quad inside both the cached and the live arrays.
    bool Movable(const platform::CharacterInfo& c) const;

    platform::Event<platform::TextLabel*>::Token listener_ = 0;
    bool listening_ = false;
};

}  // namespace numerate::ui
