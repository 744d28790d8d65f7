// The chrome over every view: the top bar with the back button at its left, and the footer
// row of buttons at the bottom. The menu controller slides the back button out of sight on
// the main menu and the footer out of sight on the statistics and game views.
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
    ui::MenuController* menus = refs.menuController;
    platform::Button& back = MakeButton(
        s, &slot,
        {.name = "Back",
         .caption = "Back",
         .key = "back",
         .box = {.anchor = {0, 0.5f}, .size = kBackSize},
         .face = theme::kSurface,
         .fontSize = theme::kCaptionSize,
         // Narrow padding: the button must stay within the 160 units it slides out of sight.
         .captionPadding = {8, 8, 8, 8},
         // The device's back key works like the button.
         .shortcut = platform::Key::Escape,
         .onClick = [menus] { menus->BackButton(); }});
    back.gameObject().rect().pivot = {0, 0.5f};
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

    const auto slots =
        LayoutRow({.size = {platform::RectTransform::kCanvasWidth, theme::kFooterHeight},
                   .gap = theme::kGap,
                   .padding = {.left = theme::kMargin, .right = theme::kMargin}},
                  Repeat(2, {.flex = 1, .cross = theme::kTouchHeight}));
    // The sound switch; the services wiring adds its icon and binds it.
    MakeButton(s, &footer,
               {.name = "Sound", .caption = "Sound", .box = In(slots[0]), .face = theme::kSurface});
    ui::MenuController* menus = refs.menuController;
    MakeButton(s, &footer,
               {.name = "Languages",
                .caption = "Languages",
                .key = "main_languages",
                .box = In(slots[1]),
                .face = theme::kSurface,
                .onClick = [menus] { menus->LanguagesButton(); }});
}

}  // namespace

void BuildChrome(SceneRefs& refs) {
    BuildTopBar(refs);
    BuildFooter(refs);
}

}  // namespace numerate::scene
