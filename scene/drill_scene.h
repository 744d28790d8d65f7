// Scene parts of the drill shared by its views: the controller on the systems object and the
// operation switches that the game and learn menus both show.
#pragma once

#include "scene/scene_refs.h"

namespace numerate::platform {
class GameObject;
}

namespace numerate::scene {

// Systems slot 4: the drill controller on its own object with the tick's audio source, and
// its settings (ranges, colours, the operations).
void BuildDrillSystem(SceneRefs& refs);

// The row of four operation switches of a menu; `which` 1 fills image1/checkmark1 of every
// operation, 2 fills image2/checkmark2.
void BuildOperationSwitches(SceneRefs& refs, platform::GameObject& parent, int which, float y);

}  // namespace numerate::scene
