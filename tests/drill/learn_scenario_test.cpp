// Learn drills from the learn menu to the results view: typed and button answers, the time
// limit, the check's pause, drill lengths, the pair draw's fallbacks and the results.
#include <gtest/gtest.h>

#include <set>

#include "core/glyphs.h"
#include "engine/selectable.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::testing::DrillFixture;

namespace {

// Plays learn drills through the scene's own controls and compares the controller's state with
// what a player should see. A test opens the learn menu, makes its choices there, queues number
// draws where it needs a known problem, and only then starts the drill, because the first problem
// is drawn at the start. Answers then go in through keys or buttons while simulated time carries
// the check through its pause. The outcome is read from the result lines, the coloured marks, the
// problem index and the recorded sounds. The helpers below set the menu and recognise the two mark
// colours.
class LearnScenario : public DrillFixture {
protected:
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }
    // Sets the learn menu's choices through its own controls.
    void ChooseInput(const std::string& mode) { Press("Canvas/Views/MenuLearn/InputMode/" + mode); }
    void ChooseLevel(int level) {
        Press("Canvas/Views/MenuLearn/Range/Level" + std::to_string(level));
    }
    // A press flips the switch rather than setting it, so callers compare the operation's present
    // state first.
    void SwitchOperation(const std::string& object) {
        Press("Canvas/Views/MenuLearn/Operations/" + object);
    }
    // Leaves exactly the named operations on by pressing only the switches that differ. With
    // addition and multiplication on, {"Addition"} presses Multiplication alone. A name that
    // matches nothing in kAll is ignored, so spelling matters.
    void OnlyOperations(std::initializer_list<const char*> on) {
        // The order must match gc().Operations, since one index serves both. The strings also end
        // the switches' object paths, so they keep the scene's spelling.
        static const char* const kAll[] = {"Addition", "Substraction", "Multiplication",
                                           "Division"};
        for (int i = 0; i < 4; ++i) {
            bool wanted = false;
            for (const char* o : on) wanted |= std::string(o) == kAll[i];
            if (gc().Operations[static_cast<size_t>(i)].enabled != wanted) SwitchOperation(kAll[i]);
        }
    }
    void SetTimeLimit(float v) {
        Get<numerate::platform::Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(v);
    }
    // The same red as the #FF6363 in the result lines: hex 63 is 99.
    int Red(int i) {
        return gc().Marks[static_cast<size_t>(i)]->color ==
               numerate::platform::Color(1, 99 / 255.0f, 99 / 255.0f, 1);
    }
    // The same green as the #00C336 in the result lines: hex C3 is 195 and 36 is 54.
    int Green(int i) {
        return gc().Marks[static_cast<size_t>(i)]->color ==
               numerate::platform::Color(0, 195 / 255.0f, 54 / 255.0f, 1);
    }
};

// Kept as std::string because two string literals cannot be joined with +; the expected lines
// below need one real string among their parts.
const std::string kCross = numerate::core::kGlyphCross;
const std::string kCheck = numerate::core::kGlyphCheck;

TEST_F(LearnScenario, TypedAnswerWithBackspaceAndALeadingZeroIsCheckedAsItsValue) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    OnlyOperations({"Addition"});
    // Queued before the start click, which draws the first problem at once.
    random->PushInts({0, 5, 7});  // operation, left, right: 5 + 7
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_EQ(gc().question->text(), "5+7 = ");
    // The line is added when the problem is asked, with a question mark for the answer, and is
    // rewritten once the check has finished.
    EXPECT_EQ(gc().LearnResults, (std::vector<std::string>{"<space=1.6em>5 + 7 = ?"}));
    EXPECT_TRUE(gc().DigInput->activeSelf());
    EXPECT_FALSE(gc().Answers->activeSelf());
    // One placeholder for each digit of the right answer, 12. Filling the last one starts the
    // check without a confirming key.
    EXPECT_EQ(InputText(), "??");

    PressKey(4);
    EXPECT_EQ(InputText(), "4?");
    PressBackspace();
    EXPECT_EQ(InputText(), "??");
    PressBackspace();  // nothing typed: nothing happens
    EXPECT_EQ(InputText(), "??");
    // The zero takes up a slot like any other digit, so the 7 after it fills the second slot and
    // "07" is judged as 7 against 12.
    PressKey(0);
    EXPECT_EQ(InputText(), "0?");
    PressKey(7);
    // The check shows the value it judges during its pause: the leading zero is gone.
    EXPECT_EQ(InputText(), "7");
    EXPECT_FALSE(gc().isInputInteractable);
    // Neither a further digit nor Backspace may alter the judged answer while input is locked.
    PressKey(9);
    PressBackspace();
    EXPECT_EQ(InputText(), "7");
    // Outlasts the half-second pause, after which the line is rewritten and the next problem is
    // asked.
    Seconds(0.6f);
    EXPECT_EQ(gc().LearnResults[0], "<space=0.1em><color=#FF6363>" + kCross +
                                        "</color><space=0.8em>5 + 7 = <color=#FF6363>7</color>     "
                                        "<color=#00C336><u>12</u></color>");
    EXPECT_TRUE(Red(0));
    EXPECT_EQ(gc().currentProblem, 1);
    // The judged line and the open line of the problem that has just been asked.
    EXPECT_EQ(gc().LearnResults.size(), 2u);
}

