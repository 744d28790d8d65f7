// What the game and results views show beside the drill, through the scene: the progress
// marks for the drill's length, the time-limit bar, the feedback on an answer (and that the
// drill's own timings stay as they were), and the result lines' scroll bounds.
#include "scene/drill_display.h"

#include <gtest/gtest.h>

#include <string>

#include "core/glyphs.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "scene/theme.h"
#include "services/rate_app_controller.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::platform::Color;
using numerate::platform::Image;
using numerate::testing::DrillFixture;
namespace theme = numerate::scene::theme;

namespace {

class DrillDisplay : public DrillFixture {
protected:
    void ChooseInput(const std::string& mode) { Press("Canvas/Views/MenuLearn/InputMode/" + mode); }
    void OnlyMultiplicationAtLevelZero() {
        for (const char* op : {"Addition", "Substraction", "Division"})
            Press(std::string("Canvas/Views/MenuLearn/Operations/") + op);
        Press("Canvas/Views/MenuLearn/Range/Level0");
    }
    void SetTimeLimit(float v) {
        Get<numerate::platform::Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(v);
    }
    void StartLearn() { ClickAndSettle("Canvas/Views/MenuLearn/Start"); }
    int MarksShown() {
        int n = 0;
        for (Image* mark : gc().Marks) n += mark->gameObject().activeInHierarchy();
        return n;
    }
    Image& Face(int i) {
        return Get<Image>("Canvas/Views/Game/Answers/Answer" + std::to_string(i));
    }
    numerate::platform::TextLabel& Correction() {
        return Get<numerate::platform::TextLabel>("Canvas/Views/Game/Correction");
    }
    numerate::platform::GameObject& Missed() { return Object("Canvas/Views/Game/Missed"); }
    numerate::platform::GameObject& TimeLimit() { return Object("Canvas/Views/Game/TimeLimit"); }
    float TimeLimitFill() { return Object("Canvas/Views/Game/TimeLimit/Fill").rect().anchorMax.x; }
    Color TimeLimitColor() { return Get<Image>("Canvas/Views/Game/TimeLimit/Fill").color; }
};

// ---- Progress marks ----------------------------------------------------------------------------

TEST_F(DrillDisplay, AsManyMarksAsProblemsEachInsideTheCounterAndApart) {
    Open(View::MenuLearn);
    OnlyMultiplicationAtLevelZero();
    StartLearn();
    ASSERT_EQ(gc().problemCount, 20);
    EXPECT_EQ(MarksShown(), 20);
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i)
        paths.push_back("Canvas/Views/Game/Counter/Mark" + std::to_string(i));
    ExpectApart(paths, "Canvas/Views/Game/Counter");
    // Played through, the twenty marks are all coloured and none is left white.
    for (int i = 0; i < 20 && gc().isPlaying; ++i) AnswerAndWait(i % 3 != 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(gc().Marks[static_cast<size_t>(i)]->color, theme::kText) << i;

    // The next drill of forty shows forty again.
    Open(View::MenuLearn);
    Press("Canvas/Views/MenuLearn/Operations/Addition");
    StartLearn();
    ASSERT_EQ(gc().problemCount, 40);
    EXPECT_EQ(MarksShown(), 40);
}

// ---- Time-limit bar -----------------------------------------------------------------------------

TEST_F(DrillDisplay, TheTimeLimitBarDrainsOverTheLimitAndTurnsBadInItsLastSecond) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    SetTimeLimit(4);
    Click("Canvas/Views/MenuLearn/Start");  // the problem's clock starts here
    EXPECT_TRUE(TimeLimit().activeInHierarchy());
    struct Moment {
        float at;  // seconds after the start
        float fill;
        Color color;
    };
    const Moment moments[] = {{1, 0.75f, theme::kAccent},
                              {2, 0.5f, theme::kAccent},
                              {2.9f, 0.275f, theme::kAccent},
                              {3.2f, 0.2f, theme::kBad},
                              {3.9f, 0.025f, theme::kBad}};
    float now = 1 / 60.0f;
    for (const Moment& m : moments) {
        Seconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(TimeLimitFill(), m.fill, 0.01f) << m.at;
        EXPECT_EQ(TimeLimitColor(), m.color) << m.at;
    }
    // The time out's check shows its dashes over an empty bar; the next problem fills it.
    Seconds(0.2f);
    ASSERT_TRUE(gc().checkPending());
    EXPECT_NEAR(TimeLimitFill(), 0, 0.02f);
    Seconds(0.6f);
    EXPECT_EQ(gc().currentProblem, 1);
    EXPECT_GT(TimeLimitFill(), 0.9f);
}

