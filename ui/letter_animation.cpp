// Per-character animation of a rich-text label.
#include "ui/letter_animation.h"

#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/motion.h"

namespace numerate::ui {

using platform::CharacterInfo;
using platform::Vec3;

// Laying the label out at creation means its vertex arrays are filled before any other step reads
// them. A missing label is tolerated here and in the later steps.
void LetterAnimation::OnCreate() {
    m_TextComponent = GetComponent<platform::TextLabel>();
    if (m_TextComponent) m_TextComponent->ForceMeshUpdate();
}

void LetterAnimation::OnEnable() {
    // The guard keeps one registration per enabled period. A second AddListener would overwrite
    // listener_, and the first could no longer be removed.
    if (!listening_) {
        listener_ = platform::TextLabel::TextChanged().AddListener(
            [this](platform::TextLabel* label) { ON_TEXT_CHANGED(label); });
        listening_ = true;
    }
    // The label may have been laid out while nobody listened: the copy would not match.
    hasTextChanged = true;
}

// The listener captures this, so it has to be removed before the component goes away.
void LetterAnimation::OnDisable() {
    if (listening_) platform::TextLabel::TextChanged().RemoveListener(listener_);
    listening_ = false;
}

void LetterAnimation::ON_TEXT_CHANGED(platform::TextLabel* obj) {
    // The event is shared by all labels, so others are filtered out. Only a flag is set; the copy
    // is taken at the next vertex step.
    if (obj == m_TextComponent) hasTextChanged = true;
}

void LetterAnimation::OnStart() {
    StartAnimation();
}

// Sets textInfo, without which OnUpdate does nothing. The interval and the curve's wrapping are
// chosen only here, so call it again after changing MeshAnimationMode.
void LetterAnimation::StartAnimation() {
    if (m_TextComponent) {
        m_TextComponent->ForceMeshUpdate();
        textInfo = &m_TextComponent->mutableTextInfo();
    }
    loopCount = 0;
    hasTextChanged = true;
    if (MeshAnimationMode == AnimationMode::Jitter) {
        update_interval = 0.25f;
    } else {
        // The wave's curve position grows past 1 as loopCount rises; looping repeats the curve
        // instead of holding its end value.
        VertexCurve.preWrapMode = platform::WrapMode::Loop;
        VertexCurve.postWrapMode = platform::WrapMode::Loop;
        update_interval = 0;
    }
}

void LetterAnimation::OnUpdate() {
    if (!textInfo || platform::Motion::Reduced()) return;  // the letters stay as laid out
    timer += platform::Time::deltaTime();
    if (timer < update_interval) return;
    // The excess is dropped, not carried over: with frames of 0.1 s and an interval of 0.25 s, a
    // step runs every 0.3 s. An interval of 0 steps every frame.
    timer = 0;
    if (MeshAnimationMode == AnimationMode::Jitter)
        UpdateJitter();
    else
        UpdateWave();
    if (animateColors) UpdateColors();
}

// Call before writing any vertex: both step methods read positions from this copy and write to the
// label's arrays, so offsets do not add up from step to step.
bool LetterAnimation::BeginVertexStep() {
    if (!textInfo) return false;
    if (hasTextChanged) {
        // The only allocation of the animation: the copy grows to the new layout's size.
        const auto& meshes = textInfo->meshInfo;
        cachedMeshInfo.resize(meshes.size());
        for (size_t m = 0; m < meshes.size(); ++m)
            cachedMeshInfo[m].assign(meshes[m].vertices.begin(), meshes[m].vertices.end());
        hasTextChanged = false;
    }
    return true;
}

void LetterAnimation::EndVertexStep() {
    // The renderer draws the label's arrays as they stand; this marks every sub-mesh redrawn.
    if (m_TextComponent) m_TextComponent->UpdateGeometry();
    ++loopCount;
}

bool LetterAnimation::Movable(const CharacterInfo& c) const {
    if (!c.isVisible) return false;
    const size_t m = static_cast<size_t>(c.materialReferenceIndex);
    if (c.materialReferenceIndex < 0 || m >= cachedMeshInfo.size() ||
        m >= textInfo->meshInfo.size())
        return false;
    // A character owns four consecutive vertices, so the fourth must exist too: vertexIndex 4
    // needs at least 8 entries in both arrays. The sign is tested before this value is used.
    const size_t last = static_cast<size_t>(c.vertexIndex) + 3;
    return c.vertexIndex >= 0 && last < cachedMeshInfo[m].size() &&
           last < textInfo->meshInfo[m].vertices.size();
}

void LetterAnimation::UpdateWave() {
    if (!BeginVertexStep()) return;
    const int count = textInfo->characterCount;
    for (int i = 0; i < count && i < static_cast<int>(textInfo->characterInfo.size()); ++i) {
        const CharacterInfo& c = textInfo->characterInfo[i];
        if (!Movable(c)) continue;
        const std::vector<Vec3>& s = cachedMeshInfo[c.materialReferenceIndex];
        std::vector<Vec3>& d = textInfo->meshInfo[c.materialReferenceIndex].vertices;
        // One curve length spans the text and passes in 50 steps. With 8 characters, character 2
        // starts at 0.25, where the default curve gives 2; after 25 steps it is at 0.75, again 2.
        // Crests travel towards the first character.
        const float t = static_cast<float>(i) / static_cast<float>(count) +
                        static_cast<float>(loopCount) / 50.0f;
        const float h = VertexCurve.Evaluate(t) * CurveScale;
        for (int j = 0; j < 4; ++j) d[c.vertexIndex + j] = s[c.vertexIndex + j] + Vec3{0, h, 0};
    }
    EndVertexStep();
}

void LetterAnimation::UpdateJitter() {
    if (!BeginVertexStep()) return;
    platform::Random& random = scene().random();
    const int count = textInfo->characterCount;
    for (int i = 0; i < count && i < static_cast<int>(textInfo->characterInfo.size()); ++i) {
        const CharacterInfo& c = textInfo->characterInfo[i];
        if (!Movable(c)) continue;
        const std::vector<Vec3>& s = cachedMeshInfo[c.materialReferenceIndex];
        std::vector<Vec3>& d = textInfo->meshInfo[c.materialReferenceIndex].vertices;
        const int v = c.vertexIndex;
        // Midpoint of two opposite corners: (10, 0) and (18, 20) give (14, 10). With z at 0, depth
        // is left out of the shift.
        const Vec3 centre{(s[v].x + s[v + 2].x) / 2, (s[v].y + s[v + 2].y) / 2, 0};
        const float a = random.Range(-0.25f, 0.25f);
        const float b = random.Range(-0.25f, 0.25f);
        const float r = random.Range(-5.0f, 5.0f);
        matrix = platform::Matrix4x4::TRS({a * CurveScale, b * CurveScale, 0}, r * AngleMultiplier,
                                          {1, 1, 1});
        // Subtracting the centre makes the letter turn about its own middle; otherwise it would
        // swing around the label's origin. Adding it back returns the letter to its place, plus
        // the random shift.
        for (int j = 0; j < 4; ++j) d[v + j] = matrix.MultiplyPoint3x4(s[v + j] - centre) + centre;
    }
    EndVertexStep();
}

// Colours one character per call, so a text of 10 takes 10 steps for a full pass. Earlier
// characters keep their colour meanwhile.
void LetterAnimation::UpdateColors() {
    if (!textInfo) return;
    const int count =
        std::min(textInfo->characterCount, static_cast<int>(textInfo->characterInfo.size()));
    // Nothing to colour in an empty text; after the text got shorter the cursor starts over.
    if (count <= 0) return;
    if (currentCharacter >= count || currentCharacter < 0) currentCharacter = 0;
    const CharacterInfo& c = textInfo->characterInfo[currentCharacter];
    const size_t m = static_cast<size_t>(c.materialReferenceIndex);
    if (c.isVisible && c.materialReferenceIndex >= 0 && m < textInfo->meshInfo.size()) {
        // Looked up on every call, because characters can lie in different sub-meshes and a new
        // layout can replace the arrays.
        newVertexColors = &textInfo->meshInfo[m].colors32;
        if (c.vertexIndex >= 0 &&
            static_cast<size_t>(c.vertexIndex) + 3 < newVertexColors->size()) {
            platform::Random& random = scene().random();
            const auto r = static_cast<uint8_t>(random.Range(0, 255));
            const auto g = static_cast<uint8_t>(random.Range(0, 255));
            const auto b = static_cast<uint8_t>(random.Range(0, 255));
            c0 = {r, g, b, 255};
            for (int j = 0; j < 4; ++j) (*newVertexColors)[c.vertexIndex + j] = c0;
            // EndVertexStep has already run in this update, so the new colours need a push of
            // their own.
            if (m_TextComponent) m_TextComponent->UpdateGeometry();
        }
    }
    // Advances past invisible characters too, so a space costs one step without stalling the pass.
    // With 5 characters, 4 is followed by 0.
    currentCharacter = (currentCharacter + 1) % count;
}

}  // namespace numerate::ui