TEST_F(LearnScenario, RightTypedAnswerGetsTheCheckLineAndAGreenMark) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    OnlyOperations({"Addition"});
    random->PushInts({0, 5, 7});
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    PressKey(1);
    PressKey(2);
    Seconds(0.6f);
    // A right answer is shown once, in green; only a wrong one gets a second number with the
    // correction.
    EXPECT_EQ(gc().LearnResults[0],
              "<color=#00C336>" + kCheck +
                  "</color><space=0.6em>5 + 7 = <color=#00C336><u>12</u></color>");
    EXPECT_TRUE(Green(0));
    EXPECT_EQ(gc().correctAnswers, 1);
}

TEST_F(LearnScenario, TimeOutShowsDashesInTheSlotAndTheLineThenTheNextProblemFollows) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    OnlyOperations({"Addition"});
    SetTimeLimit(3);
    random->PushInts({0, 5, 7});
    // Marks where this drill's sounds begin, so that those of the menu presses above are not
    // counted.
    const size_t soundsBefore = backend.sounds.size();
    // A plain Click, because the settling of ClickAndSettle would use up part of the limit and
    // upset the times below.
    Click("Canvas/Views/MenuLearn/Start");  // the problem's clock starts here
    Seconds(2.9f);
    EXPECT_EQ(gc().currentProblem, 0);
    int ticks = 0;
    for (size_t i = soundsBefore; i < backend.sounds.size(); ++i)
        ticks += backend.sounds[i].clip == "tick";
    EXPECT_GE(ticks, 2);  // about one a second while a limit runs
    EXPECT_LE(ticks, 3);
    EXPECT_EQ(InputText(), "??");
    // 2.9 s and 0.2 s make 3.1 s: past the limit of 3, yet only about 0.1 s into the check's
    // pause, so the dashes are still showing.
    Seconds(0.2f);
    // Not the internal value 999999.
    EXPECT_EQ(InputText(), "---");
    EXPECT_TRUE(gc().checkPending());
    PressKey(1);  // held off during the pause
    EXPECT_EQ(InputText(), "---");
    Seconds(0.6f);
    EXPECT_EQ(gc().LearnResults[0],
              "<space=0.1em><color=#FF6363>" + kCross +
                  "</color><space=0.8em>5 + 7 = <color=#FF6363>---</color>     "
                  "<color=#00C336><u>12</u></color>");
    EXPECT_TRUE(Red(0));
    EXPECT_EQ(gc().currentProblem, 1);
    EXPECT_EQ(gc().LearnResults.size(), 2u);
    // The next problem's clock started afresh after the pause.
    EXPECT_GT(gc().answer_time, 0.0f);
    // The pause ends near 3.5 s and this point is near 3.7 s, so the new clock reads about 0.2 s.
    // A clock restarted at the time out itself would already read about 0.7 s and fail here.
    EXPECT_LT(gc().answer_time, 0.5f);
}

// The check shows its answer for half a second, to the frame: a frame or two either side of
// 0.5 s tells a pause that drifted.
TEST_F(LearnScenario, TheCheckPausesForHalfASecondBeforeTheNextProblem) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    OnlyOperations({"Addition"});
    random->PushInts({0, 5, 7});
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    PressKey(1);
    PressKey(2);  // the check starts on this frame
    ASSERT_TRUE(gc().checkPending());
    // 28 frames at 60 a second, two short of the half second.
    Seconds(0.5f - 2 / 60.0f);
    EXPECT_TRUE(gc().checkPending());
    EXPECT_EQ(gc().currentProblem, 0);
    // Now 31 frames in all, one past the half second, so the pause has to end within these three
    // frames.
    Seconds(3 / 60.0f);
    EXPECT_FALSE(gc().checkPending());
    EXPECT_EQ(gc().currentProblem, 1);
}

