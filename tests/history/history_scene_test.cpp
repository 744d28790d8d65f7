// Drills played through the real scene leave exactly their sessions and answers in the
// history; a history that cannot be written leaves the drill and the save file as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/selectable.h"
#include "engine/time.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/history_writer.h"
#include "services/debug_controller.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/faulty_vfs.h"
#include "tests/history/history_db.h"
#include "tests/history/history_seed.h"
#include "tests/history/history_wait.h"

namespace numerate::testing {
namespace {

using core::View;
using Rows = std::vector<std::vector<std::string>>;

// 2025-12-24T03:30:00Z. The names of files set aside at start-up carry this moment as
// 20251224T033000Z, so changing the number breaks the tests below that spell those names out.
constexpr history::Millis kBase = 1766547000000;

// Runs the real scene over a history file whose faults a test switches on and off. Subclasses
// prepare the files or the fault through StartReadOnly and BeforeStart; the tests then play
// through the menus and read the rows back over a connection of their own, so what they check is
// what reached the database.
class HistoryScene : public DrillFixture {
protected:
    void SetUp() override {
        // The database is opened at start-up, on the file layer in place then.
        vfs = std::make_unique<FaultyVfs>();
        vfs->SetReadOnly(StartReadOnly());
        // Runs after the faulty file layer is in place and before the scene starts, so a subclass
        // can leave files or a lock for the game to find. The clock is not set yet, which is why
        // the seeding hooks pass kBase themselves instead of asking for the time.
        BeforeStart();
        history::HistoryRecorder::ResetRunLog();
        // The wall clock follows the headless game clock, so times are exact.
        FollowGameClock(kBase);
        DrillFixture::SetUp();
    }
    // The clock is set for the whole process, so it is cleared here; otherwise the next test would
    // inherit one tied to this test's game.
    void TearDown() override { history::SetClock({}); }
    virtual bool StartReadOnly() const { return false; }
    virtual void BeforeStart() {}

