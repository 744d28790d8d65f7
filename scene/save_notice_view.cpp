// The save notice: a dim rounded strip at the foot of the view, just above the footer row,
// over everything else and through to the controls beneath it for presses, but for the
// button at its right end that dismisses a failure's notice.
#include "core/glyphs.h"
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
    constexpr float kHeight = 230, kButton = 110;
    platform::Image& strip =
        MakeImage(s, &holder, "Strip", {0.5f, 0}, {0, theme::kFooterHeight + 20 + kHeight / 2},
                  {width, kHeight}, theme::kSurfacePressed, theme::kCornerRadius);
    strip.raycastTarget = false;
    platform::TextLabel& line =
        MakeLabel(s, &strip.gameObject(), "Text", "", {0.5f, 0.5f}, {-(kButton + 20) / 2, 0},
                  {width - 60 - kButton - 20, kHeight - 20}, 34, theme::kText);
    line.SetWordWrap(true);
    platform::Button& dismiss = MakeButton(s, &strip.gameObject(),
                                           {.name = "Dismiss",
                                            .caption = core::kGlyphCross,
                                            .box = {.anchor = {1, 0.5f},
                                                    .position = {-20 - kButton / 2, 0},
                                                    .size = {kButton, kButton}},
                                            .face = theme::kSurface,
                                            .fontSize = 44,
                                            .captionPadding = {8, 8, 8, 8},
                                            .onClick = [&notice] { notice.Dismiss(); }});
    notice.dismiss = &dismiss.gameObject();
    Localize(line, "");  // the text comes from the notice; the font follows the language
    notice.panel = &strip.gameObject();
    notice.history = refs.history;
    notice.text = &line;
}

}  // namespace numerate::scene