// While a timed-out check shows its dashes, nothing on the keypad changes them: not a digit,
// not Backspace (button or key), whether a digit was typed before the time ran out or not.
struct PauseCase {
    // Becomes the end of the test's name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    bool typedBefore;  // one digit of the two typed before the time out
    int press;         // 0: digit key on the keypad, 1: Backspace button, 2: Backspace key
};

// TEST_P needs a fixture that carries a parameter; the menu helpers come from LearnScenario.
class LearnPause : public LearnScenario, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(LearnPause, TheKeypadIsHeldOffWhileATimeOutShowsItsDashes) {
    const PauseCase& c = GetParam();
    Open(View::MenuLearn);
    ChooseInput("Manual");
    OnlyOperations({"Addition"});
    SetTimeLimit(3);
    random->PushInts({0, 5, 7});  // 5 + 7: two digits
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    // One digit leaves a slot open, so the typing starts no check and only the clock can.
    if (c.typedBefore) {
        PressKey(1);
        ASSERT_EQ(InputText(), "1?");
    }
    // Settling after the start has already used some of the limit, so three more seconds pass it
    // and still end inside the half-second pause.
    Seconds(3.0f);
    ASSERT_TRUE(gc().checkPending());
    ASSERT_EQ(InputText(), "---");
    switch (c.press) {
        case 0:
            PressKey(4);
            break;
        case 1:
            PressBackspace();
            break;
        case 2:
            // Takes the keyboard route instead of the on-screen button; the hold has to cover
            // both.
            drive.Key(numerate::platform::Key::Backspace);
            break;
    }
    EXPECT_EQ(InputText(), "---");
    Seconds(0.6f);
    EXPECT_EQ(gc().currentProblem, 1);
    EXPECT_TRUE(Red(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, LearnPause,
                         ::testing::Values(PauseCase{"digit_nothing_typed", false, 0},
                                           PauseCase{"digit_one_typed", true, 0},
                                           PauseCase{"backspace_nothing_typed", false, 1},
                                           PauseCase{"backspace_one_typed", true, 1},
                                           PauseCase{"backspace_key_one_typed", true, 2}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LearnScenario, WithoutATimeLimitNoTickPlaysAndNothingTimesOut) {
    Open(View::MenuLearn);
    // The slider is left as the menu opens it, which here means no limit. Sounds made before this
    // point are skipped.
    const size_t from = backend.sounds.size();
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    Seconds(20);
    // A time out would have been judged as an answer and moved the index on.
    EXPECT_EQ(gc().currentProblem, 0);
    for (size_t i = from; i < backend.sounds.size(); ++i) EXPECT_NE(backend.sounds[i].clip, "tick");
}

TEST_F(LearnScenario, AnswerButtonsAreHeldOffDuringTheCheckPauseSoAProblemIsJudgedOnce) {
    Open(View::MenuLearn);
    ChooseInput("Test");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_FALSE(gc().isInput);
    // Both buttons are looked up before the first press, so the later presses aim at a wrong
    // answer to this same problem.
    const int right = RightButton();
    const int wrong = WrongButton();
    PressAnswer(right);
    PressAnswer(wrong);
    // Five frames are well inside the pause, so the wrong button is tried both right after the
    // answer and again later in the check.
    Frames(5);
    PressAnswer(wrong);
    Seconds(0.6f);
    EXPECT_EQ(gc().currentProblem, 1);
    EXPECT_EQ(gc().correctAnswers, 1);
    EXPECT_TRUE(Green(0));
    // If an extra press had started a second check, it would finish during this wait and move the
    // index to 2.
    Seconds(0.6f);
    EXPECT_EQ(gc().currentProblem, 1);
}

TEST_F(LearnScenario, ACheckWhoseDrillWasReplacedDuringItsPauseFinishesWithoutEffect) {
    Open(View::MenuLearn);
    ChooseInput("Test");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    // Leaves a check pending, whose end then falls in the drill started two lines below.
    PressAnswer(RightButton());
    gc().QuitGame();
    gc().StartLearn(false);
    ASSERT_EQ(gc().LearnResults.size(), 1u);
    // Long enough for the old check's pause to run out. The new drill's first problem must remain
    // unanswered, with its mark still white.
    Seconds(0.6f);
    EXPECT_EQ(gc().currentProblem, 0);
    EXPECT_EQ(gc().correctAnswers, 0);
    EXPECT_EQ(gc().LearnResults.size(), 1u);
    EXPECT_TRUE(gc().LearnResults[0].ends_with(" = ?"));
    EXPECT_TRUE(gc().Marks[0]->color == numerate::platform::Color(1, 1, 1, 1));
}

TEST_F(LearnScenario, ACheckWhoseDrillEndedDuringItsPauseFinishesWithoutEffectEvenIfAGameRuns) {
    Open(View::MenuLearn);
    ChooseInput("Test");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    PressAnswer(RightButton());
    gc().GameOver();  // the back step ends the drill
    gc().StartGame();
    // Taken after the game has started, so a leftover check that scored or asked a new problem
    // would show as a difference.
    const int score = gc().score;
    const size_t asked = gc().previousExpressions.size();
    Seconds(0.6f);
    EXPECT_EQ(gc().score, score);
    EXPECT_EQ(gc().previousExpressions.size(), asked);
}

struct LengthCase {
    std::vector<const char*> operations;
    int level;
    int problems;
};

class LearnLength : public LearnScenario, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LearnLength, DrillHasTwentyOrFortyProblems) {
    Open(View::MenuLearn);
    const LengthCase& c = GetParam();
    static const char* const kAll[] = {"Addition", "Substraction", "Multiplication", "Division"};
    for (int i = 0; i < 4; ++i) {
        bool wanted = false;
        for (const char* o : c.operations) wanted |= std::string(o) == kAll[i];
        // The same flip-only-if-different step as OnlyOperations, repeated because that helper
        // takes an initializer list and cannot accept this vector.
        if (gc().Operations[static_cast<size_t>(i)].enabled != wanted) SwitchOperation(kAll[i]);
    }
    ChooseLevel(c.level);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    EXPECT_EQ(gc().problemCount, c.problems);
}

// Level 0 with multiplication or division alone gives 20 problems. Having both, moving to level 1,
// or using addition gives 40. With no name generator, GoogleTest numbers these cases from 0.
INSTANTIATE_TEST_SUITE_P(Cases, LearnLength,
                         ::testing::Values(LengthCase{{"Multiplication"}, 0, 20},
                                           LengthCase{{"Division"}, 0, 20},
                                           LengthCase{{"Multiplication", "Division"}, 0, 40},
                                           LengthCase{{"Multiplication"}, 1, 40},
                                           LengthCase{{"Addition"}, 0, 40}));

TEST_F(LearnScenario, TableDrillHasFortyProblemsOfBothOperationsEvenWithTheirSwitchesOff) {
    Open(View::MenuLearn);
    OnlyOperations({"Addition"});
    ChooseLevel(0);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    EXPECT_EQ(gc().kind(), numerate::core::DrillKind::TableDrill);
    // Operation ids count from 1 in the order of the switches, so 3 is multiplication and 4 is
    // division. Neither is switched on here, as the table drill sets its own list.
    EXPECT_EQ(gc().available_operations, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(gc().problemCount, 40);
}

TEST_F(LearnScenario, TwentyProblemDrillEndsWithItsResultsAndNoMark) {
    Open(View::MenuLearn);
    OnlyOperations({"Multiplication"});
    ChooseLevel(0);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc().problemCount, 20);
    for (int i = 0; i < 20; ++i) AnswerAndWait(true);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(gc().currentProblem, 20);
    EXPECT_EQ(gc().LearnResults.size(), 20u);  // no problem after the last
    // 24 pairs for 20 problems: every problem is new.
    EXPECT_FALSE(
        log.Contains("[MyLog] Every pair of the range has been asked; one is asked again"));
    // Gives the results view time to open.
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Results);
    EXPECT_TRUE(gc().LearnStats->text().ends_with(": 20/20"));
    EXPECT_FALSE(gc().MarkValue->gameObject().activeSelf());
    EXPECT_TRUE(gc().LearnResultsTxts[19]->gameObject().activeSelf());
    // Rows count from 0, so row 19 holds the twentieth problem and row 20 is the first that must
    // stay hidden.
    EXPECT_FALSE(gc().LearnResultsTxts[20]->gameObject().activeSelf());
    EXPECT_EQ(gc().LearnResultsTxts[0]->text(), gc().LearnResults[0]);
}

TEST_F(LearnScenario, FortyProblemDrillEndsWithTheMarkAndRestartRunsItAgain) {
    Open(View::MenuLearn);
    const size_t soundsBefore = backend.sounds.size();
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc().problemCount, 40);
    // Only the fourth problem is answered wrongly, which gives the 39 right and 1 wrong expected
    // below and the red mark at index 3.
    for (int i = 0; i < 40; ++i) AnswerAndWait(i != 3);
    // Score and level run on unseen; a learn drill plays no level-up sound.
    EXPECT_GE(gc().currentLevel, 3);
    int correct = 0, wrong = 0;
    for (size_t i = soundsBefore; i < backend.sounds.size(); ++i) {
        EXPECT_NE(backend.sounds[i].clip, "levelUp");
        correct += backend.sounds[i].clip == "correct";
        wrong += backend.sounds[i].clip == "wrong";
    }
    EXPECT_EQ(correct, 39);
    EXPECT_EQ(wrong, 1);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(gc().correctAnswers, 39);
    EXPECT_TRUE(gc().LearnStats->text().ends_with(": 39/40"));
    EXPECT_TRUE(gc().MarkValue->gameObject().activeSelf());
    EXPECT_TRUE(gc().MarkOutline->gameObject().activeSelf());
    EXPECT_EQ(gc().MarkValue->text(), "A");
    EXPECT_TRUE(Red(3));
    EXPECT_TRUE(Green(39));
    Seconds(0.5f);
    ClickAndSettle("Canvas/Views/Results/Restart");
    EXPECT_TRUE(gc().isPlaying);
    // Restart has to repeat the learn drill, not fall into the timed game, and clear the marks and
    // result rows of the previous run.
    EXPECT_FALSE(gc().IsTimedGame());
    EXPECT_EQ(gc().currentProblem, 0);
    EXPECT_EQ(gc().correctAnswers, 0);
    EXPECT_TRUE(gc().Marks[3]->color == numerate::platform::Color(1, 1, 1, 1));
    EXPECT_FALSE(gc().LearnResultsTxts[0]->gameObject().activeSelf());
}

