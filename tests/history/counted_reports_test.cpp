// The reports' all-time figures come from counts kept beside the answers: they must agree
// with the answers themselves after inserts, deletes and the migration that counts an older
// file, and the report commands read an older file as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "core/operation_id.h"
#include "core/operations.h"
#include "core/wired.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "tests/history/history_db.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::HistoryStore;
using history::OpenMode;

constexpr history::Millis kNow = 1798113600000;

// Answers of every operation, some basic facts and some not, with times in thousandths and
// some time-outs, in `sessions` sessions.
void Fill(const std::string& path, int sessions, uint32_t seed) {
    auto store = HistoryStore::Open(path, OpenMode::Game).store;
    ASSERT_TRUE(store);
    std::mt19937 random(seed);
    std::string e;
    for (int s = 0; s < sessions; ++s) {
        const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 15, 0}, kNow, &e);
        for (int k = 0; k < 60; ++k) {
            core::AnswerChecked a;
            a.operationId =
                1 + static_cast<int32_t>(random() % static_cast<uint32_t>(core::kOperationCount));
            const int32_t x = 1 + static_cast<int32_t>(random() % 12);  // 11, 12: not basic
            const int32_t y = 1 + static_cast<int32_t>(random() % 10);
            // Asked as the game asks the fact (x, y): 7 + 8, 15 - 8, 7 × 8, 56 ÷ 8.
            a.left = history::FactOperands(a.operationId, x, y).first;
            a.right = y;
            a.result = core::Operation(a.operationId).apply(a.left, a.right);
            a.correct = random() % 4 != 0;
            if (random() % 10 != 0) a.given = a.correct ? a.result : a.result + 1;
            a.seconds = static_cast<float>(0.5 + (random() % 6000) / 1000.0);
            a.typed = true;
            ASSERT_TRUE(store->AddAnswer(id, a, kNow + k, &e)) << e;
        }
    }
}

// The figures recounted from the rows, with each time to the hundredth as the counts keep it.
history::FactTable FactsFromRows(Db& db, int op) {
    history::FactTable t{};
    std::array<std::array<std::vector<double>, 10>, 10> times;
    for (const auto& r : db.Rows("SELECT left_operand, right_operand, correct, given IS NOT NULL, "
                                 "seconds FROM answers WHERE operation = " +
                                 std::to_string(op))) {
        const auto f = history::FactOf(op, std::stoi(r[0]), std::stoi(r[1]));
        if (!f) continue;
        auto& c = t[static_cast<size_t>(f->first - 1)][static_cast<size_t>(f->second - 1)];
        ++c.answered;
        c.right += r[2] == "1";
        if (r[3] == "1")
            times[static_cast<size_t>(f->first - 1)][static_cast<size_t>(f->second - 1)].push_back(
                std::round(std::stod(r[4]) * 100) / 100);
    }
    for (size_t x = 0; x < 10; ++x)
        for (size_t y = 0; y < 10; ++y)
            if (!times[x][y].empty()) t[x][y].medianSeconds = history::Median(times[x][y]);
    return t;
}

// tolerance: 0 where the counts are read; half a hundredth where the rows are.
void ExpectAgree(const std::string& path, double tolerance = 1e-9) {
    Db db(path);
    std::string error;
    {
        const auto summary = history::Summarize(db.handle(), std::nullopt, kNow, &error);
        ASSERT_TRUE(summary) << error;
        std::vector<std::vector<std::string>> kinds;
        for (const auto& [kind, n] : summary->sessionsByKind)
            kinds.push_back({kind, std::to_string(n)});
        EXPECT_EQ(kinds,
                  db.Rows("SELECT kind, count(*) FROM sessions GROUP BY kind ORDER BY kind"));
    }
    for (int op = 1; op <= core::kOperationCount; ++op) {
        SCOPED_TRACE(op);
        const auto counted = history::Facts(db.handle(), op, &error);
        ASSERT_TRUE(counted) << error;
        const history::FactTable rows = FactsFromRows(db, op);
        for (size_t x = 0; x < 10; ++x)
            for (size_t y = 0; y < 10; ++y) {
                EXPECT_EQ((*counted)[x][y].answered, rows[x][y].answered) << x << " " << y;
                EXPECT_EQ((*counted)[x][y].right, rows[x][y].right);
                EXPECT_EQ((*counted)[x][y].medianSeconds.has_value(),
                          rows[x][y].medianSeconds.has_value());
                if (rows[x][y].medianSeconds) {
                    EXPECT_NEAR(*(*counted)[x][y].medianSeconds, *rows[x][y].medianSeconds,
                                tolerance);
                }
            }
        // The operation's all-time median and 90th percentile, over every answer given.
        std::vector<double> all;
        for (const auto& r : db.Rows("SELECT seconds FROM answers WHERE given IS NOT NULL AND "
                                     "operation = " +
                                     std::to_string(op)))
            all.push_back(std::round(std::stod(r[0]) * 100) / 100);
        const auto summary = history::Summarize(db.handle(), std::nullopt, kNow, &error);
        ASSERT_TRUE(summary) << error;
        const auto& figures = summary->overall[static_cast<size_t>(op - 1)];
        ASSERT_EQ(figures.medianSeconds.has_value(), !all.empty());
        if (all.empty()) continue;
        EXPECT_NEAR(*figures.medianSeconds, history::Median(all), tolerance);
        EXPECT_NEAR(*figures.p90Seconds, history::Percentile90(all), tolerance);
    }
}

