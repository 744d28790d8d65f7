// The results of a learn drill: the summary line and the mark in its pulsing outline at the
// top, the 40 result lines in a scrolling card, and the restart button.
#include <string>

#include "drill/game_controller.h"
#include "platform/scroll_view.h"
#include "scene/fit_width.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

void BuildResultsView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "Results");
    refs.panel(core::View::Results) = &panel;
    drill::GameController& gc = *refs.gameController;

    platform::TextLabel& title = MakeLabel(s, &panel, "Title", "Results", {0.5f, 1}, {0, -theme::kTopBarHeight / 2},
                                           {1080 - 2 * 260, theme::kTopBarHeight}, theme::kTitleSize);
    Localize(title, "results_title");
    FitToWidth(title, 48);

    // The summary: the code writes it; the label follows the language's font.
    gc.LearnStats = &MakeLabel(s, &panel, "LearnStats", "", {0.5f, 1}, {-130, -330}, {700, 120}, 60, theme::kText,
                               platform::HorizontalAlignment::Left);
    Localize(*gc.LearnStats, "");
    FitToWidth(*gc.LearnStats, 32);

    // The mark: an outline that fills once and pulses while the results are shown. The
    // scale tween pulses around the outline's centre.
    platform::Image& outline = MakeImage(s, &panel, "MarkOutline", {0.5f, 1}, {360, -340}, {180, 180}, theme::kAccent);
    outline.fillMethod = platform::FillMethod::Radial360;
    outline.ringThickness = 14;
    outline.cornerRadius = 90;
    outline.raycastTarget = false;
    outline.gameObject().SetActive(false);
    gc.MarkOutline = &outline;
    gc.MarkValue = &MakeLabel(s, &panel, "MarkValue", "", {0.5f, 1}, {360, -340}, {180, 180}, 72);
    FitToWidth(*gc.MarkValue, 40);
    // The caption above the mark hides with it: a drill of 20 problems has no mark.
    platform::TextLabel& markCaption = MakeLabel(s, &gc.MarkValue->gameObject(), "Caption", "Your mark", {0.5f, 1},
                                                 {0, 30}, {300, 52}, 34, theme::kTextSecondary);
    Localize(markCaption, "mark");
    FitToWidth(markCaption, 22);
    gc.MarkValue->gameObject().SetActive(false);

    platform::Image& card = MakeImage(s, &panel, "Scroll", {0.5f, 0.5f}, {0, -5}, {960, 1020}, theme::kSurface,
                                      theme::kCornerRadius);
    card.gameObject().AddComponent<platform::RectMask>();
    platform::ScrollView& scroll = card.gameObject().AddComponent<platform::ScrollView>();
    platform::GameObject& content = s.CreateObject("Content", &card.gameObject());
    const float lineHeight = 76;
    content.rect().anchorMin = {0, 1};
    content.rect().anchorMax = {1, 1};
    content.rect().pivot = {0.5f, 1};
    content.rect().sizeDelta = {0, 40 * lineHeight + 40};
    scroll.content = &content.rect();
    gc.resultsContent = &content.rect();
    gc.LearnResultsTxts.clear();
    for (int i = 0; i < 40; ++i) {
        platform::TextLabel& line =
            MakeLabel(s, &content, "Line" + std::to_string(i), "", {0.5f, 1},
                      {0, -20 - lineHeight / 2 - static_cast<float>(i) * lineHeight}, {900, lineHeight},
                      theme::kResultLineSize, theme::kText, platform::HorizontalAlignment::Left);
        line.SetWordWrap(false);
        line.gameObject().SetActive(false);
        gc.LearnResultsTxts.push_back(&line);
    }

    // The menu repairs the view history first: restarting opens Game again, and its two
    // entries (Results and the Game before it) must be gone by then.
    platform::Button& restart = MakeButton(s, &panel, "Restart", "Try again", {0.5f, 0}, {0, 330}, {960, 160});
    Localize(*CaptionOf(restart), "restart_learn");
    ui::MenuController* menus = refs.menuController;
    restart.onClick.AddListener([menus, &gc] {
        if (menus) menus->RestartButton();
        gc.Restart();
    });
}

}  // namespace numerate::scene
