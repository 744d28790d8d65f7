// The report's words in every language: numbers, dates and the summary line read from each
// language's own table, and what a report makes of a small history (the tables worked on, the
// facts to work on next, the days and minutes of the window).
#include "report/report_text.h"

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history/local_day.h"
#include "history/reports.h"
#include "report/class_data.h"
#include "report/report_data.h"
#include "report/report_layout.h"
#include "tests/history/history_seed.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::FactState;
using history::Millis;

constexpr Millis kNow = 1798113600000;  // 2026-12-24T12:00:00Z

report::Strings Load(const char* tag) {
    std::string error;
    std::optional<report::Strings> s = report::Strings::Load(tag, &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : report::Strings();
}

// 64 fluent multiplication facts, the 7s and 8s learning, one slipping fact among the 8s.
report::ReportData SixtyFour() {
    report::ReportData d;
    d.now = kNow;
    report::OperationReport r;
    r.operationId = 3;
    for (int fact = 0; fact < history::kFacts; ++fact) {
        const int x = fact / 10 + 1;
        r.states[static_cast<size_t>(fact)] = x == 7 || x == 8           ? FactState::Learning
                                              : x >= 9 && fact % 10 >= 2 ? FactState::New
                                                                         : FactState::Fluent;
    }
    r.states[history::FactIndex(8, 3)] = FactState::Slipping;
    for (FactState s : r.states) r.fluent += s == FactState::Fluent;
    r.workingOn = report::WorkingOn(3, r.states);
    d.operations.push_back(r);
    return d;
}

TEST(ReportText, NumbersDatesAndTheSummaryInEveryLanguage) {
    const int64_t christmasEve = history::DayOfDate(2026, 12, 24);
    struct Case {
        const char* tag;
        const char* number;
        const char* decimal;
        const char* date;
        const char* summary;
    } const cases[] = {
        {"en", "1,234,567", "2.5", "24 December 2026",
         "Knows 64 of 100 multiplication facts; working on the 7s and 8s"},
        {"de", "1.234.567", "2,5", "24. Dezember 2026",
         "Beherrscht 64 von 100 Multiplikationsaufgaben; übt gerade die 7er und 8er"},
        {"ru", "1\u00A0234\u00A0567", "2,5", "24 декабря 2026 г.",
         "Знает 64 из 100 примеров на умножение; сейчас учит ряды 7 и 8"},
        {"fr", "1\u00A0234\u00A0567", "2,5", "le 24 décembre 2026",
         "Connaît 64 des 100 multiplications\u00A0; travaille les tables de 7 et 8"},
        {"es", "1.234.567", "2,5", "24 de diciembre de 2026",
         "Sabe 64 de 100 multiplicaciones; practicando las tablas del 7 y 8"},
        {"pt", "1.234.567", "2,5", "24 de dezembro de 2026",
         "Sabe 64 de 100 multiplicações; praticando as tabuadas do 7 e 8"},
        {"jp", "1,234,567", "2.5", "2026年12月24日",
         "かけ算 100 問中 64 問を覚えた、7の段と8の段を練習中"},
        {"cn", "1,234,567", "2.5", "2026年12月24日",
         "乘法 100 题中已掌握 64 题，正在练习 7、8 这几组"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const report::Strings s = Load(c.tag);
        EXPECT_EQ(s.Number(1234567), c.number);
        EXPECT_EQ(s.Number(-5), "-5");
        EXPECT_EQ(s.Decimal(2.5, 1), c.decimal);
        EXPECT_EQ(s.Decimal(-0.01, 1), "0" + std::string(c.decimal).substr(1, 1) + "0");
        EXPECT_EQ(s.LongDate(christmasEve), c.date);
        EXPECT_EQ(report::SummaryLines(SixtyFour(), s), std::vector<std::string>{c.summary});
    }
    std::string error;
    EXPECT_FALSE(report::Strings::Load("xx", &error));
    EXPECT_NE(error.find("unknown language: xx"), std::string::npos) << error;
}

TEST(ReportText, TheTablesWorkedOnAreRowsOrWhatIsTakenAndAtMostTwo) {
    std::array<FactState, history::kFacts> states{};
    EXPECT_TRUE(report::WorkingOn(3, states).empty());  // nothing answered
    // Three facts of row 4, two of column 9, one of row 2.
    for (int y : {1, 2, 3}) states[history::FactIndex(4, y)] = FactState::Learning;
    states[history::FactIndex(1, 9)] = FactState::Slipping;
    states[history::FactIndex(3, 9)] = FactState::Learning;
    states[history::FactIndex(2, 5)] = FactState::Learning;
    states[history::FactIndex(6, 6)] = FactState::Fluent;  // fluent facts are not worked on
    struct Case {
        int32_t op;
        std::vector<int32_t> tables;
    } const cases[] = {
        {1, {1, 4}},  // rows: 4 has three; 1, 2 and 3 one each, the lowest wins the tie
        {3, {1, 4}},
        {2, {1, 9}},  // columns: 9 has two; 1, 2, 3 and 5 one each
        {4, {1, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(report::WorkingOn(c.op, states), c.tables) << c.op;
}

TEST(ClassData, AnExportIsOfANewerReleaseOnlyByItsNumbers) {
    struct Case {
        const char* file;
        const char* own;
        bool newer;
    } const cases[] = {
        {"0.3.0", "0.2.0", true},
        {"0.10.0", "0.9.9", true},
        {"1", "0.9.9", true},
        {"0.2.1~git20270101.abcdef0", "0.2.0", true},
        {"0.2.0", "0.2.0", false},
        {"0.2.0~git20270101.abcdef0", "0.2.0~git20261231.1234567", false},  // one release
        {"0.2.0", "0.2.0~git20261231.1234567", false},
        {"0.1.9", "0.2.0", false},
        {"", "0.2.0", false},
        {"garbage", "0.2.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::NewerRelease(c.file, c.own), c.newer) << c.file << " vs " << c.own;
}

class ReportRead : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        opened =
            history::HistoryStore::Open(dir.File("history.sqlite3"), history::OpenMode::Game).store;
        ASSERT_TRUE(opened);
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
    // Answers to one fact at the times given, each in a session of its own, or all in one.
    void Answers(int32_t op, int32_t x, int32_t y, std::vector<Millis> at, bool correct,
                 float seconds = 1.5f, bool oneSession = false) {
        std::string e;
        int64_t id = 0;
        for (Millis t : at) {
            if (id == 0 || !oneSession)
                id = opened->BeginSession({core::DrillKind::LearnDrill, 15, 1}, t, &e);
            const core::AnswerChecked a = FactAnswer(op, x, y, correct, seconds);
            ASSERT_TRUE(opened->AddAnswer(id, a, t, &e)) << e;
        }
    }
    TempDir dir;
    std::unique_ptr<history::HistoryStore> opened;
};

TEST_F(ReportRead, DaysMinutesAndTheFactsToWorkOnNext) {
    constexpr Millis kDay = history::kDayMillis, kSecond = 1000;
    // Fluent: right on three days. Slipping: fluent, then missed. Learning: missed today.
    Answers(3, 7, 8, {kNow - 3 * kDay, kNow - 2 * kDay, kNow - kDay}, true);
    Answers(3, 6, 7, {kNow - 3 * kDay + kSecond, kNow - 2 * kDay + kSecond}, true);
    Answers(3, 6, 7, {kNow - kDay + kSecond}, false);
    Answers(1, 2, 2, {kNow - 10 * kSecond}, false);
    // 20 answers 30 s apart, then one after ten minutes (a minute of it counts): 10 min 32 s.
    std::vector<Millis> steady;
    for (int i = 0; i < 20; ++i) steady.push_back(kNow - 5 * kDay + i * 30 * kSecond);
    steady.push_back(steady.back() + 600 * kSecond);
    Answers(4, 3, 3, steady, true, 2.0f, true);
    // Outside the 30 days: read for the fluency, not for the window.
    Answers(2, 5, 5, {kNow - 40 * kDay}, true);

    std::string error;
    const auto data = report::ReadReport(opened->db(), kNow, 30, 3.0, &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->operations.size(), 4u);
    const report::OperationReport& times = data->operations[2];
    EXPECT_EQ(times.operationId, 3);
    EXPECT_EQ(times.fluent, 1);
    EXPECT_EQ(times.slipping, 1);
    EXPECT_EQ(times.states[history::FactIndex(7, 8)], FactState::Fluent);
    EXPECT_EQ(times.states[history::FactIndex(6, 7)], FactState::Slipping);
    EXPECT_EQ(times.workingOn, std::vector<int32_t>{6});
    // The slipping fact first, then the waiting miss; fluent facts never.
    ASSERT_GE(data->next.size(), 2u);
    EXPECT_EQ(data->next[0].operationId, 3);
    EXPECT_EQ(data->next[0].x, 6);
    EXPECT_EQ(data->next[0].state, FactState::Slipping);
    EXPECT_EQ(data->next[1].operationId, 1);
    for (const report::NextFact& f : data->next) EXPECT_NE(f.state, FactState::Fluent);
    EXPECT_EQ(report::FactText(3, 6, 7), "6 \u00D7 7 = 42");
    EXPECT_EQ(report::FactText(4, 6, 7), "42 \u00F7 7 = 6");

    EXPECT_EQ(data->daysPractised, 5);  // 5, 3, 2 and 1 days ago, and today
    // 10 min 32 s of the steady session, the others a few seconds each.
    EXPECT_EQ(data->minutes, 11);
    EXPECT_EQ(data->answersInAll, 29);

    // A window of a day sees only today's answer.
    const auto today = report::ReadReport(opened->db(), kNow, 1, 3.0, &error);
    ASSERT_TRUE(today) << error;
    EXPECT_EQ(today->daysPractised, 1);
    EXPECT_EQ(today->minutes, 0);
    EXPECT_EQ(today->progress.days.size(), 1u);
}

TEST_F(ReportRead, AnEmptyHistoryMakesOnePageThatSaysSo) {
    std::string error;
    const auto data = report::ReadReport(opened->db(), kNow, 30, 3.0, &error);
    ASSERT_TRUE(data) << error;
    EXPECT_TRUE(data->empty());
    const report::Strings en = Load("en");
    EXPECT_EQ(report::SummaryLines(*data, en), std::vector<std::string>{"No practice yet"});
    const report::Document doc = report::BuildReport(*data, en);
    EXPECT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.maps.empty());
}

}  // namespace
}  // namespace numerate::testing
