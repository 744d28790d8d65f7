// The one scene of the game. Its build order is fixed: the order of creation is the order
// of the creation and start-up steps, on which the start-up of the game relies.
#pragma once

#include "engine/scene.h"

namespace numerate::scene {

inline constexpr const char* kMainSceneName = "Main";

void BuildMainScene(platform::Scene& scene);

}  // namespace numerate::scene
