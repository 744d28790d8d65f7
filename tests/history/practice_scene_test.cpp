// A practice drill played through the real scene: its facts come from the history's
// schedule, its answers are typed without a time limit, and the boxes it leaves in the
// history follow its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "engine/time.h"
#include "history/fluency.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "platform/prefs.h"
#include "scene/fluency_map.h"
#include "scene/theme.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_db.h"
#include "tests/history/history_seed.h"
#include "tests/history/history_wait.h"
#include "ui/menu_controller.h"

namespace numerate::testing {
namespace {

using core::View;
using history::FactState;
using history::Millis;

constexpr Millis kBase = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kDay = 86'400'000;

class PracticeScene : public DrillFixture {
protected:
    void SetUp() override {
        history::HistoryRecorder::ResetRunLog();
        FollowGameClock(kBase);
        DrillFixture::SetUp();
    }
    void TearDown() override { history::SetClock({}); }

    // Earlier answers to a multiplication fact in a practice drill: G right in 1 s, W wrong.
    // (A practice drill before: the next one is no first-time check.)
    void Seed(int x, int y, const std::string& letters, Millis at) {
        auto store =
            history::HistoryStore::Open(dataDir.File("history.sqlite3"), history::OpenMode::Game)
                .store;
        ASSERT_TRUE(store);
        std::string e;
        const int64_t id = store->BeginSession({core::DrillKind::Practice, 4, 0}, at, &e);
        for (char c : letters) {
            core::AnswerChecked a;
            a.operationId = core::kMultiplication;
            a.left = x;
            a.right = y;
            a.result = x * y;
            a.correct = c == 'G';
            a.given = a.correct ? a.result : a.result + 1;
            a.seconds = 1.0f;
            a.typed = true;
            ASSERT_TRUE(store->AddAnswer(id, a, at, &e)) << e;
            at += 60'000;
        }
    }
    // The operands of the question on screen: "7 <glyph> 8 = ".
    std::pair<int, int> Shown() {
        const std::string q = gc().question->text();
        size_t i = 0;
        int left = 0;
        while (i < q.size() && std::isdigit(static_cast<unsigned char>(q[i])))
            left = left * 10 + (q[i++] - '0');
        const size_t end = q.rfind(" = ");
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(q[start - 1]))) --start;
        return {left, std::stoi(q.substr(start, end - start))};
    }
    void Type(int value) {
        for (char c : std::to_string(value)) PressKey(c - '0');
    }
    history::OperationFluency Fluency() {
        WaitForHistory(scene());
        Db db(dataDir.File("history.sqlite3"));
        std::string error;
        auto f = history::ReadFluency(db.handle(), core::kMultiplication, 3.0, history::NowMillis(),
                                      &error);
        EXPECT_TRUE(f) << error;
        return f ? *f : history::OperationFluency{};
    }
};

