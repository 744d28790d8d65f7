// The save notice: a dim rounded strip at the foot of the view, just above the footer row,
// over everything else and through to the controls beneath it for presses.
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/save_notice.h"

namespace numerate::scene {

void BuildSaveNotice(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& holder = s.CreateObject("SaveNotice", refs.overlays);
    holder.rect().Stretch();
    auto& notice = holder.AddComponent<ui::SaveNotice>();

    const float width = platform::RectTransform::kCanvasWidth - 2 * theme::kMargin;
    platform::Image& strip =
        MakeImage(s, &holder, "Strip", {0.5f, 0}, {0, theme::kFooterHeight + 70}, {width, 120},
                  theme::kSurfacePressed, theme::kCornerRadius);
    strip.raycastTarget = false;
    platform::TextLabel& line = MakeLabel(s, &strip.gameObject(), "Text", "", {0.5f, 0.5f}, {0, 0},
                                          {width - 60, 110}, theme::kCaptionSize, theme::kText);
    line.SetWordWrap(true);
    Localize(line, "");  // the text comes from the notice; the font follows the language
    notice.panel = &strip.gameObject();
    notice.history = refs.history;
    notice.text = &line;
}

}  // namespace numerate::scene
