// The fluency view on the real scene: it fits the canvas in every language, a press on a
// cell shows that fact's detail, the tabs, the fluency time and the erase behind its question.
#include <gtest/gtest.h>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "engine/selectable.h"
#include "engine/time.h"
#include "history/fluency.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "i18n/language.h"
#include "platform/prefs.h"
#include "scene/fluency_map.h"
#include "scene/theme.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_db.h"
#include "tests/history/history_seed.h"
#include "tests/history/history_wait.h"

namespace numerate::testing {
namespace {

using core::View;
namespace theme = scene::theme;
using history::Millis;

// SetUp adds the headless game time to this instant, and Seed dates its session one day
// (86,400,000 ms) before it, so the seeded answers lie in the past of the clock the view reads.
constexpr Millis kBase = 1798113600000;  // 2026-12-24T12:00:00Z
const std::string kView = "Canvas/Views/Progress";

class FluencyView : public DrillFixture {
protected:
    void SetUp() override {
        history::HistoryRecorder::ResetRunLog();
        FollowGameClock(kBase);
        DrillFixture::SetUp();
    }
    void TearDown() override { history::SetClock({}); }

    // Three typed right answers in 1 s on three days (fluent) to a fact, or one wrong one.
    void Seed(int op, int x, int y, bool fluent) {
        auto store =
            history::HistoryStore::Open(dataDir.File("history.sqlite3"), history::OpenMode::Game)
                .store;
        ASSERT_TRUE(store);
        std::string e;
        const int64_t id =
            store->BeginSession({core::DrillKind::TimedGame, 15, 0}, kBase - 86'400'000, &e);
        for (int i = 0; i < (fluent ? 3 : 1); ++i) {
            const core::AnswerChecked a = FactAnswer(op, x, y, fluent, fluent ? 1.0f : 2.5f);
            ASSERT_TRUE(store->AddAnswer(id, a, kBase - (3 - i) * 86'400'000, &e)) << e;
        }
    }
    std::string CellText(int x, int y) {
        return Get<platform::TextLabel>(kView + "/Map/Cell" + std::to_string(x) + "_" +
                                        std::to_string(y) + "/Label")
            .text();
    }
    std::string CellMark(int x, int y) {
        return Get<platform::TextLabel>(kView + "/Map/Cell" + std::to_string(x) + "_" +
                                        std::to_string(y) + "/Mark")
            .text();
    }
    bool CellIsOutline(int x, int y) {
        return Get<platform::Image>(kView + "/Map/Cell" + std::to_string(x) + "_" +
                                    std::to_string(y))
                   .ringThickness > 0;
    }
    platform::Color CellColor(int x, int y) {
        return Get<platform::Image>(kView + "/Map/Cell" + std::to_string(x) + "_" +
                                    std::to_string(y))
            .color;
    }
    std::string Detail() { return Get<platform::TextLabel>(kView + "/Detail").text(); }
};

// Each language goes through the whole layout, as text lengths and fonts differ between them. The
// list holds 100 cells, 20 row and column heads, 4 tabs and 5 controls, 129 paths in all.
TEST_F(FluencyView, EveryCellAndControlLiesInsideTheCanvasInEveryLanguage) {
    const platform::Rect canvas = R("Canvas");
    using core::LanguageCode;
    for (LanguageCode code : {LanguageCode::English, LanguageCode::Russian, LanguageCode::German,
                              LanguageCode::French, LanguageCode::Spanish, LanguageCode::Portuguese,
                              LanguageCode::Japanese, LanguageCode::Chinese}) {
        SCOPED_TRACE(static_cast<int>(code));
        // Set before the view opens, so that it comes up in this language.
        i18n::Language::instance->SetLanguage(code);
        Open(View::Progress);
        std::vector<std::string> apart;
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y)
                apart.push_back(kView + "/Map/Cell" + std::to_string(x) + "_" + std::to_string(y));
        for (int k = 1; k <= 10; ++k) {
            apart.push_back(kView + "/Map/Row" + std::to_string(k));
            apart.push_back(kView + "/Map/Column" + std::to_string(k));
        }
        for (const char* o : {"Addition", "Substraction", "Multiplication", "Division"})
            apart.push_back(kView + "/Tabs/" + o);
        // Legend and FluencyTime are listed whole. Their own parts lie within them, so those stay
        // out of this list and are checked on their own below.
        for (const char* o : {"Legend", "Detail", "FluencyTime", "Practise", "Erase"})
            apart.push_back(kView + "/" + o);
        ExpectApart(apart, canvas);
        // The legend's names and the fluency-time caption fit their boxes in the language's font.
        for (const char* o : {"Legend/New", "Legend/Learning", "Legend/Slipping", "Legend/Fluent",
                              "FluencyTime/Caption"})
            EXPECT_TRUE(Inside(R(kView + "/" + o), canvas)) << o;
        // Leaves the view, so that the next language enters it afresh.
        Open(View::MenuMain);
    }
}

TEST_F(FluencyView, TheMapShowsEachFactsStateAndAPressShowsItsDetail) {
    Seed(core::kMultiplication, 7, 8, true);
    Seed(core::kMultiplication, 6, 6, false);
    Seed(core::kAddition, 2, 3, true);
    Open(View::Progress);
    // Multiplication first: its score on its tab, the result in every cell.
    EXPECT_EQ(CellText(7, 8), "56");
    EXPECT_EQ(CellText(10, 10), "100");
    EXPECT_EQ(CellColor(7, 8), theme::kFluent);
    EXPECT_EQ(CellColor(6, 6), theme::kLearning);
    EXPECT_EQ(CellColor(1, 1), theme::kNewOutline);
    // Each state has a mark that is not a colour: new facts are outlines, the others are
    // filled and carry a glyph of their own (the same as in the legend).
    EXPECT_TRUE(CellIsOutline(1, 1));
    EXPECT_FALSE(CellIsOutline(7, 8));
    EXPECT_FALSE(CellIsOutline(6, 6));
    EXPECT_EQ(CellMark(1, 1), "");
    EXPECT_EQ(CellMark(7, 8), core::kGlyphCheck);
    EXPECT_EQ(CellMark(6, 6), core::kGlyphHalf);
    EXPECT_EQ(CellMark(7, 8), Get<platform::TextLabel>(kView + "/Legend/FluentSwatch/Mark").text());
    EXPECT_EQ(CellMark(6, 6),
              Get<platform::TextLabel>(kView + "/Legend/LearningSwatch/Mark").text());
    // Filled cells carry dark text, outlined ones white.
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Cell7_8/Label").color(), theme::kOnState);
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Cell1_1/Label").color(), theme::kText);
    EXPECT_NE(Get<platform::TextLabel>(kView + "/Tabs/Multiplication/Label").text().find("1"),
              std::string::npos);

    Click(kView + "/Map/Cell7_8");
    EXPECT_NE(
        Detail().find("= 56    Fluent\nRight: 100% (3/3)    Median time: 1.0 s\nLast answered: "),
        std::string::npos)
        << Detail();
    Click(kView + "/Map/Cell6_6");
    EXPECT_NE(Detail().find("= 36    Learning\n"), std::string::npos) << Detail();
    Click(kView + "/Map/Cell1_1");
    EXPECT_NE(Detail().find("= 1    New\nNot answered yet"), std::string::npos) << Detail();

    // Subtraction's cells show what (x + y) - y takes from, under a column headed "- y" and
    // in a row headed "= x", so that every cell of a row differs; addition's tab has its own
    // fluent fact and reads as a table.
    Click(kView + "/Tabs/Substraction");
    EXPECT_EQ(CellText(7, 8), "15");
    EXPECT_EQ(CellText(7, 1), "8");
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Column8/Label").text(), "\uF0688");
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Row7/Label").text(), "=7");
    EXPECT_EQ(CellColor(7, 8), theme::kNewOutline);
    Click(kView + "/Tabs/Division");
    EXPECT_EQ(CellText(7, 8), "56");
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Column8/Label").text(),
              std::string(core::kGlyphDivision) + "8");
    Click(kView + "/Tabs/Addition");
    EXPECT_EQ(CellText(2, 3), "5");
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Column3/Label").text(), "3");
    EXPECT_EQ(Get<platform::TextLabel>(kView + "/Map/Corner/Label").text(), "\uF067");
    EXPECT_EQ(CellColor(2, 3), theme::kFluent);