TEST_F(DrillDisplay, NoTimeLimitBarWithoutALimitOrInATimedGameOrAPracticeDrill) {
    Open(View::MenuLearn);
    StartLearn();
    EXPECT_FALSE(TimeLimit().activeInHierarchy());
    Open(View::MenuLearn);
    SetTimeLimit(3);
    Open(View::MenuGame);
    Click("Canvas/Views/MenuGame/Start");
    Settle();
    EXPECT_FALSE(TimeLimit().activeInHierarchy());
    // A practice drill has no limit, whatever the learn menu says: a bar would stand still.
    Open(View::MenuLearn);
    SetTimeLimit(3);
    gc().StartPractice(3);
    Settle();
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_FALSE(TimeLimit().activeInHierarchy());
}

// ---- Feedback ----------------------------------------------------------------------------------

TEST_F(DrillDisplay, AWrongTypedAnswerShowsBadWithTheRightOneGoodBesideItForTheChecksPause) {
    Open(View::MenuLearn);
    ChooseInput("Manual");
    StartLearn();
    const int32_t right = gc().result_value;
    const std::string question = gc().question->text();
    Answer(false);
    Frames(1);
    const std::string given = InputText();
    EXPECT_NE(given, std::to_string(right));
    EXPECT_EQ(gc().inputTxt->color(), theme::kBad);
    ASSERT_TRUE(Correction().gameObject().activeInHierarchy());
    // Not by colour alone: the wrong answer's mark right after it, a gap, then the right
    // answer with the right mark, so that "2" and "1" never read as "21".
    EXPECT_EQ(Correction().text(), std::string("<color=") + numerate::core::kColorBad +
                                       "><size=55%>" + numerate::core::kGlyphWrong +
                                       "</size></color>    " + std::to_string(right) +
                                       " <size=55%>" + numerate::core::kGlyphRight + "</size>");
    EXPECT_EQ(Correction().color(), theme::kGood);
    // The three stay on one line, inside the canvas.
    const auto slot = R("Canvas/Views/Game/Input");
    const auto beside = R("Canvas/Views/Game/Correction");
    EXPECT_GT(beside.x, slot.x);
    EXPECT_GE(beside.x, 0);
    EXPECT_LE(beside.x + beside.w, 1080.5f);
    // The check's own timing: the next problem still comes half a second after the answer.
    Seconds(0.43f);
    EXPECT_EQ(gc().currentProblem, 0);
    EXPECT_EQ(gc().question->text(), question);
    Seconds(0.1f);
    EXPECT_EQ(gc().currentProblem, 1);
    EXPECT_FALSE(Correction().gameObject().activeInHierarchy());
    EXPECT_EQ(gc().inputTxt->color(), theme::kAccent);

    // A right one is good, with only the right mark beside it.
    Answer(true);
    EXPECT_EQ(gc().inputTxt->color(), theme::kGood);
    ASSERT_TRUE(Correction().gameObject().activeInHierarchy());
    EXPECT_EQ(Correction().text(),
              std::string("<size=55%>") + numerate::core::kGlyphRight + "</size>");
}