TEST_F(LearnScenario, RestartAfterATableDrillStartsAnotherTableDrill) {
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    // Ends the drill with nothing answered; its kind must outlive the end, because Restart reads
    // it to choose what to start.
    gc().GameOver();
    Seconds(0.5f);
    ClickAndSettle("Canvas/Views/Results/Restart");
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_EQ(gc().kind(), numerate::core::DrillKind::TableDrill);
    EXPECT_EQ(gc().available_operations, (std::vector<int32_t>{3, 4}));
}

TEST_F(LearnScenario, MultiplicationsPastTheirPairsTurnToDivisionsAndEveryProblemIsNew) {
    Open(View::MenuLearn);
    OnlyOperations({"Multiplication", "Division"});
    ChooseLevel(0);
    ChooseInput("Test");
    // Every two-way draw picks its first side, so every problem's operation draw picks
    // multiplication while it has a new pair: 24 of them, then the division's 27 pairs take
    // over. The other draws (pairs, shuffles, colours, and the animated texts of other views)
    // come from the seeded generator.
    struct FirstOfTwo : numerate::platform::Random {
        FirstOfTwo() : Random(99) {}
        // Only a draw of exactly (0, 2) is pinned to 0; any other range goes to the seeded
        // generator.
        int Range(int a, int b) override { return a == 0 && b == 2 ? 0 : Random::Range(a, b); }
        using Random::Range;
    };
    // The scene takes ownership of the new generator. This comes before the start click so that
    // the first problem already uses it.
    scene().SetRandom(std::make_unique<FirstOfTwo>());
    // The fixture's pointer refers to the generator just replaced, so it is cleared and must not
    // be used again in this test.
    random = nullptr;
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc().problemCount, 40);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(gc().isPlaying) << i;
        // Problems 0 to 23 use up the 24 multiplications; the remaining 16 are divisions, well
        // within their 27 pairs.
        ASSERT_EQ(gc().currentOperationID, i < 24 ? 3 : 4) << i;
        AnswerAndWait(true);
    }
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(gc().currentProblem, 40);
    // A set drops duplicates, so a size of 40 proves that no problem was repeated.
    const std::set<std::string> distinct(gc().previousExpressions.begin(),
                                         gc().previousExpressions.end());
    EXPECT_EQ(distinct.size(), 40u);
    EXPECT_FALSE(
        log.Contains("[MyLog] Every pair of the range has been asked; one is asked again"));
    EXPECT_FALSE(log.Contains("Maximum reached!"));
}