    std::unique_ptr<FaultyVfs> vfs;
    std::string DbPath() { return dataDir.File("history.sqlite3"); }
    // The whole save file as raw bytes, for comparing before and after. A file that does not exist
    // reads as an empty string.
    std::string SaveBytes() {
        std::ifstream in(dataDir.File("gameData.dat"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool NoticeShown() { return Object("Canvas/Overlays/SaveNotice/Strip").activeInHierarchy(); }
    std::string NoticeText() {
        return Get<platform::TextLabel>("Canvas/Overlays/SaveNotice/Strip/Text").text();
    }
    // Counts log lines by the phrase "practice history", in exactly that case. Tests compare the
    // count with 0 or 1, so any new message holding the phrase changes their result.
    size_t HistoryLines() {
        size_t n = 0;
        for (const auto& line : log.texts())
            n += line.find("practice history") != std::string::npos;
        return n;
    }
    // Until the writer has tried and failed: it holds everything it was handed, and what it
    // says reaches the log at the next frame.
    void WaitUntilLogged(const std::string& line) {
        auto* recorder = scene().FindComponent<history::HistoryRecorder>();
        ASSERT_TRUE(recorder);
        // At most 500 rounds of up to 10 ms each, ending at the first match. Each round expects
        // the wait to fail, because nothing handed over can be written while the fault lasts; the
        // frame then lets the writer's message through to the log.
        for (int i = 0; i < 500 && !log.Contains(line); ++i) {
            EXPECT_FALSE(recorder->WaitForPending(std::chrono::milliseconds(10)));
            Frames(1);
        }
        EXPECT_TRUE(log.Contains(line));
    }
    void ChooseInput(const std::string& mode) { Press("Canvas/Views/MenuLearn/InputMode/" + mode); }
    // Pressing an operation toggles it, so only those whose state differs from the wanted one are
    // pressed. With addition and division on and only "Addition" asked for, division alone is
    // pressed. The order of kAll has to match the indices of gc().Operations.
    void OnlyOperations(std::initializer_list<const char*> on) {
        static const char* const kAll[] = {"Addition", "Substraction", "Multiplication",
                                           "Division"};
        for (int i = 0; i < 4; ++i) {
            bool wanted = false;
            // Compared as std::string, since comparing two const char* would compare addresses and
            // not the names.
            for (const char* o : on) wanted |= std::string(o) == kAll[i];
            if (gc().Operations[static_cast<size_t>(i)].enabled != wanted)
                Press(std::string("Canvas/Views/MenuLearn/Operations/") + kAll[i]);
        }
    }
    void SetTimeLimit(float v) {
        Get<platform::Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(v);
    }
    // One key press per decimal digit: 12 is pressed as 1 and then 2. The value must not be
    // negative, as a minus sign would turn into '-' - '0' = -3, which is no digit. No confirming
    // key follows.
    void Type(int value) {
        for (char c : std::to_string(value)) PressKey(c - '0');
    }
    // Starts a typed addition drill with a 3 s limit whose first problem is 5 + 7.
    void StartTypedAdditions() {
        Open(View::MenuLearn);
        ChooseInput("Manual");
        OnlyOperations({"Addition"});
        SetTimeLimit(3);
        // Queued before Start is clicked, because the drill takes its first problem from these
        // numbers as it begins.
        random->PushInts({0, 5, 7});
        Click("Canvas/Views/MenuLearn/Start");
        // The faults these tests make are of a drill in progress, after the open.
        auto* recorder = scene().FindComponent<history::HistoryRecorder>();
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(recorder && recorder->writer());
        recorder->writer()->WaitForOpen(std::chrono::seconds(20));
    }
};

// The result of an operation on the operands as shown.
int Apply(int op, int left, int right) {
    // Operation ids run from 1 to 3 here and anything else counts as division. A zero divisor
    // yields -1 instead of a crash, so a broken row shows up as a failed comparison.
    switch (op) {
        case 1:
            return left + right;
        case 2:
            return left - right;
        case 3:
            return left * right;
        default:
            return right ? left / right : -1;
    }
}

// Plays right, wrong, right, right at half-second steps and then lets the time run out on a fifth
// problem. The expected values are taken from the game as it goes, so the test does not depend on
// which problems are drawn.
TEST_F(HistoryScene, ATimedGameLeavesItsSessionAndEveryJudgedAnswer) {
    StartGameFromMenu();
    struct Expected {
        int result;
        int given;
        bool right;
    };
    std::vector<Expected> expected;
    for (bool right : {true, false, true, true}) {
        Seconds(0.5f);
        const int button = right ? RightButton() : WrongButton();
        // Checked before the index is cast to size_t, where a negative number would become a huge
        // one and read outside the options.
        ASSERT_GE(button, 0);
        // Recorded before the press, because the press judges the answer and brings up the next
        // problem, which replaces result_value and options.
        expected.push_back({gc().result_value, gc().options[static_cast<size_t>(button)], right});
        PressAnswer(button);
    }
    const int unanswered = gc().result_value;
    Seconds(30);  // the bar runs out
    ASSERT_EQ(ui::MenuController::Instance()->currentView, View::Statistics);

    WaitForHistory(scene());
    Db db(DbPath());
    const Rows sessions = db.Rows(
        "SELECT kind, completed, score, level, mark, problems, right_answers, "
        "ended_ms > started_ms, operations, range_level FROM sessions");
    ASSERT_EQ(sessions.size(), 1u);
    // Five problems are the four presses plus the one cut off by the bar, and three of them were
    // right. A timed game gets a score and a level but no mark, hence the NULL.
    EXPECT_EQ(sessions[0],
              (std::vector<std::string>{"game", "1", std::to_string(gc().score),
                                        std::to_string(gc().currentLevel), "NULL", "5", "3", "1",
                                        "15", std::to_string(gc().currentRangeLevel)}));
    const Rows answers = db.Rows(
        "SELECT operation, left_operand, right_operand, result, given, correct, typed, "
        "seconds, asked_ms FROM answers ORDER BY id");
    // The problem on screen when the bar ran out is kept as a time-out: as many answers as
    // the statistics count problems.
    ASSERT_EQ(answers.size(), expected.size() + 1);
    // The extra last row is the problem nobody answered: it keeps its correct result, has no given
    // answer and counts as wrong.
    EXPECT_EQ(std::stoi(answers.back()[3]), unanswered);
    EXPECT_EQ(answers.back()[4], "NULL");
    EXPECT_EQ(answers.back()[5], "0");
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = answers[i];
        EXPECT_EQ(Apply(std::stoi(a[0]), std::stoi(a[1]), std::stoi(a[2])), std::stoi(a[3]));
        EXPECT_EQ(std::stoi(a[3]), expected[i].result);
        EXPECT_EQ(std::stoi(a[4]), expected[i].given);
        EXPECT_EQ(a[5], expected[i].right ? "1" : "0");
        EXPECT_EQ(a[6], "0");  // answer buttons
        // The first row has no earlier row to measure from. From the second on, a problem is asked
        // when the one before it is answered, so with 0.5 s per answer the asked times lie 500 ms
        // apart, give or take 20.
        if (i > 0) {
            EXPECT_NEAR(std::stod(a[7]), 0.5, 0.02);
            // Asked when the previous answer brought this problem up.
            EXPECT_NEAR(std::stoll(a[8]) - std::stoll(answers[i - 1][8]),
                        1000.0 * std::stod(answers[i - 1][7]), 20);
        }
    }
    EXPECT_EQ(HistoryLines(), 0u);
}

TEST_F(HistoryScene, ALearnDrillKeepsTypedAnswersATimeOutAsNoAnswerAndBackAsNotCompleted) {
    StartTypedAdditions();
    Seconds(1.0f);
    Type(12);       // 5 + 7, right
    Seconds(0.6f);  // the check's pause; the second problem is up
    Seconds(3.5f);  // it times out after 3 s, and after the pause the third is up
    Seconds(2.0f);
    // Kept now, because after the wrong answer the game moves on to another problem and this
    // result is gone.
    const int third = gc().result_value;
    Answer(false);
    Seconds(0.6f);
    // Makes sure that three problems have been judged before leaving, so the three rows expected
    // below do not depend on the timing of the quit dialog.
    ASSERT_EQ(gc().currentProblem, 3);
    Click("Canvas/Chrome/TopBar/BackSlot/Back");  // asks first
    Seconds(0.5f);
    Click("Canvas/Overlays/QuitDialog/Card/Leave");  // leaves into the results
    Seconds(0.5f);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);

    WaitForHistory(scene());
    Db db(DbPath());
    // Leaving early still gives the session an end time and its counts, here 3 problems and 1
    // right, but completed stays 0 and there is no mark.
    EXPECT_EQ(db.Rows("SELECT kind, completed, ended_ms IS NOT NULL, problems, right_answers, "
                      "score, mark, operations, "
                      "range_level FROM sessions"),
              (Rows{{"learn", "0", "1", "3", "1", "NULL", "NULL", "1",
                     std::to_string(gc().currentRangeLevel)}}));
    // Seconds are rounded to two places so that the first row can be compared as text: an answer
    // typed after one second reads exactly "1.0".
    const Rows answers = db.Rows(
        "SELECT left_operand, right_operand, result, given, correct, typed, round(seconds, 2) "
        "FROM answers ORDER BY id");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], (std::vector<std::string>{"5", "7", "12", "12", "1", "1", "1.0"}));
    EXPECT_EQ(answers[1][3], "NULL");  // the time ran out
    EXPECT_EQ(answers[1][4], "0");
    EXPECT_NEAR(std::stod(answers[1][6]), 3.0, 0.03);
    EXPECT_NE(answers[2][3], std::to_string(third));
    EXPECT_EQ(answers[2][4], "0");
    // With a pause of 0.5 s after each check, the third problem comes up at 1.0 + 0.5 + 3.0 + 0.5
    // = 5.0 s. The answer falls at 1.0 + 0.6 + 3.5 + 2.0 = 7.1 s, which leaves 2.1 s.
    EXPECT_NEAR(std::stod(answers[2][6]), 2.1, 0.03);
}

TEST_F(HistoryScene, ATableDrillRunToItsEndIsCompletedAndRestartOpensASecondSession) {
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    while (gc().isPlaying) AnswerAndWait(true);
    Seconds(0.5f);
    ClickAndSettle("Canvas/Views/Results/Restart");
    AnswerAndWait(false);
    // The second drill must have exactly one judged answer when the reload cuts it, since its row
    // below expects one problem and none right.
    ASSERT_EQ(gc().currentProblem, 1);
    // A reload cuts the second drill: it keeps its end time and stays not completed.
    engine->LoadScene(0);
    Frames(1);
    WaitForHistory(scene());
    Db db(DbPath());
    // Only the drill that ran to its end has a mark, 10 for 40 right out of 40. The one cut off
    // has an end time and its single wrong answer, but NULL for the mark.
    EXPECT_EQ(db.Rows("SELECT kind, completed, ended_ms IS NOT NULL, problems, right_answers, mark "
                      "FROM sessions "
                      "ORDER BY id"),
              (Rows{{"table", "1", "1", "40", "40", "10"}, {"table", "0", "1", "1", "0", "NULL"}}));
    // The history starts empty, so the first drill's session has id 1; the second drill's answer
    // must not be filed under it.
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers WHERE session_id = 1 AND correct = 1"), 40);
}

TEST_F(HistoryScene, ADrillCutByAClosedWindowKeepsItsEndTimeAndStaysNotCompleted) {
    StartTypedAdditions();
    Seconds(1.0f);
    Type(12);
    Seconds(0.6f);
    // Read before the engine is destroyed, because the clock follows the game's own; this is also
    // the last game time the drill can have ended at.
    const history::Millis closedAt = history::NowMillis();
    engine.reset();  // the window closes: the engine and its scene go
    // There is no scene left to wait on, so everything handed to the writer must already be in the
    // file when the engine's destruction returns.
    Db db(DbPath());
    // The second problem was on screen when the window closed, yet only one is counted: unlike a
    // timed game's last problem, it is not recorded as a time-out.
    EXPECT_EQ(
        db.Rows("SELECT kind, completed, ended_ms, problems, right_answers, mark FROM sessions"),
        (Rows{{"learn", "0", std::to_string(closedAt), "1", "1", "NULL"}}));
}

// Both ways of erasing run after a complete table drill, so a single lost answer would show
// against the known 40 answers and one session.
TEST_F(HistoryScene, ErasingTheStatisticsOrTheSaveLeavesTheHistoryAlone) {
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    while (gc().isPlaying) AnswerAndWait(true);
    gc().EraseStatistics();
    ASSERT_TRUE(services::DebugController::Instance());
    services::DebugController::Instance()->D_ClearData(true);
    WaitForHistory(scene());
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 40);
    EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 1);
}

