// View navigation: shows one panel at a time, fading and scaling the leaving panel out and
// the arriving one in, moves the back button and the footer, and keeps the history of
// opened views that the back button walks.
#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/view.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace numerate::ui {

// One screen: a panel of the scene and the view it shows.
struct MenuItem {
    std::string name;
    core::View view = core::View::MenuMain;
    platform::RectTransform* rect = nullptr;       // the panel's root
    platform::CanvasGroup* canvasGroup = nullptr;  // taken from rect's object at start-up
    bool active = false;                           // set when a transition of it completes
};

class MenuController : public core::Singleton<MenuController> {
public:
    // Scene settings. Menus is fixed once the scene runs: fade callbacks point into it.
    std::vector<MenuItem> Menus;
    platform::RectTransform* ButtonBack = nullptr;
    platform::RectTransform* FooterButtons = nullptr;
    std::vector<core::View> ViewHistory;  // oldest first
    platform::GameObject* QuitDialog = nullptr;

    const float menu_fade_time = 0.3f;
    const float menu_scale_out_value = 0.5f;

    core::View currentView = core::View::MenuMain;
    // The view the start opens over the main menu (Back from it leads there); MenuMain: the
    // main menu alone.
    core::View startView = core::View::MenuMain;
    bool inTransit = false;

    void PrepareMenus();
    // Dropped while a transition runs, and when the view is already shown or has no panel.
    void OpenView(core::View view, bool fromBack);
    // The name of a View, exactly; anything else is logged and ignored.
    void OpenView(const std::string& view_string);
    void AnimateMenu(MenuItem& item, bool toActive);
    void BackButton();
    // Forgets the statistics or results view and the game view before it (when the view was
    // reached from a drill), so that the restart reads in the history as if the drill had
    // been started once from where the player came.
    void RestartButton();
    // Toggles the language view.
    void LanguagesButton();
    void GoToUrl(const std::string& url);

    // The item of a view, or null.
    MenuItem* ItemOf(core::View view);

protected:
    void OnStart() override;
};

}  // namespace numerate::ui