    // A 2 s fluency time is kept as the preference and judges the map again.
    Click(kView + "/Tabs/Multiplication");
    Click(kView + "/FluencyTime/Seconds2");
    EXPECT_EQ(platform::Prefs::GetInt(history::kFluencySecondsPref, 0), 2);
    EXPECT_EQ(CellColor(7, 8), theme::kFluent);  // 1 s answers are fluent within 2 s too
    Click(kView + "/FluencyTime/Seconds3");
}

TEST_F(FluencyView, AReopenShowsWhatWasWrittenMeanwhileAndTheTimeThatPassed) {
    auto state = [&] {
        auto* map = scene().FindComponent<scene::FluencyMap>();
        const auto& f = map ? map->fluency(core::kMultiplication) : std::nullopt;
        return f ? f->facts[static_cast<size_t>(history::FactIndex(7, 8))].state
                 : history::FactState::New;
    };
    Open(View::Progress);
    EXPECT_EQ(state(), history::FactState::New);
    const platform::Color unanswered = CellColor(7, 8);
    Open(View::MenuMain);
    // Another program (or the game's writer) adds answers while the view is closed.
    Seed(core::kMultiplication, 7, 8, true);
    Open(View::Progress);
    EXPECT_EQ(state(), history::FactState::Fluent);
    EXPECT_NE(CellColor(7, 8), unanswered);
    Open(View::MenuMain);
    // Months later, unasked, the same fact has slipped: judged again for the time now.
    history::SetClock([] { return kBase + 200LL * 86'400'000; });
    Open(View::Progress);
    EXPECT_EQ(state(), history::FactState::Slipping);
}