TEST_F(HistoryScene, AFullDiskMidDrillKeepsTheAnswersWaitingAndWritesThemOnceThereIsRoom) {
    StartTypedAdditions();
    // Taken once the drill has started, so the later comparison covers what happens during the
    // drill and not what starting it may save.
    const std::string save = SaveBytes();
    vfs->SetFull(true);
    Seconds(1.0f);
    for (int i = 0; i < 5; ++i) {
        Type(gc().result_value);
        Seconds(0.6f);
    }
    // The drill advances and scores as usual while none of its answers can be written.
    EXPECT_EQ(gc().currentProblem, 5);
    EXPECT_EQ(gc().correctAnswers, 5);
    WaitUntilLogged(
        "The practice history cannot be written now (database or disk is full); the "
        "answers wait and are written once it can be");
    // Five answers are waiting, but the trouble is logged once and not once per answer.
    EXPECT_EQ(HistoryLines(), 1u);
    EXPECT_EQ(SaveBytes(), save);
    // The player is told too, with what to do, until the history is written again.
    Frames(1);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(),
              "The practice history could not be written:\ndatabase or disk is full\nFree some "
              "space on the disk, or check that the game's folder can be written to.");
    vfs->SetFull(false);
    // A sixth answer after the disk has room again. The total of 6 below shows that the five
    // waiting ones were written along with it, each once.
    Type(gc().result_value);
    Seconds(0.6f);
    WaitForHistory(scene());
    Frames(1);
    EXPECT_FALSE(NoticeShown()) << "written again";
    Db db(DbPath());
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 6);  // not one lost
    EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 1);
}

