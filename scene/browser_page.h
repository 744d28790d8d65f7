// The scene as the browser page shows it. A page is closed by its tab, not by the game, so
// the main menu there has no exit button (and so no Escape shortcut to the exit question,
// which belongs to that button).
#pragma once

namespace numerate::platform {
class Scene;
}

namespace numerate::scene {

void AdaptForBrowserPage(platform::Scene& scene);

}  // namespace numerate::scene
