// The pause of a running drill through the scene: each way in and out of it, what stands
// still meanwhile, and that a drill left from the pause ends as a drill left by the quit
// dialog does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/selectable.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::platform::Key;
using numerate::testing::DrillFixture;

namespace {

const char* kCard = "Canvas/Views/Game/PauseCard";
const char* kQuitDialog = "Canvas/Overlays/QuitDialog";

class PauseScenario : public DrillFixture {
protected:
    float Bar() { return gc().slider->value(); }
    bool CardShown() { return Object(kCard).activeInHierarchy(); }
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }
};

struct PauseWay {
    const char* name;
    std::function<void(PauseScenario&)> pause;
    std::function<void(PauseScenario&)> resume;
};

class PauseWays : public PauseScenario, public ::testing::WithParamInterface<PauseWay> {
public:
    void ClickAt(const std::string& path) { Click(path); }
    void KeyDown(Key key) { drive.Key(key); }
    void LoseFocus() {
        backend.QueueFocusLoss();
        Frames(1);
    }
};

const PauseWay kWays[] = {
    {"TopBarButton",
     [](PauseScenario& t) { static_cast<PauseWays&>(t).ClickAt("Canvas/Views/Game/Pause"); },
     [](PauseScenario& t) {
         static_cast<PauseWays&>(t).ClickAt("Canvas/Views/Game/PauseCard/Card/Resume");
     }},
    {"PKey", [](PauseScenario& t) { static_cast<PauseWays&>(t).KeyDown(Key::P); },
     [](PauseScenario& t) { static_cast<PauseWays&>(t).KeyDown(Key::P); }},
    {"FocusLossThenEnter", [](PauseScenario& t) { static_cast<PauseWays&>(t).LoseFocus(); },
     [](PauseScenario& t) { static_cast<PauseWays&>(t).KeyDown(Key::Enter); }},
    {"QuitDialogThenStay",
     [](PauseScenario& t) {
         static_cast<PauseWays&>(t).ClickAt("Canvas/Chrome/TopBar/BackSlot/Back");
     },
     [](PauseScenario& t) {
         static_cast<PauseWays&>(t).ClickAt("Canvas/Overlays/QuitDialog/Card/Stay");
     }},
};

TEST_P(PauseWays, APausedGameLosesNoBarAndNoAnswerTimeThenRunsOnFromWhereItStopped) {
    StartGameFromMenu();
    Seconds(1);
    GetParam().pause(*this);
    ASSERT_TRUE(gc().paused);
    EXPECT_TRUE(CardShown());
    const float bar = Bar();
    const float answerTime = gc().answer_time;
    const std::string question = gc().question->text();
    const size_t sounds = backend.sounds.size();
    Seconds(30);
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(gc().answer_time, answerTime);
    EXPECT_EQ(backend.sounds.size(), sounds);  // no ticks either
    // Answers wait for the drill, even one that reaches its button.
    PressAnswer(RightButton());
    EXPECT_EQ(gc().score, 0);
    EXPECT_EQ(gc().question->text(), question);

    GetParam().resume(*this);
    EXPECT_FALSE(gc().paused);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(gc().question->text(), question);
    Seconds(1);
    EXPECT_NEAR(Bar(), bar - 0.1f, 0.005f);
    EXPECT_NEAR(gc().answer_time, answerTime + 1, 0.02f);
}

TEST_P(PauseWays, APausedLearnProblemDoesNotTimeOut) {
    Open(View::MenuLearn);
    Get<numerate::platform::Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(3);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    Seconds(1.5f);
    GetParam().pause(*this);
    ASSERT_TRUE(gc().paused);
    const float answerTime = gc().answer_time;
    Seconds(30);
    EXPECT_EQ(gc().answer_time, answerTime);
    EXPECT_EQ(gc().currentProblem, 0);
    EXPECT_FALSE(gc().checkPending());
    GetParam().resume(*this);
    // The limit counts on from where it stood: about 1.1 s are left of its 3.
    Seconds(3 - answerTime - 0.1f);
    EXPECT_FALSE(gc().checkPending());
    Seconds(0.2f);
    EXPECT_TRUE(gc().checkPending());
    EXPECT_EQ(InputText(), "---");
}

