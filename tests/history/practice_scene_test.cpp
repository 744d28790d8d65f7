// A practice drill played through the real scene: its facts come from the history's
// schedule, its answers are typed without a time limit, and the boxes it leaves in the
// history follow its answers.
#include <gtest/gtest.h>

#include <cctype>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "history/fluency.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "platform/selectable.h"
#include "platform/time.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_db.h"
#include "tests/history/history_wait.h"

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
        history::SetClock([] {
            return kBase + static_cast<Millis>(platform::Time::timeAsDouble() * 1000.0 + 0.5);
        });
        DrillFixture::SetUp();
    }
    void TearDown() override { history::SetClock({}); }

    // Earlier answers to a multiplication fact: G right in 1 s, W wrong.
    void Seed(int x, int y, const std::string& letters, Millis at) {
        auto store =
            history::HistoryStore::Open(dataDir.File("history.sqlite3"), history::OpenMode::Game)
                .store;
        ASSERT_TRUE(store);
        std::string e;
        const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 4, 0}, at, &e);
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
        auto f = history::ReadFluency(db.handle(), core::kMultiplication, 3.0, &error);
        EXPECT_TRUE(f) << error;
        return f ? *f : history::OperationFluency{};
    }
};

TEST_F(PracticeScene, ADrillAsksDueFactsThenNewOnesAndLeavesTheRightBoxes) {
    Seed(7, 8, "W", kBase - 2 * kDay);     // box 0: due
    Seed(2, 3, "GG", kBase - 2 * kDay);    // box 2: due a day after
    Seed(9, 9, "GGG", kBase - 30 * kDay);  // fluent, box 3: due three days after
    Settle();                              // the main menu's opening
    gc().StartPractice(core::kMultiplication);
    Settle();
    EXPECT_TRUE(gc().isInput);
    EXPECT_FALSE(gc().Answers->activeSelf());

    std::vector<std::pair<int, int>> asked;
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(gc().isPlaying) << k;
        const auto [x, y] = Shown();
        ASSERT_EQ(gc().result_value, x * y);
        asked.push_back({x, y});
        Seconds(1.0f);
        // 9 x 9 is missed when first asked, and 1 x 1 (the first new fact) too.
        const bool miss = (x == 9 && y == 9 && k == 2) || (x == 1 && y == 1 && k == 3);
        Type(miss ? x * y + 1 : x * y);
        Seconds(0.6f);
    }
    Seconds(0.5f);
    EXPECT_FALSE(gc().isPlaying);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Results);

    // Due facts first, lowest box first; then the new facts from the easy tables.
    ASSERT_GE(asked.size(), 5u);
    EXPECT_EQ(asked[0], std::make_pair(7, 8));
    EXPECT_EQ(asked[1], std::make_pair(2, 3));
    EXPECT_EQ(asked[2], std::make_pair(9, 9));
    EXPECT_EQ(asked[3], std::make_pair(1, 1));
    // Each missed fact came back once, three to five problems later.
    for (auto missed : {std::make_pair(9, 9), std::make_pair(1, 1)}) {
        std::vector<int> at;
        for (size_t k = 0; k < asked.size(); ++k)
            if (asked[k] == missed) at.push_back(static_cast<int>(k));
        ASSERT_EQ(at.size(), 2u) << missed.first << " x " << missed.second;
        EXPECT_GE(at[1] - at[0], 3);
        EXPECT_LE(at[1] - at[0], 5);
    }
    for (size_t k = 1; k < asked.size(); ++k) EXPECT_NE(asked[k], asked[k - 1]) << k;

    const history::OperationFluency f = Fluency();
    auto box = [&](int x, int y) {
        return f.facts[static_cast<size_t>(history::FactIndex(x, y))].box;
    };
    auto state = [&](int x, int y) {
        return f.facts[static_cast<size_t>(history::FactIndex(x, y))].state;
    };
    EXPECT_EQ(box(7, 8), 1);
    EXPECT_EQ(box(2, 3), 3);
    EXPECT_EQ(state(2, 3), FactState::Fluent);
    EXPECT_EQ(box(9, 9), 1);  // missed, then right when it came back
    EXPECT_EQ(state(9, 9), FactState::Learning);
    EXPECT_EQ(box(1, 1), 1);
    for (size_t k = 4; k < asked.size(); ++k)
        if (asked[k] != std::make_pair(9, 9) && asked[k] != std::make_pair(1, 1)) {
            EXPECT_EQ(box(asked[k].first, asked[k].second), 1)
                << asked[k].first << " x " << asked[k].second;
        }

    // The results: the right answers, then what became fluent and what slipped; no mark.
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 18/20");
    ASSERT_EQ(gc().LearnResults.size(), 24u);
    const std::string cross =
        std::string(" <size=50%><voffset=0.3em>") + core::kGlyphCross + "</voffset></size> ";
    EXPECT_EQ(gc().LearnResults[20], "<color=#00C336>Now fluent:</color>");
    EXPECT_EQ(gc().LearnResults[21], "<space=1.6em>2" + cross + "3");
    EXPECT_EQ(gc().LearnResults[22], "<color=#FF5252>Slipped:</color>");
    EXPECT_EQ(gc().LearnResults[23], "<space=1.6em>9" + cross + "9");
    EXPECT_EQ(gc().LearnResultsTxts[23]->text(), gc().LearnResults[23]);
    EXPECT_TRUE(gc().LearnResultsTxts[23]->gameObject().activeSelf());
    EXPECT_FALSE(gc().MarkOutline->gameObject().activeSelf());

    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(
        db.Rows("SELECT kind, completed, problems, right_answers, mark, operations FROM sessions "
                "WHERE kind = 'practice'"),
        (std::vector<std::vector<std::string>>{{"practice", "1", "20", "18", "NULL", "4"}}));
    EXPECT_EQ(
        db.Int(
            "SELECT count(*) FROM answers a JOIN sessions s ON s.id = a.session_id WHERE s.kind = "
            "'practice' AND a.typed = 1 AND a.given IS NOT NULL"),
        20);

    // Try again starts another practice drill, not a learn drill.
    ClickAndSettle("Canvas/Views/Results/Restart");
    EXPECT_TRUE(gc().practice);
    EXPECT_TRUE(gc().isPlaying);
    EXPECT_EQ(gc().primerCount, 20);
}

TEST_F(PracticeScene, TheSummarysHeadingsAreInTheLanguagesFontForThatDrillOnly) {
    Seed(2, 3, "GG", kBase - 2 * kDay);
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
    EXPECT_EQ(gc().currentPrimer, 0);
    EXPECT_EQ(Shown(), std::make_pair(x, y));
    gc().QuitGame();
    Open(View::MenuLearn);
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    EXPECT_FALSE(gc().practice);
    EXPECT_EQ(gc().primerCount, 40);
    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(db.Rows("SELECT kind, completed FROM sessions ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"practice", "0"}, {"learn", "0"}}));
}

}  // namespace
}  // namespace numerate::testing
