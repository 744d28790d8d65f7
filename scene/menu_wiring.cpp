// Points the menu controller at the panels of every view, the back button, the footer and
// the quit dialog.
#include "core/wired.h"
#include "engine/selectable.h"
#include "platform/enum_names.h"
#include "scene/views.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

void WireMenus(SceneRefs& refs) {
    ui::MenuController& menus = *refs.menuController;
    menus.Menus.clear();
    for (size_t i = 0; i < refs.panels.size(); ++i) {
        platform::GameObject* panel = refs.panels[i];
        if (!NUMERATE_WIRED(panel)) continue;
        const auto view = static_cast<core::View>(i);
        menus.Menus.push_back({platform::EnumName(view), view, &panel->rect(), nullptr, false});
    }
    menus.ButtonBack = NUMERATE_WIRED(refs.backButton) ? &refs.backButton->rect() : nullptr;
    menus.FooterButtons = NUMERATE_WIRED(refs.footer) ? &refs.footer->rect() : nullptr;
    menus.QuitDialog = refs.quitDialog;

    // The restart buttons of the statistics and results views repair the history before the
    // drill restarts; their views bind both, in that order (statistics_view.cpp, results_view.cpp).
}

}  // namespace numerate::scene
