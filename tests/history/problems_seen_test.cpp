// A whole-game property: every problem a drill shows ends up as one answer in the history,
// whatever the kind of drill and however it ends, and a timed game's history agrees with
// its statistics.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/operation_id.h"
#include "engine/time.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_db.h"
#include "tests/history/history_seed.h"
#include "tests/history/history_wait.h"
#include "ui/menu_controller.h"

namespace numerate::testing {
namespace {

using core::View;

constexpr history::Millis kBase = 1798113600000;  // 2026-12-24T12:00:00Z

class ProblemsSeen : public DrillFixture {
protected:
    void SetUp() override {
        history::HistoryRecorder::ResetRunLog();
        FollowGameClock(kBase);
        DrillFixture::SetUp();
    }
    void TearDown() override { history::SetClock({}); }

    // Plays the drill on screen to its end: each problem answered (every fifth one wrong,
    // a practice miss then corrected), the timed game left to run out after `answers`.
    // Returns the problems shown, counted from the question line as it changes.
    int Play(int answers) {
        int shown = 0, given = 0;
        std::string last;
        for (int guard = 0; guard < 400 && gc().isPlaying; ++guard) {
            if (gc().question->text() != last) {
                last = gc().question->text();
                ++shown;
            }
            if (gc().IsTimedGame() && given >= answers) {
                Seconds(1.0f);  // the bar drains: nothing more is answered
                continue;
            }
            Seconds(0.5f);
            Answer(++given % 5 != 0);
            Seconds(0.6f);
            if (gc().correcting()) {
                for (char c : std::to_string(gc().result_value)) PressKey(c - '0');
                Frames(1);
            }
        }
        EXPECT_FALSE(gc().isPlaying);
        return shown;
    }
    int AnswersOfLastSession() {
        WaitForHistory(scene());
        Db db(dataDir.File("history.sqlite3"));
        return db.Int(
            "SELECT count(*) FROM answers WHERE session_id = (SELECT max(id) FROM sessions)");
    }
};

TEST_F(ProblemsSeen, EveryDrillKindKeepsOneAnswerForEachProblemShown) {
    struct Kind {
        const char* name;
        std::function<void()> start;
        int answers;  // before a timed game is left to run out
    };
    const Kind kinds[] = {
        {"timed game", [&] { StartGameFromMenu(); }, 8},
        {"learn drill",
         [&] {
             Open(View::MenuLearn);
             ClickAndSettle("Canvas/Views/MenuLearn/Start");
         },
         0},
        {"table drill",
         [&] {
             Open(View::MenuLearn);
             ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
         },
         0},
        {"practice (first: the check)",
         [&] {
             gc().StartPractice(core::kMultiplication);
             Settle();
         },
         0},
        {"practice",
         [&] {
             gc().StartPractice(core::kMultiplication);
             Settle();
         },
         0},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Settle();
        kind.start();
        ASSERT_TRUE(gc().isPlaying);
        const int shown = Play(kind.answers);
        Seconds(0.5f);
        EXPECT_EQ(AnswersOfLastSession(), shown);
        if (gc().IsTimedGame()) {
            // The statistics count the problem on screen when the bar ran out, as the
            // history does.
            float problems = 0;
            for (int32_t id = 1; id <= core::kOperationCount; ++id) problems += gc().TotalSums[id];
            EXPECT_EQ(static_cast<int>(problems), shown);
            EXPECT_EQ(shown, kind.answers + 1);
        } else {
            EXPECT_EQ(gc().currentProblem, shown);
        }
        Open(View::MenuMain);
    }
}

}  // namespace
}  // namespace numerate::testing
