// The chrome over every view: the top bar with the back button at its left, and the footer
// row of buttons at the bottom. The menu controller slides the back button out of sight on
// the main menu and the footer out of sight on the statistics and game views.
#include "platform/key_binding.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

namespace {

// The back button is 150 wide with its left edge on the slot's left side, so at x = -160
// it sits wholly left of the canvas.
constexpr float kBackSlotX = 10;
constexpr Vec2 kBackSize{150, theme::kTouchHeight};  // a full touch target high

void BuildTopBar(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& bar = s.CreateObject("TopBar", refs.chrome);
    bar.rect().SetAnchors({0, 1}, {1, 1});
    bar.rect().pivot = {0.5f, 1};
    bar.rect().sizeDelta = {0, theme::kTopBarHeight};
    bar.rect().anchoredPosition = {0, 0};

    GameObject& slot = MakeObject(s, &bar, "BackSlot", {0, 0.5f}, {kBackSlotX, 0}, kBackSize);
    slot.rect().pivot = {0, 0.5f};
    platform::Button& back =
        MakeButton(s, &slot, "Back", "Back", {0, 0.5f}, {0, 0}, kBackSize, theme::kSurface, theme::kCaptionSize);
    // Narrow padding: the button must stay within the 160 units it slides out of sight.
    CaptionOf(back)->rect().Stretch(8, 8, 8, 8);
    Localize(*CaptionOf(back), "back");
    back.gameObject().rect().pivot = {0, 0.5f};
    // The device's back key works like the button.
    back.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Escape;
    ui::MenuController* menus = refs.menuController;
    back.onClick.AddListener([menus] { menus->BackButton(); });
    refs.backButton = &back.gameObject();
}

void BuildFooter(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject& footer = s.CreateObject("Footer", refs.chrome);
    footer.rect().SetAnchors({0, 0}, {1, 0});
    footer.rect().pivot = {0.5f, 0};
    footer.rect().sizeDelta = {0, theme::kFooterHeight};
    footer.rect().anchoredPosition = {0, 0};
    refs.footer = &footer;

    const float w = (platform::RectTransform::kCanvasWidth - 2 * theme::kMargin - theme::kGap) / 2;
    const float x = (w + theme::kGap) / 2;
    // The sound switch; the services wiring adds its icon and binds it.
    MakeButton(s, &footer, "Sound", "Sound", {0.5f, 0.5f}, {-x, 0}, {w, theme::kTouchHeight}, theme::kSurface);
    platform::Button& languages = MakeButton(s, &footer, "Languages", "Languages", {0.5f, 0.5f}, {x, 0},
                                             {w, theme::kTouchHeight}, theme::kSurface);
    Localize(*CaptionOf(languages), "main_languages");
    ui::MenuController* menus = refs.menuController;
    languages.onClick.AddListener([menus] { menus->LanguagesButton(); });
}

}  // namespace

void BuildChrome(SceneRefs& refs) {
    BuildTopBar(refs);
    BuildFooter(refs);
}

}  // namespace numerate::scene