TEST_F(PracticeScene, ADrillAsksDueFactsThenNewOnesAndClosesTheLoopAfterAMiss) {
    Seed(7, 8, "W", kBase - 2 * kDay);  // missed at an earlier session: due
    Seed(2, 3, "G", kBase - 3 * kDay);  // right on two days: fluent, not due
    Seed(2, 3, "G", kBase - 2 * kDay);
    Seed(9, 9, "G", kBase - 30 * kDay);  // fluent a month ago: its chance has fallen
    Seed(9, 9, "G", kBase - 29 * kDay);
    Settle();  // the main menu's opening
    gc().StartPractice(core::kMultiplication);
    Settle();
    EXPECT_TRUE(gc().isInput);
    EXPECT_FALSE(gc().Answers->activeSelf());

    std::vector<std::pair<int, int>> asked;
    while (gc().isPlaying && asked.size() < 30) {
        const auto [x, y] = Shown();
        ASSERT_EQ(gc().result_value, x * y);
        const size_t k = asked.size();
        asked.push_back({x, y});
        // 9 x 9 is missed when first asked; the fifth problem is answered slowly.
        const bool miss = x == 9 && y == 9 && k == 2;
        Seconds(k == 4 ? 4.0f : 1.0f);
        Type(miss ? x * y + 1 : x * y);
        Seconds(0.6f);
        if (miss) {
            // The right answer stays in sight until it is typed once; a wrong try clears.
            ASSERT_TRUE(gc().correcting());
            EXPECT_EQ(Shown(), std::make_pair(9, 9));
            Seconds(5.0f);
            EXPECT_TRUE(gc().correcting());
            Type(80);
            EXPECT_TRUE(gc().correcting());
            Type(81);
            EXPECT_FALSE(gc().correcting());
        }
    }
    Seconds(0.5f);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);
    ASSERT_EQ(asked.size(), 20u);

    // The pending miss first, then new facts (one among known ones) and the fact whose
    // chance fell.
    EXPECT_EQ(asked[0], std::make_pair(7, 8));
    EXPECT_EQ(asked[1], std::make_pair(1, 1));
    EXPECT_EQ(asked[2], std::make_pair(9, 9));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), std::make_pair(2, 3)), 0);
    // The missed fact came back once, three to five problems later.
    std::vector<int> at;
    for (size_t k = 0; k < asked.size(); ++k)
        if (asked[k] == std::make_pair(9, 9)) at.push_back(static_cast<int>(k));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 3);
    EXPECT_LE(at[1] - at[0], 5);
    for (size_t k = 1; k < asked.size(); ++k) EXPECT_NE(asked[k], asked[k - 1]) << k;

    // The history holds the 20 answers, not the correction; the miss stays pending.
    const history::OperationFluency f = Fluency();
    const auto& nine = f.facts[static_cast<size_t>(history::FactIndex(9, 9))];
    EXPECT_NE(nine.pendingMiss, 0);
    EXPECT_NE(nine.state, FactState::Fluent);
    EXPECT_EQ(f.facts[static_cast<size_t>(history::FactIndex(2, 3))].state, FactState::Fluent);

    // The results: the right answers, the slow one marked, and why it comes back.
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 19/20");
    EXPECT_NE(gc().LearnResults[4].find("slow"), std::string::npos);
    EXPECT_EQ(gc().LearnResults[3].find("slow"), std::string::npos);
    ASSERT_EQ(gc().LearnResults.size(), 21u);
    EXPECT_NE(gc().LearnResults[20].find("Slow answers come back until they are quick"),
              std::string::npos);
    EXPECT_FALSE(gc().MarkOutline->gameObject().activeSelf());

    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(
        db.Rows("SELECT kind, completed, problems, right_answers, mark, operations FROM sessions "
                "WHERE kind = 'practice' AND started_ms >= " +
                std::to_string(kBase)),
        (std::vector<std::vector<std::string>>{{"practice", "1", "20", "19", "NULL", "4"}}));
    EXPECT_EQ(
        db.Int(
            "SELECT count(*) FROM answers a JOIN sessions s ON s.id = a.session_id WHERE s.kind = "
            "'practice' AND a.typed = 1 AND a.given IS NOT NULL AND s.started_ms >= " +
            std::to_string(kBase)),
        20);

    // Try again starts another practice drill, not a learn drill.
    ClickAndSettle("Canvas/Views/Results/Restart");
    EXPECT_TRUE(gc().IsPractice());
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_EQ(gc().problemCount, 20);
}

TEST_F(PracticeScene, NothingLeftToPractiseSaysSoAndOffersAShortMixedReview) {
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y) {
            Seed(x, y, "G", kBase - 2 * kDay);
            Seed(x, y, "G", kBase - kDay);
        }
    Settle();
    gc().StartPractice(core::kMultiplication);
    Settle();
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_TRUE(gc().practiceExhausted());
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);
    ASSERT_FALSE(gc().LearnResults.empty());
    EXPECT_NE(gc().LearnResults.back().find("Nothing more to practise today"), std::string::npos);
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Views/Results/Restart/Label").text(),
              "Mixed review");
    {
        WaitForHistory(scene());
        Db db(dataDir.File("history.sqlite3"));
        EXPECT_EQ(
            db.Int("SELECT count(*) FROM sessions WHERE kind = 'practice' AND started_ms >= " +
                   std::to_string(kBase)),
            0);
    }

    ClickAndSettle("Canvas/Views/Results/Restart");
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_TRUE(gc().practiceReview());
    std::set<std::pair<int, int>> asked;
    int problems = 0;
    while (gc().isPlaying && problems < 20) {
        asked.insert(Shown());
        ++problems;
        Seconds(1.0f);
        Type(gc().result_value);
        Seconds(0.6f);
    }
    EXPECT_EQ(problems, 10);
    EXPECT_EQ(asked.size(), 10u);  // no fact twice
}