TEST_F(LearnScenario, RangeWithMaximumFourRelaxesThePairRuleAndTheDrillEnds) {
    // Set before the drill starts. The test chooses no level, so it relies on the menu opening
    // with this one selected.
    gc().RangeLevels[2] = {1, 4};
    Open(View::MenuLearn);
    OnlyOperations({"Multiplication", "Division"});
    ChooseInput("Test");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc().problemCount, 40);
    for (int i = 0; i < 40; ++i) {
        // Stops at the first problem where the drill has ended too soon and prints its index,
        // instead of answering a drill that is no longer running.
        ASSERT_TRUE(gc().isPlaying) << i;
        if (gc().currentOperationID == 3) {
            // The maximum of 4 bounds the product, so relaxing the lower limit on the numbers must
            // not let a larger result through.
            EXPECT_LE(gc().result_value, 4);
        } else {
            EXPECT_GE(gc().result_value, 1);
        }
        AnswerAndWait(true);
    }
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_TRUE(
        log.Contains("[MyLog] The range has no pair of numbers from 2; numbers from 1 are asked"));
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the display test a suite name of its own.
class DrillDisplays : public LearnScenario {};

// A learn drill shows its progress marks in place of the time bar and the score; its end hides
// the quit dialog and shows the results from their top; a game shows bar and score again.
TEST_F(DrillDisplays, EachDrillShowsItsOwnClockAndTheEndShowsTheResultsFromTheTop) {
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    EXPECT_FALSE(gc().slider->gameObject().activeSelf());
    EXPECT_TRUE(gc().Counter->activeSelf());
    EXPECT_FALSE(gc().ScoreBlock->activeSelf());
    // Scrolls the list away and opens the dialog by hand, so the checks after GameOver can tell a
    // real reset from a state that was already right.
    gc().resultsContent->anchoredPosition = {0, 200};
    numerate::ui::MenuController::Instance()->QuitDialog->SetActive(true);
    gc().GameOver();
    EXPECT_FALSE(numerate::ui::MenuController::Instance()->QuitDialog->activeSelf());
    EXPECT_EQ(gc().resultsContent->anchoredPosition, (numerate::platform::Vec2{0, -1500}));
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Results);

    gc().StartGame();
    EXPECT_TRUE(gc().slider->gameObject().activeSelf());
    // No frame runs between StartGame and this check, so the bar has not begun to drain and is
    // still full.
    EXPECT_FLOAT_EQ(gc().slider->value(), 1.0f);
    EXPECT_FALSE(gc().Counter->activeSelf());
    EXPECT_TRUE(gc().ScoreBlock->activeSelf());
}

}  // namespace

