// The results of a learn drill: the summary line and the mark in its pulsing outline at the
// top, the 40 result lines in a scrolling card, and the restart button.
#include <string>

#include "core/wired.h"
#include "engine/scroll_view.h"
#include "i18n/multi_text.h"
#include "scene/drill_display.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {
constexpr int kResultLines = 40;  // one per problem of the longest drill
}  // namespace

void BuildResultsView(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& panel = MakePanel(s, refs.views, "Results");
    refs.panel(core::View::Results) = &panel;
    drill::GameController& gc = *refs.gameController;

    MakeViewTitle(s, panel, {.text = "Results", .key = "results_title"});

    // The summary: the code writes it; the label follows the language's font.
    gc.LearnStats =
        &MakeLabel(s, &panel,
                   {.name = "LearnStats",
                    .key = "",
                    .box = {.anchor = kTop, .position = {-130, -330}, .size = {700, 120}},
                    .fontSize = 60,
                    .align = platform::HorizontalAlignment::Left,
                    .fitMin = 32});

    // The mark: an outline that fills once and pulses while the results are shown. The
    // scale tween pulses around the outline's centre.
    platform::Image& outline =
        MakeImage(s, &panel, "MarkOutline", {0.5f, 1}, {360, -340}, {180, 180}, theme::kAccent);
    outline.fillMethod = platform::FillMethod::Radial360;
    outline.ringThickness = 14;
    outline.cornerRadius = 90;
    outline.raycastTarget = false;
    outline.gameObject().SetActive(false);
    gc.MarkOutline = &outline;
    gc.MarkValue = &MakeLabel(s, &panel,
                              {.name = "MarkValue",
                               .box = {.anchor = kTop, .position = {360, -340}, .size = {180, 180}},
                               .fontSize = 72,
                               .fitMin = 40});
    // The caption above the mark hides with it: a drill of 20 problems has no mark.
    MakeLabel(s, &gc.MarkValue->gameObject(),
              {.name = "Caption",
               .text = "Your mark",
               .key = "mark",
               .box = {.anchor = kTop, .position = {0, 30}, .size = {300, 52}},
               .fontSize = 34,
               .color = theme::kTextSecondary,
               .fitMin = 22});
    gc.MarkValue->gameObject().SetActive(false);

    platform::Image& card = MakeImage(s, &panel, "Scroll", {0.5f, 0.5f}, {0, -5}, {960, 1020},
                                      theme::kSurface, theme::kCornerRadius);
    card.gameObject().AddComponent<platform::RectMask>();
    platform::ScrollView& scroll = card.gameObject().AddComponent<platform::ScrollView>();
    scroll.keyboardScrolls = true;
    platform::GameObject& content = s.CreateObject("Content", &card.gameObject());
    const float lineHeight = 76;
    const float padding = 20;  // above the first line and below the last
    content.rect().anchorMin = {0, 1};
    content.rect().anchorMax = {1, 1};
    content.rect().pivot = {0.5f, 1};
    content.rect().sizeDelta = {0, kResultLines * lineHeight + 2 * padding};
    scroll.content = &content.rect();
    gc.resultsContent = &content.rect();
    gc.LearnResultsTxts.clear();
    const auto lines = LayoutColumn(
        {.size = {960, kResultLines * lineHeight + 2 * padding}, .padding = {.top = padding}},
        Repeat(kResultLines, {.extent = lineHeight, .cross = 900}));
    for (size_t i = 0; i < lines.size(); ++i) {
        platform::TextLabel& line = MakeLabel(s, &content,
                                              {.name = "Line" + std::to_string(i),
                                               .box = In(lines[i], kTop),
                                               .fontSize = theme::kResultLineSize,
                                               .align = platform::HorizontalAlignment::Left});
        line.SetWordWrap(false);
        line.gameObject().SetActive(false);
        gc.LearnResultsTxts.push_back(&line);
    }
    ResultLinesBounds& bounds = card.gameObject().AddComponent<ResultLinesBounds>();
    bounds.content = &content.rect();
    bounds.lines = gc.LearnResultsTxts;
    bounds.lineHeight = lineHeight;
    bounds.padding = 2 * padding;

    // The menu repairs the view history first: restarting opens Game again, and its two
    // entries (Results and the Game before it) must be gone by then.
    ui::MenuController* menus = refs.menuController;
    platform::Button& restart =
        MakeButton(s, &panel,
                   {.name = "Restart",
                    .caption = "Try again",
                    .key = "restart_learn",
                    .box = {.anchor = kBottom, .position = {0, 330}, .size = {960, 160}},
                    .onClick = [menus, &gc] {
                        if (NUMERATE_WIRED(menus)) menus->RestartButton();
                        gc.Restart();
                    }});
    // After a practice drill that had nothing more to teach, the button starts a review.
    if (platform::TextLabel* caption = CaptionOf(restart))
        if (auto* text = caption->gameObject().GetComponent<i18n::MultiText>()) {
            RestartCaption& follow = panel.AddComponent<RestartCaption>();
            follow.drill = &gc;
            follow.caption = text;
        }
}

}  // namespace numerate::scene
