// The results of a learn drill: the summary line and the mark in its outline at the top, the
// 40 result lines in a scrolling card, and the restart button.
#include <string>

#include "drill/game_controller.h"
#include "platform/scroll_view.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildResultsView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "Results");
    refs.panel(core::View::Results) = &panel;
    drill::GameController& gc = *refs.gameController;

    gc.LearnStats = &MakeLabel(s, &panel, "LearnStats", "", {0.5f, 1}, {-160, -300}, {640, 120}, theme::kBodySize,
                               theme::kText, platform::HorizontalAlignment::Left);
    platform::Image& outline = MakeImage(s, &panel, "MarkOutline", {0.5f, 1}, {340, -300}, {200, 200}, theme::kAccent);
    outline.fillMethod = platform::FillMethod::Radial360;
    outline.ringThickness = 14;
    outline.cornerRadius = 100;
    outline.raycastTarget = false;
    outline.gameObject().SetActive(false);
    gc.MarkOutline = &outline;
    gc.MarkValue = &MakeLabel(s, &panel, "MarkValue", "", {0.5f, 1}, {340, -300}, {200, 200}, theme::kTitleSize);
    gc.MarkValue->gameObject().SetActive(false);

    platform::Image& card = MakeImage(s, &panel, "Scroll", {0.5f, 0.5f}, {0, 10}, {960, 1040}, theme::kSurface,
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

    platform::Button& restart = MakeButton(s, &panel, "Restart", "Try again", {0.5f, 0}, {0, 330}, {960, 160});
    Localize(*CaptionOf(restart), "restart_learn");
    restart.onClick.AddListener([&gc] { gc.Restart(); });
}

}  // namespace numerate::scene
