// Points the menu controller at the panels of every view, the back button, the footer and
// the quit dialog, and the restart buttons to the history.
#include "platform/enum_names.h"
#include "platform/selectable.h"
#include "scene/views.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

void WireMenus(SceneRefs& refs) {
    ui::MenuController& menus = *refs.menuController;
    menus.Menus.clear();
    for (size_t i = 0; i < refs.panels.size(); ++i) {
        platform::GameObject* panel = refs.panels[i];
        if (!panel) continue;
        const auto view = static_cast<core::View>(i);
        menus.Menus.push_back({platform::EnumName(view), view, &panel->rect(), nullptr, false});
    }
    menus.ButtonBack = refs.backButton ? &refs.backButton->rect() : nullptr;
    menus.FooterButtons = refs.footer ? &refs.footer->rect() : nullptr;
    menus.QuitDialog = refs.quitDialog;

    // The restart buttons of the statistics and results views also repair the history, so it
    // reads as if the drill had been started once from its menu.
    for (core::View end : {core::View::Statisctics, core::View::Results}) {
        platform::GameObject* panel = refs.panel(end);
        platform::GameObject* restart = panel ? panel->FindChild("Restart") : nullptr;
        auto* button = restart ? restart->GetComponent<platform::Button>() : nullptr;
        if (!button) continue;
        ui::MenuController* controller = &menus;
        button->onClick.AddListener([controller] { controller->RestartButton(); });
    }
}

}  // namespace numerate::scene