TEST_F(DrillDisplay, AWrongButtonTurnsBadAndTheRightOneGood) {
    Open(View::MenuLearn);
    ChooseInput("Test");
    StartLearn();
    Seconds(0.5f);  // the faces' colours have eased in
    const int right = RightButton();
    const int wrong = WrongButton();
    ASSERT_GE(right, 0);
    ASSERT_GE(wrong, 0);
    Color before[4];
    for (int i = 0; i < 4; ++i) before[i] = Face(i).color;
    PressAnswer(wrong);
    Frames(1);
    for (int i = 0; i < 4; ++i) {
        const Color expected = i == right   ? theme::kGoodFace
                               : i == wrong ? theme::kBadFace
                                            : before[i];
        EXPECT_EQ(Face(i).color, expected) << i;
        // Each judged button has its mark in the corner; the others none.
        const auto& mark = Get<numerate::platform::TextLabel>("Canvas/Views/Game/Answers/Answer" +
                                                              std::to_string(i) + "/Mark");
        EXPECT_EQ(mark.gameObject().activeInHierarchy(), i == right || i == wrong) << i;
        if (i == right) {
            EXPECT_EQ(mark.text(), numerate::core::kGlyphRight);
        } else if (i == wrong) {
            EXPECT_EQ(mark.text(), numerate::core::kGlyphWrong);
        }
    }
    Seconds(0.55f);
    EXPECT_EQ(gc().currentProblem, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Get<numerate::platform::TextLabel>("Canvas/Views/Game/Answers/Answer" +
                                                        std::to_string(i) + "/Mark")
                         .gameObject()
                         .activeInHierarchy())
            << i;
    // The slot keeps its own colour through a button problem's feedback.
    EXPECT_EQ(gc().inputTxt->color(), theme::kAccent);
}

TEST_F(DrillDisplay, ATimedGameShowsTheMissedFactUnderTheQuestionForASecondAndAHalfFading) {
    StartGameFromMenu();
    Seconds(0.2f);
    const std::string question = gc().question->text();
    const std::string right = std::to_string(gc().result_value);
    PressAnswer(WrongButton());
    // The next problem comes at once, as it always did.
    EXPECT_NE(gc().question->text() + std::to_string(gc().result_value), question + right);
    Frames(1);
    ASSERT_TRUE(Missed().activeInHierarchy());
    EXPECT_EQ(Get<numerate::platform::TextLabel>("Canvas/Views/Game/Missed").text(),
              question + "<color=#00C336>" + right + "</color>");
    auto& group = Get<numerate::platform::CanvasGroup>("Canvas/Views/Game/Missed");
    Seconds(0.8f);
    EXPECT_EQ(group.alpha, 1);
    Seconds(0.4f);
    EXPECT_GT(group.alpha, 0);
    EXPECT_LT(group.alpha, 1);
    Seconds(0.35f);
    EXPECT_FALSE(Missed().activeInHierarchy());
    // A right answer shows nothing.
    Seconds(0.2f);
    PressAnswer(RightButton());
    Frames(1);
    EXPECT_FALSE(Missed().activeInHierarchy());
}

// A pause right after a miss keeps the missed fact for after the resume.
TEST_F(DrillDisplay, TheMissedFactWaitsOutAPause) {
    StartGameFromMenu();
    Seconds(0.2f);
    PressAnswer(WrongButton());
    Frames(1);
    ASSERT_TRUE(Missed().activeInHierarchy());
    drive.Key(numerate::platform::Key::P);
    ASSERT_TRUE(gc().paused);
    Seconds(10);
    drive.Key(numerate::platform::Key::P);
    ASSERT_FALSE(gc().paused);
    EXPECT_TRUE(Missed().activeInHierarchy());
    EXPECT_EQ(Get<numerate::platform::CanvasGroup>("Canvas/Views/Game/Missed").alpha, 1);
    Seconds(1.6f);
    EXPECT_FALSE(Missed().activeInHierarchy());
}

// ---- Result lines ------------------------------------------------------------------------------

