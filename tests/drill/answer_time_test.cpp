// The time of an answer: from the moment the frame that showed its problem reached the
// display to the key or touch that gave it, whatever the frame clock says at either end
// (the wait for the next frame, a slow frame), less the time the drill stood paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drill_record.h"
#include "engine/input.h"
#include "tests/drill/drill_fixture.h"

using numerate::core::View;
using numerate::platform::Key;
using numerate::platform::PointerEvent;
using numerate::platform::PointerPhase;
using numerate::testing::DrillFixture;

namespace {

constexpr double kPresentDelay = 0.004;  // each frame reaches the display 4 ms after its start

class AnswerTime : public DrillFixture {
protected:
    void SetUp() override {
        DrillFixture::SetUp();
        backend.presentDelay = kPresentDelay;
        token_ = gc().onAnswerChecked.AddListener(
            [this](const numerate::core::AnswerChecked& a) { heard.push_back(a.seconds); });
    }
    void TearDown() override { gc().onAnswerChecked.RemoveListener(token_); }

    void Start(bool game, bool typed) {
        gc().inputMode = typed ? GC::InputMode::Manual : GC::InputMode::Test;
        if (game) {
            Open(View::MenuGame);
            gc().typedGame = typed;
            Click("Canvas/Views/MenuGame/Start");
        } else {
            Open(View::MenuLearn);
            Click("Canvas/Views/MenuLearn/Start");
        }
        Settle();
        ASSERT_TRUE(gc().isPlaying);
        ASSERT_EQ(gc().isInput, typed);
    }

    // Answers the problem on screen right, every key or the touch at `at` on the backend's
    // clock, in the next frame.
    void AnswerAt(double at) {
        if (gc().isInput) {
            for (char c : std::to_string(gc().result_value))
                backend.QueueKeyAt(static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0')), at);
            Frames(1);
            return;
        }
        const auto& r =
            Object("Canvas/Views/Game/Answers/Answer" + std::to_string(RightButton()) + "/Label")
                .rect()
                .CanvasRect();
        const numerate::platform::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        backend.QueuePointer({PointerPhase::Down, 0, centre, {}, at - 0.03});
        backend.QueuePointer({PointerPhase::Up, 0, centre, {}, at});
        Frames(1);
    }

    // Answers the problem on screen and steps frames until the next one is shown; returns
    // when that frame reached the display.
    double NextProblemPresented() {
        const size_t asked = gc().previousExpressions.size();
        AnswerAt(backend.Now());
        for (int i = 0; i < 120 && gc().previousExpressions.size() == asked; ++i) Frames(1);
        EXPECT_GT(gc().previousExpressions.size(), asked) << "no next problem";
        return backend.Now() + kPresentDelay;
    }

    std::vector<float> heard;

private:
    uint64_t token_ = 0;
};

TEST_F(AnswerTime, IsFromThePresentationToTheEventWhateverTheFrameClockSays) {
    struct Case {
        const char* what;
        bool game, typed;
        double answerAfter;  // seconds after the presentation
        float frameLate;     // the frame that takes the answer begins this long after it
    } cases[] = {
        {"learn drill, keys 5 ms after, taken 250 ms later", false, true, 0.005, 0.25f},
        {"learn drill, a touch 5 ms after, taken 250 ms later", false, false, 0.005, 0.25f},
        {"learn drill, keys 1.2 s after, taken in the next frame", false, true, 1.2, 0.002f},
        {"timed game, keys 400 ms after, taken 100 ms later", true, true, 0.4, 0.1f},
        {"timed game, a touch 300 ms after, taken a frame later", true, false, 0.3, 1.0f / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.game, c.typed);
        const double presented = NextProblemPresented();
        // Frames of the problem in sight up to the answer's frame, whose start is late.
        backend.NextFrameDelta(static_cast<float>(c.answerAfter));
        Frames(1);
        heard.clear();
        backend.NextFrameDelta(c.frameLate);
        AnswerAt(presented + c.answerAfter);
        Seconds(0.6f);  // a learn answer is told after its check's pause
        ASSERT_FALSE(heard.empty());
        EXPECT_NEAR(heard.front(), c.answerAfter, 1e-4);
        gc().QuitGame();
        Open(View::MenuMain);
    }
}

TEST_F(AnswerTime, LeavesOutThePauseAndNeverRunsBackward) {
    Start(false, true);
    const double presented = NextProblemPresented();
    Seconds(0.5f);
    Frames(1);
    const double pauseStart = backend.Now();
    drive.Key(Key::P);
    ASSERT_TRUE(gc().paused);
    Seconds(2);
    drive.Key(Key::P);
    ASSERT_FALSE(gc().paused);
    const double paused = backend.Now() - pauseStart;
    Seconds(0.3f);
    heard.clear();
    const double answered = backend.Now() + 0.010;
    backend.NextFrameDelta(0.05f);
    AnswerAt(answered);
    Seconds(0.6f);
    ASSERT_EQ(heard.size(), 1u);
    // The paused frames, give or take one of them.
    EXPECT_NEAR(heard[0], answered - presented - paused, 1.0 / 60 + 1e-4);
    EXPECT_GT(heard[0], 0.8f);

    // A key whose time is before the problem reached the display (a clock that disagrees)
    // is no time at all, not a negative one.
    heard.clear();
    AnswerAt(backend.Now() - 0.5);
    Seconds(0.6f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0], 0.0f);
}

}  // namespace