namespace {

// A drill left before its end says what was played and lists only the problems answered:
// never the problem waiting on screen as "? ", never the ones not asked.
TEST_F(LearnScenario, ADrillLeftEarlyShowsWhatWasPlayedAndOnlyTheAnsweredProblems) {
    Open(numerate::core::View::MenuLearn);
    ChooseInput("Manual");
    Click("Canvas/Views/MenuLearn/Start");
    Settle();
    AnswerAndWait(true);
    AnswerAndWait(false);
    AnswerAndWait(true);
    Answer(true);  // left during its check: not counted, as the drill never judged it
    gc().GameOver();
    Seconds(0.5f);
    // Right, wrong, right makes three judged problems with two right; the fourth answer was still
    // in its check and is left out.
    EXPECT_EQ(gc().LearnStats->text(), "Stopped after 3 of 40: 2 right");
    int shown = 0;
    for (numerate::platform::TextLabel* line : gc().LearnResultsTxts) {
        // The row list may hold null entries, and rows the drill did not fill stay inactive;
        // neither counts as shown.
        if (!line || !line->gameObject().activeSelf()) continue;
        ++shown;
        EXPECT_EQ(line->text().find('?'), std::string::npos) << line->text();
    }
    EXPECT_EQ(shown, 3);

    // A whole drill keeps its own summary.
    Open(numerate::core::View::MenuLearn);
    Click("Canvas/Views/MenuLearn/Start");
    Settle();
    // Indexes 0, 4, 8 and so on up to 36 are answered wrongly, 10 of the 40, which leaves the 30
    // right in the summary.
    for (int i = 0; i < 40; ++i) AnswerAndWait(i % 4 != 0);
    Seconds(0.5f);
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 30/40");
}

}  // namespace