TEST_F(DrillDisplay, AShortResultListCannotBeWheeledOrDraggedOutOfSight) {
    Open(View::MenuLearn);
    OnlyMultiplicationAtLevelZero();
    StartLearn();
    for (int i = 0; i < 20 && gc().isPlaying; ++i) AnswerAndWait(true);
    Seconds(1);
    ASSERT_EQ(numerate::ui::MenuController::Instance()->currentView, View::Results);
    auto& scroll = Get<numerate::platform::ScrollView>("Canvas/Views/Results/Scroll");
    auto& content = Object("Canvas/Views/Results/Scroll/Content").rect();
    // Twenty lines of 76 and their padding against the card's 1020: the list scrolls as far
    // as its last line, not through the room of forty.
    const auto card = R("Canvas/Views/Results/Scroll");
    EXPECT_EQ(scroll.MaxOffset(), 20 * 76 + 40 - card.h);
    const numerate::platform::Vec2 middle{card.x + card.w / 2, card.y + card.h / 2};
    using numerate::platform::PointerPhase;
    backend.QueuePointer({PointerPhase::Wheel, 0, middle, {0, -40}});
    Frames(1);
    EXPECT_EQ(content.anchoredPosition.y, scroll.MaxOffset());
    EXPECT_TRUE(numerate::testing::Inside(R("Canvas/Views/Results/Scroll/Content/Line19"), card));
    // A drag follows the finger only within the bounds, either way.
    for (float dy : {900.0f, -3000.0f}) {
        backend.QueuePointer({PointerPhase::Down, 0, middle, {}});
        backend.QueuePointer({PointerPhase::Move, 0, {middle.x, middle.y + dy}, {}});
        Frames(1);
        EXPECT_EQ(content.anchoredPosition.y, dy > 0 ? scroll.MaxOffset() : 0) << dy;
        backend.QueuePointer({PointerPhase::Up, 0, {middle.x, middle.y + dy}, {}});
        Frames(1);
    }
    EXPECT_TRUE(numerate::testing::Inside(R("Canvas/Views/Results/Scroll/Content/Line0"), card));
}

// The keys scroll the list as the wheel does, within the same bounds: Up and Down while no
// control has the focus ring, PageUp and PageDown also while one has; not under a dialog.
TEST_F(DrillDisplay, TheArrowAndPageKeysScrollTheResultListWithinItsBounds) {
    using numerate::platform::Key;
    Open(View::MenuLearn);
    OnlyMultiplicationAtLevelZero();
    StartLearn();
    for (int i = 0; i < 20 && gc().isPlaying; ++i) AnswerAndWait(true);
    Seconds(1);
    ASSERT_EQ(numerate::ui::MenuController::Instance()->currentView, View::Results);
    auto& scroll = Get<numerate::platform::ScrollView>("Canvas/Views/Results/Scroll");
    const float& offset = Object("Canvas/Views/Results/Scroll/Content").rect().anchoredPosition.y;
    auto& focus = engine->canvas().focus();
    const float end = scroll.MaxOffset(), step = scroll.wheelStep;
    ASSERT_GT(end, scroll.PageHeight() / 2);
    ASSERT_LT(end, scroll.PageHeight() + step);
    struct Step {
        Key key;
        float expected;
    };
    const Step steps[] = {{Key::Down, step},    {Key::PageDown, end},  {Key::Down, end},
                          {Key::PageDown, end}, {Key::Up, end - step}, {Key::PageUp, 0},
                          {Key::Up, 0},         {Key::PageUp, 0}};
    for (const Step& st : steps) {
        drive.Key(st.key);
        EXPECT_EQ(offset, st.expected) << static_cast<int>(st.key);
        EXPECT_FALSE(focus.ringShown());
    }
    // With the ring on a control the arrows move the ring; the page keys still scroll.
    drive.Key(Key::Tab);
    ASSERT_TRUE(focus.ringShown());
    numerate::platform::Selectable* first = focus.focused();
    drive.Key(Key::Down);
    EXPECT_NE(focus.focused(), first);
    EXPECT_EQ(offset, 0);
    drive.Key(Key::PageDown);
    EXPECT_EQ(offset, end);
    // A dialog over the list leaves it where it is.
    numerate::services::RateAppController::Instance()->ShowRateAppDialog();
    Frames(1);
    for (Key k : {Key::PageUp, Key::Up}) drive.Key(k);
    EXPECT_EQ(offset, end);
}

}  // namespace