TEST_F(HistoryScene, ALockHeldByAnotherProgramMidDrillHoldsNoFrameAndLosesNoAnswer) {
    StartTypedAdditions();
    const std::string save = SaveBytes();
    vfs->SetLockedByOther(true);
    Seconds(1.0f);
    for (int i = 0; i < 3; ++i) {
        Type(gc().result_value);
        Seconds(0.6f);
    }
    EXPECT_EQ(gc().currentProblem, 3);
    EXPECT_EQ(gc().correctAnswers, 3);
    WaitUntilLogged(
        "The practice history cannot be written now (database is locked); the "
        "answers wait and are written once it can be");
    // The count comes from the faulty file layer, and proves that the lock was really met rather
    // than never tried.
    EXPECT_GT(vfs->waits(), 0);  // the writer's thread waited for the lock, not a frame
    EXPECT_EQ(SaveBytes(), save);
    vfs->SetLockedByOther(false);
    Type(gc().result_value);
    Seconds(0.6f);
    WaitForHistory(scene());
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 4);
    // The writer's messages reach the log at the next frame, so the line about writing again can
    // be looked for only after this one.
    Frames(1);
    EXPECT_TRUE(log.Contains("The practice history is written again"));
}

// An erase while a drill runs, from the game or from the command in another process: the
// drill goes on recording into a new session, and nothing is logged as a failure.
TEST_F(HistoryScene, AnEraseMidDrillLosesNoLaterAnswerOfThatDrill) {
    // Both rounds use the same scene and file. The second starts with the first round's 3 answers
    // still stored, so its erase has to remove those as well for the same counts to hold.
    for (bool byTool : {false, true}) {
        SCOPED_TRACE(byTool ? "the command" : "the game");
        StartTypedAdditions();
        Seconds(1.0f);
        for (int i = 0; i < 2; ++i) {
            Type(gc().result_value);
            Seconds(0.6f);
        }
        auto* recorder = scene().FindComponent<history::HistoryRecorder>();
        ASSERT_TRUE(recorder);
        if (byTool) {
            // The other connection can erase only what is in the file. Without this wait the two
            // answers still with the writer could be written after the erase and be counted with
            // the later ones.
            WaitForHistory(scene());
            auto other = history::HistoryStore::Open(DbPath(), history::OpenMode::Existing).store;
            ASSERT_TRUE(other);
            std::string error;
            ASSERT_TRUE(other->Erase(&error)) << error;
        } else {
            // No wait is needed first: an erase through the recorder has to cover the answers
            // handed over before it, even those not yet written.
            recorder->EraseHistory();
        }
        for (int i = 0; i < 3; ++i) {
            Type(gc().result_value);
            Seconds(0.6f);
        }
        WaitForHistory(scene());
        Db db(DbPath());
        EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 1);
        EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 3);
        // The join drops answers whose session no longer exists. Getting 3 here too shows that the
        // later answers point to the new session and not to the erased one.
        EXPECT_EQ(db.Int("SELECT count(*) FROM answers JOIN sessions ON sessions.id = session_id"),
                  3);
        Frames(1);
        EXPECT_EQ(HistoryLines(), 0u);
        // Ends the drill so that the next round can start its own from the menu.
        gc().QuitGame();
        Settle();
    }
}