TEST_F(FluencyView, EraseAsksFirstAndThenEmptiesTheHistory) {
    Seed(core::kMultiplication, 7, 8, true);
    Open(View::Progress);
    Click(kView + "/Erase");
    Seconds(0.3f);
    ASSERT_TRUE(Object("Canvas/Overlays/EraseHistoryDialog").activeSelf());
    Click("Canvas/Overlays/EraseHistoryDialog/Card/Cancel");
    WaitForHistory(scene());
    Db db(dataDir.File("history.sqlite3"));
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 3);
    Click(kView + "/Erase");
    Seconds(0.3f);
    Click("Canvas/Overlays/EraseHistoryDialog/Card/Confirm");
    EXPECT_FALSE(Object("Canvas/Overlays/EraseHistoryDialog").activeSelf());
    EXPECT_EQ(db.Int("SELECT count(*) FROM answers"), 0);
    EXPECT_EQ(CellColor(7, 8), theme::kNewOutline);
    EXPECT_TRUE(CellIsOutline(7, 8));
}

TEST_F(FluencyView, PractiseStartsAPracticeDrillOfTheChosenOperation) {
    Open(View::Progress);
    Click(kView + "/Tabs/Division");
    Click(kView + "/Practise");
    Settle();
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::Game);
    EXPECT_TRUE(gc().IsPractice());
    EXPECT_EQ(gc().currentOperationID, core::kDivision);
    EXPECT_EQ(gc().problemCount, 20);
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

using core::View;

// The fluency-time choices write seconds as the language does, and the three buttons under
// the map keep one size in every language, however much each caption had to shrink.
TEST_F(FluencyView, SecondsReadInTheLanguageAndTheButtonsUnderTheMapShareOneSize) {
    using core::LanguageCode;
    const std::pair<LanguageCode, const char*> cases[] = {
        {LanguageCode::English, "2 s"},  {LanguageCode::Russian, "2 с"},
        {LanguageCode::German, "2 s"},   {LanguageCode::French, "2\u00a0s"},
        {LanguageCode::Japanese, "2秒"}, {LanguageCode::Chinese, "2秒"},
        {LanguageCode::Spanish, "2 s"},  {LanguageCode::Portuguese, "2 s"},
    };
    for (const auto& [code, seconds] : cases) {
        SCOPED_TRACE(seconds);
        i18n::Language::instance->SetLanguage(code);
        Open(View::Progress);
        Frames(2);
        EXPECT_EQ(Get<platform::TextLabel>(kView + "/FluencyTime/Seconds2/Label").text(), seconds);
        const float size = Get<platform::TextLabel>(kView + "/Practise/Label").fontSize();
        EXPECT_EQ(Get<platform::TextLabel>(kView + "/OverTime/Label").fontSize(), size);
        EXPECT_EQ(Get<platform::TextLabel>(kView + "/Erase/Label").fontSize(), size);
        Open(View::MenuMain);
    }
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

// An operation whose 100 facts are all fluent wears a star on its tab; one short of it, none.
TEST_F(FluencyView, AStarMarksAnOperationWhoseEveryFactIsFluent) {
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y) Seed(core::kAddition, x, y, true);
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y) Seed(core::kMultiplication, x, y, x * y != 100);
    Open(core::View::Progress);
    const std::string star = "\uF005";
    const std::string addition = Get<platform::TextLabel>(kView + "/Tabs/Addition/Label").text();
    const std::string times = Get<platform::TextLabel>(kView + "/Tabs/Multiplication/Label").text();
    EXPECT_NE(addition.find("100"), std::string::npos) << addition;
    EXPECT_NE(addition.find(star), std::string::npos) << addition;
    EXPECT_NE(times.find("99"), std::string::npos) << times;
    EXPECT_EQ(times.find(star), std::string::npos) << times;
}

}  // namespace
}  // namespace numerate::testing