TEST_F(PracticeScene, TheFirstPracticeIsACheckThatFindsTheKnownTables) {
    Settle();
    gc().StartPractice(core::kMultiplication);
    Settle();
    ASSERT_TRUE(gc().practiceCheck());
    EXPECT_TRUE(
        Get<platform::TextLabel>("Canvas/Views/Game/CheckBanner").gameObject().activeInHierarchy());
    EXPECT_TRUE(
        Get<platform::Button>("Canvas/Views/Game/DigInput/Skip").gameObject().activeInHierarchy());
    // A child who knows the 2s, 5s and 10s: right at once there, wrong on the rest.
    std::vector<std::pair<int, int>> asked;
    while (gc().isPlaying && asked.size() < 30) {
        const auto [x, y] = Shown();
        asked.push_back({x, y});
        const bool knows = x == 2 || x == 5 || x == 10;
        Seconds(0.8f);
        Type(knows ? x * y : x * y + 1);
        Seconds(0.6f);
        if (gc().correcting()) Type(x * y);
    }
    // Two probes of each known table, one of each other: never fact by fact.
    EXPECT_EQ(asked.size(), 13u);
    EXPECT_EQ(asked[0], std::make_pair(2, 7));
    EXPECT_EQ(asked[1], std::make_pair(2, 4));
    EXPECT_EQ(asked[2], std::make_pair(5, 7));
    Seconds(0.5f);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);
    EXPECT_NE(std::find_if(gc().LearnResults.begin(), gc().LearnResults.end(),
                           [](const std::string& l) {
                               return l.find("Known already: 2, 5, 10") != std::string::npos;
                           }),
              gc().LearnResults.end());
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Views/Results/Restart/Label").text(), "Practise");

    // Then ordinary practice: the known tables' other facts come first, to be confirmed.
    ClickAndSettle("Canvas/Views/Results/Restart");
    ASSERT_TRUE(gc().isPlaying);
    EXPECT_FALSE(gc().practiceCheck());
    Frames(1);
    EXPECT_FALSE(
        Get<platform::TextLabel>("Canvas/Views/Game/CheckBanner").gameObject().activeInHierarchy());
    const int first = Shown().first;
    EXPECT_TRUE(first == 2 || first == 5 || first == 10) << first;
}

