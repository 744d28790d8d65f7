// The scene parts of the services: the rate dialog, the tester overlay and its hidden
// unlock control, the sound switch, and their wiring.
#pragma once

#include "platform/game_object.h"
#include "scene/scene_refs.h"

namespace numerate::scene {

void BuildDebugUnlock(SceneRefs& refs);   // rate_dialog.cpp's neighbour: under the dialogs
void BuildRateDialog(SceneRefs& refs);    // rate_dialog.cpp
void BuildDebugOverlay(SceneRefs& refs);  // debug_overlay.cpp
// The footer's sound switch under `parent`, centred at `position` from its bottom-left.
platform::GameObject& BuildSoundSwitch(SceneRefs& refs, platform::GameObject& parent, platform::Vec2 anchor,
                                       platform::Vec2 position);
// Every interface button clicks (outside the game view, whose answers have their own sounds).
void WireServices(SceneRefs& refs);

}  // namespace numerate::scene
