// The navy background behind every view: a faint vertical gradient, darkest at the bottom,
// drawn as thin bands whose steps stay under one colour level.
#include <string>

#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {
constexpr int kBands = 24;
}  // namespace

void BuildBackground(SceneRefs& refs) {
    Scene& s = *refs.scene;
    platform::Image& base = MakeImage(s, refs.canvas, "Background", {0.5f, 0.5f}, {0, 0},
                                      {1080, 1920}, theme::kBackground);
    base.raycastTarget = false;
    const float height = 1920.0f / kBands;
    for (int i = 1; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        const Color c(theme::kBackground.r + (theme::kBackgroundTop.r - theme::kBackground.r) * t,
                      theme::kBackground.g + (theme::kBackgroundTop.g - theme::kBackground.g) * t,
                      theme::kBackground.b + (theme::kBackgroundTop.b - theme::kBackground.b) * t);
        MakeImage(s, &base.gameObject(), "Band" + std::to_string(i), {0.5f, 0},
                  {0, height * (static_cast<float>(i) + 0.5f)}, {1080, height}, c)
            .raycastTarget = false;
    }
}

}  // namespace numerate::scene