// A question is read back as the basic fact it asks, or as none: the reports' tables and
// the counts above rest on it for every operation.
TEST(CountedReports, AQuestionIsReadAsTheBasicFactItAsks) {
    struct Case {
        int32_t op, left, right;
        std::optional<std::pair<int32_t, int32_t>> fact;
    };
    using F = std::pair<int32_t, int32_t>;
    const Case cases[] = {
        {core::kAddition, 7, 8, F{7, 8}},         {core::kAddition, 11, 8, std::nullopt},
        {core::kSubtraction, 15, 8, F{7, 8}},     {core::kSubtraction, 8, 8, std::nullopt},
        {core::kSubtraction, 20, 10, F{10, 10}},  {core::kSubtraction, 21, 10, std::nullopt},
        {core::kMultiplication, 10, 1, F{10, 1}}, {core::kMultiplication, 0, 5, std::nullopt},
        {core::kDivision, 56, 8, F{7, 8}},        {core::kDivision, 57, 8, std::nullopt},
        {core::kDivision, 100, 10, F{10, 10}},    {core::kDivision, 110, 11, std::nullopt},
        {core::kDivision, 7, 0, std::nullopt},    {0, 7, 8, F{7, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(history::FactOf(c.op, c.left, c.right), c.fact)
            << c.op << ": " << c.left << ", " << c.right;
    // Every fact of every operation, asked as the game asks it, is read as itself.
    for (int32_t op = 1; op <= core::kOperationCount; ++op)
        for (int32_t x = 1; x <= 10; ++x)
            for (int32_t y = 1; y <= 10; ++y) {
                const auto [left, right] = history::FactOperands(op, x, y);
                EXPECT_EQ(history::FactOf(op, left, right), F(x, y))
                    << op << ": " << x << ", " << y;
            }
    EXPECT_STREQ(history::OperationName(core::kSubtraction), "subtraction");
    EXPECT_STREQ(history::OperationName(0), "");
}

TEST(CountedReports, AgreeWithTheRowsAfterInsertsDeletesAndTheMigration) {
    TempDir dir;
    const std::string path = dir.File("history.sqlite3");
    Fill(path, 12, 7);
    ExpectAgree(path);
    {
        Db db(path);
        db.Exec("PRAGMA foreign_keys = ON; DELETE FROM sessions WHERE id IN (2, 3, 9)");
        db.Exec("DELETE FROM answers WHERE id % 7 = 0");
        // No count is left at zero.
        EXPECT_EQ(db.Int("SELECT count(*) FROM fact_times WHERE n <= 0"), 0);
        EXPECT_EQ(db.Int("SELECT count(*) FROM answer_times WHERE n <= 0"), 0);
    }
    ExpectAgree(path);
    {
        // A file of the version before the counts: the migration counts it.
        Db db(path);
        db.Exec(
            "DROP TABLE answer_times; DROP TABLE fact_totals; DROP TABLE fact_times; DROP "
            "TRIGGER answers_times; DROP TRIGGER answers_untimes; DROP TRIGGER answers_fact_total;"
            " DROP TRIGGER answers_fact_untotal; DROP TABLE session_totals; DROP TRIGGER "
            "sessions_total; DROP TRIGGER sessions_untotal; PRAGMA user_version = 3");
    }
    // Read as it is (the report commands never migrate): the same figures from the rows.
    ExpectAgree(path, 0.0051);
    ASSERT_TRUE(HistoryStore::Open(path, OpenMode::Game).store);
    {
        Db db(path);
        EXPECT_EQ(db.Int("PRAGMA user_version"), HistoryStore::kSchemaVersion);
        EXPECT_GT(db.Int("SELECT count(*) FROM fact_times"), 0);
    }
    ExpectAgree(path);
}

}  // namespace
}  // namespace numerate::testing
