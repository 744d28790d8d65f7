// The language choice: the title and one button per language unit, captioned with the
// language's own name in that language's font. Language wires the clicks when it starts.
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
        if (!button || !button->targetGraphic) return;
        button->targetGraphic->color = button->interactable ? theme::kSurface : theme::kAccent;
    }
};

}  // namespace

void BuildLanguagesView(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& panel = MakePanel(s, refs.views, "Languages");
    refs.panel(core::View::Languages) = &panel;

    platform::TextLabel& title = MakeLabel(s, &panel, "Title", "Language", {0.5f, 1}, {0, -theme::kTopBarHeight / 2},
                                           {1080 - 2 * 260, theme::kTopBarHeight}, theme::kTitleSize);
    Localize(title, "languages_title");

    GameObject& list = MakeObject(s, &panel, "List", {0.5f, 1}, {0, 0}, {1080, 0});
    list.rect().Stretch(0, theme::kFooterHeight, 0, theme::kTopBarHeight);
    if (!refs.language) return;
    const float width = 1080 - 2 * theme::kMargin;
    const float step = theme::kTouchHeight + theme::kGap;
    float y = -theme::kGap - theme::kTouchHeight / 2;
    for (i18n::LanguageUnit& unit : refs.language->LanguageUnits) {
        platform::Button& button = MakeButton(s, &list, "Language_" + unit.name, LanguageOwnName(unit.name),
                                              {0.5f, 1}, {0, y}, {width, theme::kTouchHeight}, theme::kSurface);
        // The caption is the same in every language: its own font, never the one in use.
        CaptionOf(button)->SetFont(unit.font_asset);
        button.disabledTint = {1, 1, 1, 1};
        button.gameObject().AddComponent<SelectedLanguageFace>().button = &button;
        unit.button = &button;
        y -= step;
    }
}

}  // namespace numerate::scene
