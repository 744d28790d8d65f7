// The menus' choices that a player makes once and expects to find again: the operations,
// number range, answer mode and time per problem of the learn menu, the timed game's answer
// style and the fluency view's operation. They are kept in the preferences (never the save
// file), read once at the start through the menus' own controls, and written when they
// change.
#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"

namespace numerate::platform {
class Slider;
class Toggle;
}  // namespace numerate::platform
namespace numerate::drill {
class GameController;
}

namespace numerate::scene {

class FluencyMap;

class MenuSettings : public platform::Component {
public:
    // Preference keys.
    static constexpr const char* kOperationsPref = "menu_operations";  // bit i: operation i+1
    static constexpr const char* kRangePref = "menu_range";
    static constexpr const char* kInputPref = "menu_input";
    static constexpr const char* kTimeLimitPref = "menu_time_limit";  // the slider's step
    static constexpr const char* kTypedGamePref = "menu_typed_game";
    static constexpr const char* kProgressOperationPref = "progress_operation";

    // Scene fields.
    drill::GameController* game = nullptr;
    FluencyMap* map = nullptr;
    std::array<platform::Toggle*, 4> rangeLevels{};
    std::array<platform::Toggle*, 3> inputModes{};  // Random, Manual, Test
    platform::Slider* timeLimit = nullptr;
    platform::Toggle* gameButtons = nullptr;
    platform::Toggle* gameKeypad = nullptr;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Save();
    struct Choices {
        int operations = 0, range = 0, input = 0, timeLimit = 0, typedGame = 0, progress = 0;
        bool operator==(const Choices&) const = default;
    };
    Choices Current() const;
    void Restore();

    Choices saved_;
    bool started_ = false;
};

}  // namespace numerate::scene
