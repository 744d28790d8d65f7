// The language choice: the title and one button per language unit, captioned with the
// language's own name in that language's font. Language wires the clicks when it starts.
#include <algorithm>

#include "core/wired.h"
#include "engine/scroll_view.h"
#include "i18n/font_paths.h"
#include "i18n/language.h"
#include "scene/language_setup.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {

// The button of the language in use is the one not interactable: it shows in the accent
// colour, at full strength, rather than dimmed like a disabled control.
class SelectedLanguageFace : public platform::Component {
public:
    platform::Button* button = nullptr;

protected:
    void OnLateUpdate() override {
        if (!NUMERATE_WIRED(button && button->targetGraphic)) return;
        button->targetGraphic->color = button->interactable ? theme::kSurface : theme::kAccent;
    }
};

}  // namespace

void BuildLanguagesView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Languages");
    refs.panel(core::View::Languages) = &panel;

    MakeViewTitle(s, panel, {.text = "Language", .key = "languages_title", .fitMin = 0});

    // Between the top bar and the footer.
    GameObject& list = MakeObject(s, &panel, "List", kTop, {0, 0}, {1080, 0});
    list.rect().Stretch(0, theme::kFooterHeight, 0, theme::kTopBarHeight);
    if (!NUMERATE_WIRED(refs.language)) return;
    const float listHeight =
        platform::RectTransform::kCanvasHeight - theme::kFooterHeight - theme::kTopBarHeight;
    const int count = static_cast<int>(refs.language->LanguageUnits.size());
    // Without the CJK font package the list says what to install, above the buttons, where it
    // shows without scrolling (their own names still show, from the game's subset of them).
    const bool cjkMissing = !i18n::CjkFontInstalled();
    constexpr float kNoteHeight = 3 * theme::kCaptionSize * 1.3f;
    const float height = theme::kGap +
                         static_cast<float>(count) * (theme::kTouchHeight + theme::kGap) +
                         (cjkMissing ? kNoteHeight + theme::kGap : 0);
    // More buttons than the space holds: they scroll in a clipped column of their own.
    GameObject* column = &list;
    if (height > listHeight) {
        list.AddComponent<platform::RectMask>();
        platform::ScrollView& scroll = list.AddComponent<platform::ScrollView>();
        column = &s.CreateObject("Content", &list);
        column->rect().anchorMin = {0, 1};
        column->rect().anchorMax = {1, 1};
        column->rect().pivot = {0.5f, 1};
        column->rect().sizeDelta = {0, height};
        scroll.content = &column->rect();
    }
    const float columnHeight = std::max(height, listHeight);
    std::vector<LayoutItem> rows;
    if (cjkMissing) rows.push_back({.extent = kNoteHeight, .cross = 1080 - 2 * theme::kMargin});
    const size_t first = rows.size();  // the slot of the first language button
    for (const LayoutItem& row :
         Repeat(count, {.extent = theme::kTouchHeight, .cross = 1080 - 2 * theme::kMargin}))
        rows.push_back(row);
    const auto slots = LayoutColumn(
        {.size = {1080, columnHeight}, .gap = theme::kGap, .padding = {.top = theme::kGap}}, rows);
    if (cjkMissing) {
        MakeLabel(s, column,
                  {.name = "CjkFontNote",
                   .text = std::string("Japanese and Chinese need the fonts of the package ") +
                           i18n::kCjkFontPackage + ".",
                   .key = "languages_cjk_fonts",
                   .box = In(slots.front(), kTop),
                   .fontSize = theme::kCaptionSize,
                   .color = theme::kTextSecondary});
    }
    for (int i = 0; i < count; ++i) {
        i18n::LanguageUnit& unit = refs.language->LanguageUnits[static_cast<size_t>(i)];
        platform::Button& button =
            MakeButton(s, column,
                       {.name = "Language_" + unit.name,
                        .caption = LanguageOwnName(unit.name),
                        .box = In(slots[first + static_cast<size_t>(i)], kTop),
                        .face = theme::kSurface});
        // The caption is the same in every language: its own font, never the one in use.
        CaptionOf(button)->SetFont(unit.font_asset);
        button.disabledTint = {1, 1, 1, 1};
        button.gameObject().AddComponent<SelectedLanguageFace>().button = &button;
        unit.button = &button;
    }
}

}  // namespace numerate::scene
