// The menus' kept choices.
#include "scene/menu_settings.h"

#include <cmath>
#include <string>

#include "core/operation_id.h"
#include "core/operations.h"
#include "core/view.h"
#include "core/wired.h"
#include "engine/selectable.h"
#include "platform/prefs.h"
#include "scene/fluency_map.h"
#include "scene/scene_refs.h"
#include "scene/views.h"
#include "ui/game_controller.h"

namespace numerate::scene {

using platform::Prefs;

// Keeps the player's menu choices between runs by comparing snapshots instead of listening to each
// control. At start the stored values are applied to the controls and the game, and a snapshot of
// the result becomes the baseline. After that, each late update and the final destroy take a new
// snapshot and write the fields that differ. BuildMenuSettings supplies the pointers; the code
// checks them before use, so a missing control only drops its own choice. Operations are packed as
// bits: with the first and third enabled, the mask is 1 + 4 = 5.
MenuSettings::Choices MenuSettings::Current() const {
    Choices c;
    if (NUMERATE_WIRED(game)) {
        for (size_t i = 0; i < game->Operations.size(); ++i)
            if (game->Operations[i].enabled) c.operations |= 1 << i;
        c.range = game->currentRangeLevel;
        c.input = static_cast<int>(game->inputMode);
        c.typedGame = game->typedGame ? 1 : 0;
    }
    // Rounded, not truncated, so a slider value a hair under 11 still counts as 11.
    if (NUMERATE_WIRED(timeLimit)) c.timeLimit = static_cast<int>(std::lround(timeLimit->value()));
    if (NUMERATE_WIRED(map)) c.progress = map->operationId();
    return c;
}

// Applies only keys that exist, so a first run keeps the defaults the menus were built with. Range
// and input mode are set through their toggles, and an index out of bounds or without a toggle is
// ignored.
void MenuSettings::Restore() {
    if (NUMERATE_WIRED(game) && Prefs::HasKey(kOperationsPref)) {
        // Never none: a start button would stay disabled with nothing to switch back on.
        const int mask = Prefs::GetInt(kOperationsPref) & ((1 << core::kOperationCount) - 1);
        // Only operations whose state differs from their bit are switched. Bits beyond the known
        // operations were masked off above, so a stored value with no others counts as 0 and
        // changes nothing.
        if (mask != 0)
            for (size_t i = 0; i < game->Operations.size(); ++i)
                if (game->Operations[i].enabled != ((mask >> i & 1) != 0))
                    game->SwitchOperationEnabled(game->Operations[i].name);
    }
    if (Prefs::HasKey(kRangePref)) {
        const int range = Prefs::GetInt(kRangePref);
        if (range >= 0 && range < static_cast<int>(rangeLevels.size()) &&
            rangeLevels[static_cast<size_t>(range)])
            rangeLevels[static_cast<size_t>(range)]->SetIsOn(true);
    }
    // The stored number is the InputMode value, used here as an index into inputModes.
    if (Prefs::HasKey(kInputPref)) {
        const int input = Prefs::GetInt(kInputPref);
        if (input >= 0 && input < static_cast<int>(inputModes.size()) &&
            inputModes[static_cast<size_t>(input)])
            inputModes[static_cast<size_t>(input)]->SetIsOn(true);
    }
    if (NUMERATE_WIRED(timeLimit) && Prefs::HasKey(kTimeLimitPref))
        timeLimit->SetValue(static_cast<float>(Prefs::GetInt(kTimeLimitPref)));
    if (Prefs::HasKey(kTypedGamePref)) {
        platform::Toggle* chosen = Prefs::GetInt(kTypedGamePref) != 0 ? gameKeypad : gameButtons;
        if (chosen) chosen->SetIsOn(true);
    }
    if (NUMERATE_WIRED(map) && Prefs::HasKey(kProgressOperationPref))
        map->SelectOperation(Prefs::GetInt(kProgressOperationPref));
}

void MenuSettings::OnStart() {
    Restore();
    // Taken after Restore, so restoring does not itself count as a change. A stored value that
    // Restore refused stays stored until the player changes that choice.
    saved_ = Current();
    started_ = true;
}

void MenuSettings::OnLateUpdate() {
    Save();
}

// A choice made in the last frame before the scene goes is kept too.
void MenuSettings::OnDestroy() {
    Save();
}

void MenuSettings::Save() {
    // Before OnStart there is no baseline, and a destroy that early would otherwise compare
    // against an unset snapshot and could overwrite the stored choices.
    if (!started_) return;
    const Choices now = Current();
    if (now == saved_) return;
    // Only what changed is written: one file write per choice made.
    if (now.operations != saved_.operations) Prefs::SetInt(kOperationsPref, now.operations);
    if (now.range != saved_.range) Prefs::SetInt(kRangePref, now.range);
    if (now.input != saved_.input) Prefs::SetInt(kInputPref, now.input);
    if (now.timeLimit != saved_.timeLimit) Prefs::SetInt(kTimeLimitPref, now.timeLimit);
    if (now.typedGame != saved_.typedGame) Prefs::SetInt(kTypedGamePref, now.typedGame);
    if (now.progress != saved_.progress) Prefs::SetInt(kProgressOperationPref, now.progress);
    saved_ = now;
}

// Must run after the learn, game and progress panels are built and refs.gameController is set,
// since it looks the controls up once and keeps the pointers.
void BuildMenuSettings(SceneRefs& refs) {
    if (!NUMERATE_WIRED(refs.systems)) return;
    MenuSettings& keeper = refs.systems->AddComponent<MenuSettings>();
    keeper.game = refs.gameController;
    // Gives null when the panel, the path or the Toggle component is missing.
    auto toggle = [](platform::GameObject* panel, const char* path) -> platform::Toggle* {
        platform::GameObject* o = panel ? panel->FindChild(path) : nullptr;
        return o ? o->GetComponent<platform::Toggle>() : nullptr;
    };
    platform::GameObject* learn = refs.panel(core::View::MenuLearn);
    // The learn menu makes no more toggles than the controller has levels; entries without one
    // stay null and Restore skips them.
    for (size_t i = 0; i < keeper.rangeLevels.size(); ++i)
        keeper.rangeLevels[i] = toggle(learn, ("Range/Level" + std::to_string(i)).c_str());
    // The order must follow the numeric values of InputMode, because Current stores that value and
    // Restore uses it as the index here.
    keeper.inputModes = {toggle(learn, "InputMode/Random"), toggle(learn, "InputMode/Manual"),
                         toggle(learn, "InputMode/Test")};
    if (platform::GameObject* slider = learn ? learn->FindChild("TimeLimit") : nullptr)
        keeper.timeLimit = slider->GetComponent<platform::Slider>();
    platform::GameObject* game = refs.panel(core::View::MenuGame);
    keeper.gameButtons = toggle(game, "AnswerStyle/Buttons");
    keeper.gameKeypad = toggle(game, "AnswerStyle/Keypad");
    if (platform::GameObject* progress = refs.panel(core::View::Progress))
        keeper.map = progress->GetComponent<FluencyMap>();
}

}  // namespace numerate::scene
