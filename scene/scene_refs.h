// What the view builders share while the scene is built: the roots they hang their objects
// on and the components that other builders wire to. Each builder fills its own fields.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/view.h"
#include "engine/game_object.h"
#include "platform/font.h"

namespace numerate::services {
class DebugController;
class Service;
class SoundController;
}  // namespace numerate::services

namespace numerate::ui {
class MenuController;
}

namespace numerate::i18n {
class Language;
}

namespace numerate::history {
class HistoryRecorder;
}  // namespace numerate::history

namespace numerate::drill {
class GameController;
}

namespace numerate::scene {

struct SceneAssets;  // fonts, clips and tables, owned by the scene (scene/assets.h)

struct SceneRefs {
    platform::Scene* scene = nullptr;
    platform::GameObject* systems = nullptr;  // always active: components that start at launch
    platform::GameObject* canvas = nullptr;   // root of everything drawn
    platform::GameObject* views = nullptr;    // parent of the view panels
    // One panel per view, indexed by core::View.
    std::array<platform::GameObject*, core::kViewCount> panels{};
    platform::GameObject* chrome = nullptr;    // top bar, back button and footer, over the views
    platform::GameObject* overlays = nullptr;  // dialogs and the tester overlay, over everything

    // Services.
    services::SoundController* sound = nullptr;
    services::Service* service = nullptr;
    services::DebugController* debug = nullptr;

    // Menus and chrome (ui): the menu controller, the back button, the footer row and the
    // quit dialog over the game view.
    ui::MenuController* menuController = nullptr;
    platform::GameObject* backButton = nullptr;
    platform::GameObject* footer = nullptr;
    platform::GameObject* quitDialog = nullptr;

    i18n::Language* language = nullptr;  // systems: the language units and the strings

    // The drill controller (systems slot 4); the drill's views set its scene fields.
    drill::GameController* gameController = nullptr;
    // The practice history's recorder (systems, last): the fluency view reads its database.
    history::HistoryRecorder* history = nullptr;

    // A view outside the enumeration throws rather than writing past the array.
    platform::GameObject*& panel(core::View v) { return panels.at(static_cast<size_t>(v)); }
};

}  // namespace numerate::scene