// A pause during a learn check's pause keeps the checked answer and its correction in
// sight: the rest of the check's pause runs after the resume.
TEST_P(PauseWays, APauseDuringTheCheckKeepsTheAnswerShownUntilItsTimeIsUp) {
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    Seconds(1);
    const std::string question = gc().question->text();
    Answer(false);
    Seconds(0.2f);
    ASSERT_TRUE(gc().checkPending());
    GetParam().pause(*this);
    ASSERT_TRUE(gc().paused);
    Seconds(5);
    EXPECT_TRUE(gc().checkPending());
    EXPECT_EQ(gc().currentProblem, 0);
    GetParam().resume(*this);
    ASSERT_FALSE(gc().paused);
    // What was left of the check's 0.6 s runs now, then the next problem comes.
    Seconds(0.1f);
    EXPECT_TRUE(gc().checkPending());
    EXPECT_EQ(gc().question->text(), question);
    Seconds(0.5f);
    EXPECT_FALSE(gc().checkPending());
    EXPECT_EQ(gc().currentProblem, 1);
}

// What the listeners hear of an answer (its seconds, the problem's age) leaves the pause
// out, in a learn drill and in a timed game: the history times facts by them.
TEST_P(PauseWays, ThePauseIsNotCountedInAnAnswersTime) {
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "timed game" : "learn drill");
        if (game) {
            StartGameFromMenu();
        } else {
            Open(View::MenuLearn);
            ClickAndSettle("Canvas/Views/MenuLearn/Start");
        }
        float seconds = -1, age = -1;
        const auto token =
            gc().onAnswerChecked.AddListener([&](const numerate::core::AnswerChecked& a) {
                seconds = a.seconds;
                age = a.age;
            });
        Seconds(1.5f);
        GetParam().pause(*this);
        ASSERT_TRUE(gc().paused);
        Seconds(30);
        GetParam().resume(*this);
        ASSERT_FALSE(gc().paused);
        Seconds(0.5f);
        Answer(true);
        Seconds(1);  // a learn answer is told when its check has shown it
        // About 2 s of the problem in sight (with the view's opening), none of the 30 paused.
        EXPECT_GT(seconds, 1.9f);
        EXPECT_LT(seconds, 3);
        EXPECT_GE(age, seconds - 0.05f);  // a frame apart at most
        EXPECT_LT(age, 3.5f);
        gc().onAnswerChecked.RemoveListener(token);
        gc().QuitGame();
        Open(View::MenuMain);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseWays, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<PauseWay>& tp) {
                             return std::string(tp.param.name);
                         });

TEST_F(PauseScenario, LeaveOnTheCardIsTheQuitDialogsLeave) {
    // A learn drill ends with its results.
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    Click("Canvas/Views/Game/Pause");
    Click("Canvas/Views/Game/PauseCard/Card/Leave");
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_FALSE(gc().paused);
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Results);
}

TEST_F(PauseScenario, LeavingATimedGameFromThePauseLetsItGoAsTheQuitDialogWould) {
    StartGameFromMenu();
    drive.Key(Key::P);
    ASSERT_TRUE(gc().paused);
    Click("Canvas/Views/Game/PauseCard/Card/Leave");
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::MenuGame);
    EXPECT_FALSE(gc().paused);
    EXPECT_FALSE(Object(kQuitDialog).activeSelf());
    // P means nothing outside the game view.
    drive.Key(Key::P);
    EXPECT_FALSE(gc().paused);
}

TEST_F(PauseScenario, ANewDrillStartsUnpausedAndTheButtonShowsWhatItWillDo) {
    StartGameFromMenu();
    auto& glyph = Get<numerate::platform::TextLabel>("Canvas/Views/Game/Pause/Label");
    EXPECT_EQ(glyph.text(), "\uF04C");  // pause
    drive.Key(Key::P);
    EXPECT_EQ(glyph.text(), "\uF04B");  // play
    Click("Canvas/Chrome/TopBar/BackSlot/Back");
    Click("Canvas/Overlays/QuitDialog/Card/Leave");
    Seconds(0.5f);
    ASSERT_EQ(menus().currentView, View::MenuGame);
    Click("Canvas/Views/MenuGame/Start");
    Settle();
    EXPECT_FALSE(gc().paused);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(glyph.text(), "\uF04C");
}

}  // namespace
