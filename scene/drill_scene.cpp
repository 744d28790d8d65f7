// The drill controller's object and settings, and the operation switches of the menus.
#include "scene/drill_scene.h"

#include <memory>

#include "core/glyphs.h"
#include "core/operations.h"
#include "engine/audio.h"
#include "scene/widgets.h"
#include "services/sound_bank.h"
#include "stats/statistics_screens.h"
#include "ui/game_controller.h"

namespace numerate::scene {

using drill::GameController;
using platform::Vec2;

// Builds the drill controller with its settings, then the rows of operation switches that show and
// change them. BuildDrillSystem has to run first: it stores the controller in refs, and the
// switches take their colours and starting state from it. Both functions follow the order of
// core::kOperationTable, so one index finds the same operation in the table and in the controller.
// Each switch leaves pointers to its face and check in its operation, so building the list again
// would lose them.
void BuildDrillSystem(SceneRefs& refs) {
    platform::Scene& s = *refs.scene;
    platform::GameObject& object = s.CreateObject("GameController", refs.systems);
    platform::AudioSource& tick = object.AddComponent<platform::AudioSource>();
    tick.clip = services::SoundBank::Get().tick;
    GameController& gc = object.AddComponent<GameController>();
    refs.gameController = &gc;
    gc.screens = std::make_unique<stats::StatisticsScreens>(gc);

    // Range levels of the learn menu; max is never drawn, and from level 2 on it also bounds
    // learn multiplication and division.
    gc.RangeLevels = {{1, 10}, {1, 21}, {10, 100}, {100, 1000}};
    gc.randomColors.assign(std::begin(theme::kAnswerColors), std::end(theme::kAnswerColors));
    gc.enabledColor = theme::kAccent;
    gc.disabledColor = theme::kSwitchOff;
    // Emptied first, so the list ends up with exactly the table's entries in the table's order,
    // which BuildOperationSwitches indexes by position.
    gc.Operations.clear();
    for (const core::OperationInfo& info : core::kOperationTable) {
        GameController::Operation op;
        op.name = info.name;
        op.enabled = true;
        gc.Operations.push_back(op);
    }
}

void BuildOperationSwitches(SceneRefs& refs, platform::GameObject& parent, int which, float y) {
    platform::Scene& s = *refs.scene;
    GameController& gc = *refs.gameController;
    platform::GameObject& row =
        MakeObject(s, &parent, "Operations", {0.5f, 0.5f}, {0, y}, {960, 220});
    const float size = 210;
    // Four switches of 210 and three gaps of 40 make 840 + 120 = 960, the row's full width; a
    // wider switch or gap needs a wider row.
    const auto slots = LayoutRow({.size = {960, 220}, .gap = 40, .justify = Align::Center},
                                 Repeat(core::kOperationCount, {.extent = size, .cross = size}));
    for (int i = 0; i < core::kOperationCount; ++i) {
        GameController::Operation& op = gc.Operations[static_cast<size_t>(i)];
        const core::OperationInfo& look = core::kOperationTable[i];
        const Slot& slot = slots[static_cast<size_t>(i)];
        platform::Button& button =
            MakeButton(s, &row,
                       {.name = look.object,
                        .caption = look.glyph,
                        .box = In(slot),
                        .face = op.enabled ? gc.enabledColor : gc.disabledColor,
                        .fontSize = 110});
        platform::Image* face = button.gameObject().GetComponent<platform::Image>();
        platform::Image& check = MakeImage(s, &button.gameObject(), "Check", {1, 1}, {-34, -34},
                                           {44, 44}, theme::kText, 22);
        // The badge lies over the button's corner and is only a sign, so it is kept from being a
        // pointer target itself.
        check.raycastTarget = false;
        MakeLabel(s, &check.gameObject(),
                  {.name = "Glyph",
                   .text = core::kGlyphCheck,
                   .box = {.size = {44, 44}},
                   .fontSize = 30,
                   .color = theme::kAccent});
        check.gameObject().SetActive(op.enabled);
        // Any value but 1 fills the second set, so two menus must pass different values or the
        // later one replaces the earlier one's pointers.
        if (which == 1) {
            op.image1 = face;
            op.checkmark1 = &check.gameObject();
        } else {
            op.image2 = face;
            op.checkmark2 = &check.gameObject();
        }
        // The listener keeps its own copy of the name and looks the operation up by it, so it
        // holds no reference into the Operations vector.
        const std::string name = look.name;
        button.onClick.AddListener([&gc, name] { gc.SwitchOperationEnabled(name); });
    }
}

}  // namespace numerate::scene
