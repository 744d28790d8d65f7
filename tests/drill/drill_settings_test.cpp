// The menu choices through the menus' own controls: operation switches and start buttons,
// range levels, input-mode toggles and the time-limit slider.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/prefs.h"
#include "scene/fluency_map.h"
#include "scene/menu_settings.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::platform::Button;
using numerate::platform::Slider;
using numerate::testing::DrillFixture;

namespace {

// StartButtonsOn and StartButtonsOff are not opposites: each needs both buttons in the same state,
// so a press that changed only one of them would fail whichever check follows.
class DrillSettings : public DrillFixture {
protected:
    // The order matches gc().Operations, index for index, and the spelling has to match the scene
    // paths, since the names are appended to them as they stand.
    const char* kSwitches[4] = {"Addition", "Substraction", "Multiplication", "Division"};
    bool StartButtonsOn() {
        return gc().StartGameButton->interactable && gc().StartLearnButton->interactable;
    }
    bool StartButtonsOff() {
        return !gc().StartGameButton->interactable && !gc().StartLearnButton->interactable;
    }
};

// Nothing is pressed before these checks, so they read what scene start alone sets up. The later
// tests build on these values: they pick choices that differ from them, or expect a return to
// them.
TEST_F(DrillSettings, SceneStartsWithTheDefaults) {
    EXPECT_EQ(gc().currentRangeLevel, 2);
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Random);
    EXPECT_TRUE(std::isinf(gc().answerTimeLimit()));
    EXPECT_TRUE(StartButtonsOn());
    EXPECT_TRUE(Get<numerate::platform::Toggle>("Canvas/Views/MenuLearn/InputMode/Random").isOn());
    EXPECT_TRUE(Get<numerate::platform::Toggle>("Canvas/Views/MenuLearn/Range/Level2").isOn());
    // 11 is one step past the longest real limit of 10 seconds and stands for no limit, which is
    // why the limit above is infinite and the infinity sign shows instead of the text.
    EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Views/MenuLearn/TimeLimit").value(), 11);
    EXPECT_TRUE(gc().answerInfinityValue->activeSelf());
    EXPECT_FALSE(gc().answerTimeText->gameObject().activeSelf());
    EXPECT_EQ(gc().problemCount, 40);  // the result labels of the scene
}

TEST_F(DrillSettings, SwitchingOffTheLastOperationDisablesBothStartButtonsAndTheStartDoesNothing) {
    Open(View::MenuGame);
    // Indices 0 to 2 go off and Division stays on, so the start buttons must survive until the
    // fourth press.
    for (int i = 0; i < 3; ++i)
        Click(std::string("Canvas/Views/MenuGame/Operations/") + kSwitches[i]);
    EXPECT_TRUE(StartButtonsOn());
    // Both menus show the same switch state.
    EXPECT_FALSE(gc().Operations[0].checkmark1->activeSelf());
    EXPECT_FALSE(gc().Operations[0].checkmark2->activeSelf());
    Click("Canvas/Views/MenuGame/Operations/Division");
    EXPECT_TRUE(StartButtonsOff());
    Click("Canvas/Views/MenuGame/Start");
    EXPECT_FALSE(gc().isPlaying);
    Open(View::MenuLearn);
    Click("Canvas/Views/MenuLearn/Start");
    EXPECT_FALSE(gc().isPlaying);
    // One operation is enough to enable both start buttons again, although it is switched on from
    // the learn menu only.
    Click("Canvas/Views/MenuLearn/Operations/Substraction");
    EXPECT_TRUE(StartButtonsOn());
    EXPECT_TRUE(gc().Operations[1].checkmark1->activeSelf());
    // The checkmarks are read right after the press, but the colours only after half a second, so
    // the check does not rely on them changing at once.
    Seconds(0.5f);
    EXPECT_EQ(gc().Operations[1].image1->color, gc().enabledColor);
    EXPECT_EQ(gc().Operations[0].image2->color, gc().disabledColor);
    Click("Canvas/Views/MenuLearn/Start");
    EXPECT_TRUE(gc().isPlaying);  // started by the press
    // Operation ids count from 1 while Operations counts from 0, so Operations[1] appears here as
    // 2.
    EXPECT_EQ(gc().available_operations, (std::vector<int32_t>{2}));
}

TEST_F(DrillSettings, UnknownOperationNameChangesNoSwitch) {
    gc().SwitchOperationEnabled("Addition");  // names are exact and case-sensitive
    for (const auto& op : gc().Operations) EXPECT_TRUE(op.enabled);
    EXPECT_TRUE(StartButtonsOn());
}

TEST_F(DrillSettings, SliderAtTenGivesATenSecondLimitAndAtElevenRemovesIt) {
    Open(View::MenuLearn);
    Slider& slider = Get<Slider>("Canvas/Views/MenuLearn/TimeLimit");
    slider.SetValue(10);
    EXPECT_FLOAT_EQ(gc().answerTimeLimit(), 10);
    EXPECT_EQ(gc().answerTimeText->text(), "10s");
    EXPECT_TRUE(gc().answerTimeText->gameObject().activeSelf());
    EXPECT_FALSE(gc().answerInfinityValue->activeSelf());
    slider.SetValue(11);
    EXPECT_TRUE(std::isinf(gc().answerTimeLimit()));
    EXPECT_FALSE(gc().answerTimeText->gameObject().activeSelf());
    EXPECT_TRUE(gc().answerInfinityValue->activeSelf());
    // The label is hidden, not cleared, so its text alone does not tell whether a limit applies.
    EXPECT_EQ(gc().answerTimeText->text(), "10s");  // keeps its last text
    // 2.6 is rounded to the nearest whole number, 3, not cut down to 2.
    slider.SetValue(2.6f);                          // whole numbers
    EXPECT_EQ(gc().answerTimeText->text(), "3s");
}