TEST_F(PracticeScene, TheCheckCanBeSkippedForOrdinaryPractice) {
    Settle();
    gc().StartPractice(core::kAddition);
    Settle();
    ASSERT_TRUE(gc().practiceCheck());
    Click("Canvas/Views/Game/DigInput/Skip");
    Settle();
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_FALSE(gc().practiceCheck());
    EXPECT_EQ(gc().problemCount, 20);
    EXPECT_FALSE(
        Get<platform::Button>("Canvas/Views/Game/DigInput/Skip").gameObject().activeInHierarchy());
    WaitForHistory(scene());  // the writer's thread has both sessions
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(db.Rows("SELECT kind, completed FROM sessions ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"practice", "0"}, {"practice", "0"}}));
}

TEST_F(PracticeScene, TheSummarysHeadingsAreInTheLanguagesFontForThatDrillOnly) {
    Seed(2, 3, "G", kBase - 30 * kDay);  // right once, long ago: fluent after today's answer
    Settle();
    i18n::Language::instance->SetLanguage(core::LanguageCode::Japanese);
    gc().StartPractice(core::kMultiplication);
    Settle();
    while (gc().isPlaying) {
        Seconds(1.0f);
        Type(gc().result_value);
        Seconds(0.6f);
    }
    ASSERT_GE(gc().LearnResults.size(), 22u);
    const platform::FontAsset* lineFont = gc().LearnResultsTxts[0]->font();
    EXPECT_NE(gc().LearnResultsTxts[20]->font(), lineFont);  // the heading, in Japanese
    EXPECT_EQ(gc().LearnResultsTxts[21]->font(), lineFont);  // the facts
    Seconds(0.5f);
    ClickAndSettle("Canvas/Views/Results/Restart");
    EXPECT_EQ(gc().LearnResultsTxts[20]->font(), lineFont);
}

TEST_F(PracticeScene, APracticeDrillWaitsForItsAnswerAndALearnDrillAfterItIsALearnDrillAgain) {
    Get<platform::Slider>("Canvas/Views/MenuLearn/TimeLimit").SetValue(3);
    Settle();
    gc().StartPractice(core::kAddition);
    Settle();
    const auto [x, y] = Shown();
    EXPECT_EQ(gc().result_value, x + y);
    Seconds(30);  // no time limit, whatever the learn menu's says
    EXPECT_EQ(gc().currentProblem, 0);
    EXPECT_EQ(Shown(), std::make_pair(x, y));
    gc().QuitGame();
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    EXPECT_FALSE(gc().IsPractice());
    EXPECT_EQ(gc().problemCount, 40);
    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(db.Rows("SELECT kind, completed FROM sessions ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"practice", "0"}, {"learn", "0"}}));
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

// Rows and columns pressed on the map's headings are what Practise asks, with the same
// scheduler inside that set; the choice is kept per operation, across a restart, until the
// corner chooses every fact again.
TEST_F(PracticeScene, TheMapsChosenRowsAndColumnsAreWhatPractiseAsksAndTheChoiceIsKept) {
    const std::string kMap = "Canvas/Views/Progress/Map/";
    const std::string cross = core::kGlyphCross;
    auto detail = [this] {
        return Get<platform::TextLabel>("Canvas/Views/Progress/Detail").text();
    };
    auto openProgress = [this] {
        Settle();
        ui::MenuController::Instance()->OpenView(core::View::Progress, false);
        Seconds(0.5f);
    };
    openProgress();
    Click(kMap + "Row7");
    Click(kMap + "Column8");
    EXPECT_EQ(detail(), "Practise: 7 " + cross + " ?,  ? " + cross + " 8");
    Click("Canvas/Views/Progress/Practise");
    Settle();
    if (gc().practiceCheck()) {
        gc().SkipPracticeCheck();
        Settle();
    }
    ASSERT_TRUE(gc().isPlaying);
    while (gc().isPlaying) {
        Seconds(1.0f);
        Type(gc().result_value);
        Seconds(0.6f);
    }
    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    const auto asked = db.Rows(
        "SELECT left_operand, right_operand FROM answers WHERE session_id = "
        "(SELECT max(id) FROM sessions)");
    ASSERT_FALSE(asked.empty());
    for (const auto& row : asked)
        EXPECT_TRUE(row[0] == "7" || row[1] == "8") << row[0] << "x" << row[1];

    platform::SceneManager::LoadScene(0);
    Frames(1);
    openProgress();
    EXPECT_EQ(detail(), "Practise: 7 " + cross + " ?,  ? " + cross + " 8");
    EXPECT_EQ(Get<platform::Image>(kMap + "Row7").color, scene::theme::kAccent);
    EXPECT_NE(Get<platform::Image>(kMap + "Row6").color, scene::theme::kAccent);
    Click("Canvas/Views/Progress/Tabs/Division");  // a choice of its own
    EXPECT_EQ(detail(), "Press a fact to see how it goes");
    Click("Canvas/Views/Progress/Tabs/Multiplication");
    Click(kMap + "Row7");  // pressed again: dropped
    EXPECT_EQ(detail(), "Practise: ? " + cross + " 8");
    Click(kMap + "Corner");
    EXPECT_EQ(detail(), "Press a fact to see how it goes");
    EXPECT_EQ(platform::Prefs::GetInt(scene::FluencyMap::RowsPref(core::kMultiplication), -1), 0);
}

}  // namespace
}  // namespace numerate::testing
