// The scene parts of the services: the rate dialog, the tester overlay and its hidden
// unlock control, the sound switch, and their wiring.
#pragma once

#include "engine/game_object.h"
#include "scene/scene_refs.h"

namespace numerate::scene {

// Seconds of running time in one launch before the review prompt is ready.
inline constexpr float kRateTriggerPeriod = 300;

void BuildDebugUnlock(SceneRefs& refs);   // debug_overlay.cpp: under the dialogs
void BuildRateDialog(SceneRefs& refs);    // rate_dialog.cpp
void BuildDebugOverlay(SceneRefs& refs);  // debug_overlay.cpp
// The sound switch (the footer's "Sound" button gets the icon and the switch), and the
// click of every interface button (outside the game view, whose answers have their own
// sounds, and the hidden unlock control).
void WireServices(SceneRefs& refs);

}  // namespace numerate::scene