// The views read through the recorder: each read sees every answer handed over before it,
// without waiting for the writer first, and an erase gives a new mark, so a view reads anew.
TEST_F(HistoryScene, TheRecordersReadsSeeEveryAnswerHandedOverAndAnErase) {
    StartTypedAdditions();  // 5 + 7 first
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->HasHistory());
    const auto before = recorder->ChangeMark();
    ASSERT_TRUE(before);
    Seconds(1.0f);
    Type(12);
    Seconds(0.6f);
    std::string error;
    // Read straight after the answer, with no WaitForHistory in between, as a view would do it.
    const auto detail = recorder->ReadFactDetail(core::kAddition, 5, 7, &error);
    ASSERT_TRUE(detail) << error;
    EXPECT_EQ(detail->answered, 1);
    EXPECT_EQ(detail->right, 1);
    const auto fluency = recorder->ReadFluency(core::kAddition, 3, history::NowMillis(), &error);
    ASSERT_TRUE(fluency) << error;
    // One right answer is enough to take the fact out of the New state; which state it moves to is
    // left open here.
    EXPECT_NE(fluency->facts[static_cast<size_t>(history::FactIndex(5, 7))].state,
              history::FactState::New);
    const auto progress = recorder->ReadProgress(history::NowMillis(), &error);
    ASSERT_TRUE(progress) << error;
    const auto answered = recorder->ChangeMark();
    ASSERT_TRUE(answered);
    EXPECT_NE(*answered, *before);
    EXPECT_EQ(recorder->ChangeMark(), answered) << "a read changes nothing";

    recorder->EraseHistory();
    const auto erased = recorder->ChangeMark();
    ASSERT_TRUE(erased);
    // Compared with the mark taken after the answer, the latest one a view could hold, so such a
    // view notices the erase.
    EXPECT_NE(*erased, *answered);
    const auto gone = recorder->ReadFactDetail(core::kAddition, 5, 7, &error);
    ASSERT_TRUE(gone) << error;
    // An erased fact still reads successfully, with zero answers; an empty history is not an
    // error.
    EXPECT_EQ(gone->answered, 0);
    gc().QuitGame();
    Settle();
}