// The handlers are first called directly with false, which must leave the mode alone whichever
// toggle reports it. The clicks then go through the real toggles, where choosing Random also has
// to turn Manual off.
TEST_F(DrillSettings, InputModeTogglesSetTheModeOnlyWhenTurnedOn) {
    gc().ToggleTest(false);
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Random);
    gc().ToggleTest(true);
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Test);
    gc().ToggleManual(false);
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Test);
    Open(View::MenuLearn);
    Click("Canvas/Views/MenuLearn/InputMode/Manual");
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Manual);
    Click("Canvas/Views/MenuLearn/InputMode/Random");
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Random);
    EXPECT_FALSE(Get<numerate::platform::Toggle>("Canvas/Views/MenuLearn/InputMode/Manual").isOn());
}

TEST_F(DrillSettings, RangeChoiceSetsTheLevel) {
    Open(View::MenuLearn);
    Click("Canvas/Views/MenuLearn/Range/Level0");
    EXPECT_EQ(gc().currentRangeLevel, 0);
    Click("Canvas/Views/MenuLearn/Range/Level3");
    EXPECT_EQ(gc().currentRangeLevel, 3);
    // The chosen level is an index into RangeLevels, so this pins the range that level 3 stands
    // for.
    EXPECT_EQ(gc().RangeLevels[3], (GameController::RangeSet{100, 1000}));
}

}  // namespace

namespace {

// The menus' choices come back at the next start, from the preferences; values the game
// would not write itself (no operation at all, a level or mode out of range) are ignored.
TEST_F(DrillSettings, TheChoicesComeBackAfterARestartAndOddKeptValuesAreIgnored) {
    using numerate::platform::Prefs;
    using numerate::platform::Toggle;
    using numerate::scene::MenuSettings;
    // Each choice made here differs from its starting value, so a setting that was not restored
    // would show up as the default after the reload.
    Open(View::MenuLearn);
    Click("Canvas/Views/MenuLearn/Operations/Addition");
    Click("Canvas/Views/MenuLearn/Range/Level1");
    Click("Canvas/Views/MenuLearn/InputMode/Manual");
    Get<Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(5);
    Open(View::Progress);
    Click("Canvas/Views/Progress/Tabs/Division");
    Frames(1);
    // Bit i stands for Operations[i]: with only Addition off, bit 0 is clear and the other three
    // are set. The progress tab is kept as a one-based id instead, so Division is 4.
    EXPECT_EQ(Prefs::GetInt(MenuSettings::kOperationsPref), 0b1110);
    EXPECT_EQ(Prefs::GetInt(MenuSettings::kProgressOperationPref), 4);

    // Reloading the scene plays the part of a restart. Controls and the controller are looked up
    // again afterwards rather than held in references from before the load.
    numerate::platform::SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_FALSE(gc().Operations[0].enabled);
    EXPECT_TRUE(gc().Operations[1].enabled);
    EXPECT_FALSE(gc().Operations[0].checkmark2->activeSelf());
    EXPECT_EQ(gc().currentRangeLevel, 1);
    EXPECT_TRUE(Get<Toggle>("Canvas/Views/MenuLearn/Range/Level1").isOn());
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Manual);
    EXPECT_TRUE(Get<Toggle>("Canvas/Views/MenuLearn/InputMode/Manual").isOn());
    EXPECT_FLOAT_EQ(gc().answerTimeLimit(), 5);
    EXPECT_TRUE(gc().answerTimeText->gameObject().activeSelf());
    EXPECT_EQ(
        Object("Canvas/Views/Progress").GetComponent<numerate::scene::FluencyMap>()->operationId(),
        4);

    // These overwrite the good values saved above, each with one outside its range. The reload
    // must then give the defaults, not the earlier choices: range level 2 rather than 1, and
    // Random rather than Manual.
    Prefs::SetInt(MenuSettings::kOperationsPref, 0);
    Prefs::SetInt(MenuSettings::kRangePref, 9);
    Prefs::SetInt(MenuSettings::kInputPref, -1);
    Prefs::SetInt(MenuSettings::kProgressOperationPref, 7);
    numerate::platform::SceneManager::LoadScene(0);
    Frames(1);
    for (const auto& op : gc().Operations) EXPECT_TRUE(op.enabled) << op.name;
    EXPECT_TRUE(StartButtonsOn());
    EXPECT_EQ(gc().currentRangeLevel, 2);
    EXPECT_EQ(gc().inputMode, GameController::InputMode::Random);
    // With 7 refused, the progress view falls back to id 3, which is Multiplication in the order
    // of kSwitches, and not to the 4 chosen earlier.
    EXPECT_EQ(
        Object("Canvas/Views/Progress").GetComponent<numerate::scene::FluencyMap>()->operationId(),
        3);
}

}  // namespace
