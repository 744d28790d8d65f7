// The browser page's differences from the desktop scene.
#include "scene/browser_page.h"

#include "engine/game_object.h"
#include "engine/scene.h"

namespace numerate::scene {

void AdaptForBrowserPage(platform::Scene& scene) {
    if (platform::GameObject* canvas = scene.Find("Canvas"))
        if (platform::GameObject* exit = canvas->FindChild("Views/MenuMain/Exit"))
            exit->SetActive(false);
}

}  // namespace numerate::scene
