// The choices of the game and learn menus: operation switches, number range, input mode and
// the learn time limit. The scene keeps them in the preferences (scene/menu_settings.cpp).
#include <limits>

#include "engine/tweens.h"
#include "platform/number_format.h"
#include "ui/game_controller.h"

namespace numerate::drill {

namespace {
constexpr float kSwitchTintSeconds = 0.4f;
constexpr float kNoLimitValue = 11;  // the slider's last step stands for no limit
}  // namespace

// Flips each entry whose name matches. A name that matches none changes no switch, yet the start
// buttons are still refreshed below.
void GameController::SwitchOperationEnabled(const std::string& operation_name) {
    for (Operation& op : Operations) {
        if (op.name != operation_name) continue;
        op.enabled = !op.enabled;
        if (op.checkmark1) op.checkmark1->SetActive(op.enabled);
        if (op.checkmark2) op.checkmark2->SetActive(op.enabled);
        const platform::Color tint = op.enabled ? enabledColor : disabledColor;
        if (op.image1) platform::Tweens::Colour(*op.image1, tint, kSwitchTintSeconds);
        if (op.image2) platform::Tweens::Colour(*op.image2, tint, kSwitchTintSeconds);
    }
    // Counted over the whole list after the flip: with one operation on, switching it off gives 0
    // and disables both start buttons; switching any back on enables them again.
    int on = 0;
    for (const Operation& op : Operations) on += op.enabled ? 1 : 0;
    if (StartGameButton) StartGameButton->interactable = on > 0;
    if (StartLearnButton) StartLearnButton->interactable = on > 0;
}

// StartPlay calls this just before Generate, so the list is renewed from the current kind before a
// drill's first problem is made.
void GameController::UpdateAvailableOperations() {
    available_operations = kind_->Operations(*this);
}

// StartGame copies this level into the choice it keeps, so a later change here does not alter a
// game replayed through StartTimedGameAgain.
void GameController::SetRange(int32_t range) {
    currentRangeLevel = range;
}

void GameController::SetInputMode(InputMode mode) {
    inputMode = mode;
}

// A call with false is ignored, so when one toggle goes off as another goes on, the order of the
// two calls does not matter.
void GameController::ToggleRandom(bool isActive) {
    if (isActive) inputMode = InputMode::Random;
}

void GameController::ToggleTest(bool isActive) {
    if (isActive) inputMode = InputMode::Test;
}

void GameController::ToggleManual(bool isActive) {
    if (isActive) inputMode = InputMode::Manual;
}

// A value of 10 shows "10s" and sets the limit to 10; 11 swaps the text for the no-limit symbol.
void GameController::AnswerTimeSliderChange(float value) {
    if (value < kNoLimitValue) {
        if (answerInfinityValue) answerInfinityValue->SetActive(false);
        if (answerTimeText) {
            answerTimeText->gameObject().SetActive(true);
            answerTimeText->SetText(platform::FormatGeneral(value) + "s");
        }
        _answerTimeLimit = value;
    } else {
        if (answerTimeText) answerTimeText->gameObject().SetActive(false);
        if (answerInfinityValue) answerInfinityValue->SetActive(true);
        _answerTimeLimit = std::numeric_limits<float>::infinity();
    }
}

}  // namespace numerate::drill