// A lock another program holds when the game starts: the history opens all the same (an up
// to date file needs no write lock to open) and its answers wait for the lock to go.
class HistorySceneLockedAtStart : public HistoryScene {
protected:
    void BeforeStart() override {
        {
            // Creates the file with its current layout, so that the game's own open has nothing to
            // write. The inner scope closes this store before the other connection is made.
            auto store = history::HistoryStore::Open(DbPath(), history::OpenMode::Game).store;
            ASSERT_TRUE(store);
            std::string error;
            ASSERT_NE(store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kBase, &error), 0);
        }
        other = std::make_unique<Db>(DbPath());  // the other program, with the file open
        // SQLite does not read a database until the first statement runs, so this query is what
        // really brings the other program into the file.
        other->Exec("SELECT count(*) FROM sessions");
        // Set last, because the seeding above has to write to the same file through the same
        // layer.
        vfs->SetLockedByOther(true);
    }
    // A member and not a local, so that the other program keeps the file open for the whole test.
    std::unique_ptr<Db> other;
};

TEST_F(HistorySceneLockedAtStart, TheHistoryComesBackOnByItselfWhenTheLockGoes) {
    StartTypedAdditions();
    Seconds(1.0f);
    for (int i = 0; i < 3; ++i) {
        Type(gc().result_value);
        Seconds(0.6f);
    }
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->writer());
    // A false result means that answers are still waiting, as they must be while the lock is held.
    EXPECT_FALSE(recorder->WaitForPending(std::chrono::milliseconds(50)));
    vfs->SetLockedByOther(false);
    WaitForHistory(scene());
    EXPECT_TRUE(recorder->writer()->on());
    Db db(DbPath());
    // One session was written by BeforeStart and one by this drill; the three answers all come
    // from the drill.
    EXPECT_EQ(db.Int("SELECT count(*) FROM sessions"), 2);
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 3);
    Frames(1);
    for (const std::string& line : log.texts())
        EXPECT_EQ(line.find("off this run"), std::string::npos) << line;
}

class HistorySceneReadOnly : public HistoryScene {
protected:
    bool StartReadOnly() const override { return true; }
};

TEST_F(HistorySceneReadOnly, AnUnwritableDirectoryLeavesTheDrillPlayingWithOneLine) {
    const std::string save = SaveBytes();
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    while (gc().isPlaying) AnswerAndWait(true);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);
    EXPECT_EQ(gc().correctAnswers, 40);
    Seconds(0.5f);
    ClickAndSettle("Canvas/Views/Results/Restart");
    AnswerAndWait(true);
    // One line for a whole table drill and the start of a second one: the trouble is reported once
    // for the run, not per drill or per answer.
    EXPECT_EQ(HistoryLines(), 1u);
    EXPECT_EQ(SaveBytes(), save);
    // Told on screen, not only in the log, and closed by its button.
    EXPECT_TRUE(NoticeShown());
    // rfind with position 0 tests only whether the text starts this way; the reason that follows
    // is left open.
    EXPECT_EQ(NoticeText().rfind("The practice history could not be written:\n", 0), 0u)
        << NoticeText();
    Click("Canvas/Overlays/SaveNotice/Strip/Dismiss");
    EXPECT_FALSE(NoticeShown());
    AnswerAndWait(true);
    EXPECT_FALSE(NoticeShown()) << "the same trouble is not told again";
    // The views find nothing to read and say why.
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->HasHistory());
    EXPECT_FALSE(recorder->ChangeMark());
    std::string error;
    EXPECT_FALSE(recorder->ReadProgress(history::NowMillis(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

class HistorySceneDamaged : public HistoryScene {
protected:
    void BeforeStart() override {
        // These bytes lack the header a SQLite file begins with, so opening it reports "file is
        // not a database". The temporary stream closes at the end of the statement, which puts the
        // bytes on disk before the game starts.
        std::ofstream(dataDir.File("history.sqlite3")) << std::string(3000, '#');
    }
};

TEST_F(HistorySceneDamaged,
       ADamagedHistoryIsMovedAsideAtStartUpWithOneLineAndANewOneKeepsTheDrills) {
    const std::string aside = DbPath() + ".damaged-20251224T033000Z";
    // The writer opens on its own thread; what it says is logged at the next frame.
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->writer());
    ASSERT_TRUE(recorder->writer()->WaitForOpen(std::chrono::seconds(20)));
    Frames(1);
    EXPECT_EQ(HistoryLines(), 1u);
    EXPECT_TRUE(log.Contains("The practice history at " + DbPath() +
                             " was damaged (file is not a database); it was "
                             "moved to " +
                             aside + " and a new one started"));
    std::ifstream moved(aside, std::ios::binary);
    std::stringstream bytes;
    bytes << moved.rdbuf();
    // The damaged file has to be moved as it was, byte for byte, not copied in part or rewritten.
    EXPECT_EQ(bytes.str(), std::string(3000, '#'));
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/StartTable");
    while (gc().isPlaying) AnswerAndWait(true);
    WaitForHistory(scene());
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 40);
    EXPECT_EQ(HistoryLines(), 1u);
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

// Damage in one index of a history of 600 answers: the game rebuilds it from every row
// still readable and tells the player on screen how much it kept.
class HistorySceneDamagedIndex : public HistoryScene {
protected:
    void BeforeStart() override {
        {
            auto store = history::HistoryStore::Open(DbPath(), history::OpenMode::Game).store;
            ASSERT_TRUE(store);
            std::string e;
            // One transaction around all 600 answers avoids a separate commit for each insert.
            ASSERT_TRUE(store->Begin(&e));
            // 15 sessions of 40 answers make the 600 named in the notice. Operands run from 1 to
            // 10: the last answer, with s = 14 and k = 39, is 10 x 5 = 50, dated 39 s before
            // kBase.
            for (int s = 0; s < 15; ++s) {
                const int64_t id =
                    store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kBase, &e);
                for (int k = 0; k < 40; ++k) {
                    core::AnswerChecked a;
                    a.operationId = 3;
                    a.left = k % 10 + 1;
                    a.right = s % 10 + 1;
                    a.result = a.left * a.right;
                    a.given = a.result;
                    a.correct = true;
                    a.seconds = 2;
                    store->AddAnswer(id, a, kBase - 1000 * k, &e);
                }
            }
            ASSERT_TRUE(store->Commit(&e));
        }
        int64_t root = 0;
        {
            // Scoped so that this connection is closed before the file is edited by hand. When the
            // last connection closes, SQLite by default moves its log into the main file, so the
            // index page is there to be damaged.
            Db db(DbPath());
            root = db.Int("SELECT rootpage FROM sqlite_master WHERE name = 'answers_fact'");
        }
        // Opened for both reading and writing, since opening for output alone would empty the
        // file.
        std::fstream f(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so with 4096-byte pages a root page 5 starts at 16384 and
        // the write at 16396. Twelve bytes in is past the page's header, so the damage hits the
        // index's contents and leaves the table's pages whole.
        f.seekp((root - 1) * 4096 + 12);
        f << std::string(64, '\x5A');
    }
};

TEST_F(HistorySceneDamagedIndex, TheRebuiltHistoryKeepsEveryRowAndThePlayerIsTold) {
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->writer());
    ASSERT_TRUE(recorder->writer()->WaitForOpen(std::chrono::seconds(20)));
    Frames(1);
    EXPECT_TRUE(Object("Canvas/Overlays/SaveNotice/Strip").activeSelf());
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Overlays/SaveNotice/Strip/Text").text(),
              "The practice history was damaged. A new one keeps its 600 answers of 15 sessions "
              "that could still be read.");
    size_t rebuilt = 0;
    for (const std::string& line : log.texts())
        rebuilt += line.find("; it was moved to " + DbPath() +
                             ".damaged-20251224T033000Z and a new one started with the 15 "
                             "sessions and 600 answers still readable") != std::string::npos;
    // The long message must appear exactly once, with the same counts as the notice on screen.
    EXPECT_EQ(rebuilt, 1u);
    WaitForHistory(scene());
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 600);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    // Nobody dismisses this notice; it has to go away by itself within these six seconds.
    Seconds(6);
    EXPECT_FALSE(Object("Canvas/Overlays/SaveNotice/Strip").activeSelf());
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

// Another history's log beside the player's at start-up: never applied, set aside, and the
// player told that the history was kept.
class HistorySceneForeignLog : public HistoryScene {
protected:
    void BeforeStart() override {
        // Writes a history with the given number of answers and, if asked, copies its log to
        // another path while the store is still open.
        auto write = [](const std::string& path, int answers, std::optional<std::string> logTo) {
            auto store = history::HistoryStore::Open(path, history::OpenMode::Game).store;
            ASSERT_TRUE(store);
            std::string e;
            ASSERT_TRUE(store->Begin(&e));
            const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, kBase, &e);
            core::AnswerChecked a;
            a.operationId = 1;
            a.left = 2;
            a.right = 2;
            a.result = 4;
            a.given = 4;
            a.correct = true;
            for (int k = 0; k < answers; ++k) store->AddAnswer(id, a, kBase, &e);
            ASSERT_TRUE(store->Commit(&e));
            // Copied before the store goes out of scope, because SQLite normally deletes the log
            // when the last connection closes.
            if (logTo) std::filesystem::copy_file(path + "-wal", *logTo);
        };
        // The player's history comes first and is closed again, so its own log is gone when the
        // other one is copied to that name; copy_file fails if the target exists. The different
        // counts, 12 and 30, tell the two histories apart.
        write(DbPath(), 12, std::nullopt);
        write(dataDir.File("other.sqlite3"), 30, DbPath() + "-wal");
    }
};

TEST_F(HistorySceneForeignLog, TheLogIsSetAsideAndThePlayerToldTheHistoryWasKept) {
    auto* recorder = scene().FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->writer());
    ASSERT_TRUE(recorder->writer()->WaitForOpen(std::chrono::seconds(20)));
    Frames(1);
    EXPECT_TRUE(Object("Canvas/Overlays/SaveNotice/Strip").activeSelf());
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Overlays/SaveNotice/Strip/Text").text(),
              "A file beside the practice history belonged to another one. It was set aside, and "
              "your history is kept as it was.");
    EXPECT_TRUE(std::filesystem::exists(DbPath() + "-wal.foreign-20251224T033000Z"));
    WaitForHistory(scene());
    Db db(DbPath());
    // Still the player's own 12 answers: had the other log been applied, its 30 could have shown
    // up here.
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 12);
}

}  // namespace
}  // namespace numerate::testing
