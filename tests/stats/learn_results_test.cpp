// Learn results: the pending result lines, the mark table of every scale, and learn drills
// played through the real scene to their results view, its mark and its restart.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drill/mark_scale.h"
#include "engine/tweens.h"
#include "i18n/language.h"
#include "tests/drill/drill_fixture.h"

namespace {

using numerate::core::LanguageCode;
using numerate::core::View;
using numerate::drill::GameController;
using numerate::i18n::Language;
using numerate::testing::DrillFixture;

TEST(ResultText, MultiplicationAndSubtractionLinesToTheCharacter) {
    EXPECT_EQ(GameController::ResultText("7", "8", 3), std::string("<space=1.6em>") + "7" +
                                                           " <size=50%><voffset=0.3em>" + "\uF00D" +
                                                           "</voffset></size> " + "8" + " = ?");
    EXPECT_EQ(GameController::ResultText("12", "5", 2), "<space=1.6em>12 - 5 = ?");
    EXPECT_EQ(GameController::ResultText("3", "4", 1), "<space=1.6em>3 + 4 = ?");
    EXPECT_EQ(GameController::ResultText("56", "7", 4),
              "<space=1.6em>56 <size=70%>\uF529</size> 7 = ?");
    EXPECT_EQ(GameController::ResultText("1", "2", 0), "<space=1.6em>12 = ?");  // no operator text
}

// One row per band edge: the right answers, the mark score, and the mark text in the scales
// of "en" (letters), "ru", "es", "de", "fr", "pt", "jp" and "cn".
struct MarkRow {
    int correct;
    int score;
    std::array<const char*, 8> texts;
};
constexpr std::array<const char*, 8> kScaleNames = {"en", "ru", "es", "de", "fr", "pt", "jp", "cn"};

// Sets the name of the language unit in use for one test, on a language component of its own.
class MarkScale : public ::testing::Test {
protected:
    void Use(const std::string& name) {
        language.currentLanguageUnit.name = name;
        Language::instance = &language;
    }
    void TearDown() override { Language::instance = nullptr; }
    Language language;
    GameController gc;
};

TEST_F(MarkScale, BandEdgesInEveryScale) {
    const MarkRow rows[] = {
        {40, 10, {"A+", "5+", "SB+", "1", "20", "20", "100", "100"}},
        {39, 9, {"A", "5", "SB", "1", "18", "18", "90", "90"}},
        {38, 9, {"A", "5", "SB", "1", "18", "18", "90", "90"}},
        {37, 8, {"A-", "5-", "NT+", "2", "17", "17", "80", "80"}},
        {35, 8, {"A-", "5-", "NT+", "2", "17", "17", "80", "80"}},
        {34, 7, {"B+", "4+", "NT", "2", "16", "16", "70", "70"}},
        {32, 7, {"B+", "4+", "NT", "2", "16", "16", "70", "70"}},
        {31, 6, {"B", "4", "BI+", "3", "14", "14", "60", "60"}},
        {28, 6, {"B", "4", "BI+", "3", "14", "14", "60", "60"}},
        {27, 5, {"B-", "4-", "BI", "3", "13", "13", "50", "50"}},
        {25, 5, {"B-", "4-", "BI", "3", "13", "13", "50", "50"}},
        {24, 4, {"C+", "3+", "BI-", "4", "11", "11", "40", "40"}},
        {21, 4, {"C+", "3+", "BI-", "4", "11", "11", "40", "40"}},
        {20, 3, {"C", "3", "SU+", "4", "9", "9", "30", "30"}},
        {15, 3, {"C", "3", "SU+", "4", "9", "9", "30", "30"}},
        {14, 2, {"C-", "3-", "SU", "5", "5", "5", "20", "20"}},
        {10, 2, {"C-", "3-", "SU", "5", "5", "5", "20", "20"}},
        // The lowest mark out of 20 is half the right answers, rounded toward zero.
        {9, 1, {"F", "2", "IN", "6", "4", "4", "10", "10"}},
        {1, 1, {"F", "2", "IN", "6", "0", "0", "10", "10"}},
        {0, 1, {"F", "2", "IN", "6", "0", "0", "10", "10"}},
    };
    for (const MarkRow& row : rows) {
        EXPECT_EQ(numerate::drill::MarkScore(row.correct), row.score) << row.correct << " right";
        gc.correctAnswers = row.correct;
        for (size_t i = 0; i < kScaleNames.size(); ++i) {
            Use(kScaleNames[i]);
            EXPECT_EQ(gc.GetLocalizedMark(row.score), row.texts[i])
                << row.correct << " right in " << kScaleNames[i];
        }
    }
}

TEST_F(MarkScale, OtherNamesTakeTheLettersAndOtherScoresHaveNoMark) {
    gc.correctAnswers = 40;
    for (const char* name : {"", "xx", "FR", "ru ", "jp-JP"}) {
        Use(name);
        EXPECT_EQ(gc.GetLocalizedMark(10), "A+") << '"' << name << '"';
    }
    for (const char* name : {"en", "ru", "es", "de", "fr", "pt"}) {
        Use(name);
        EXPECT_EQ(gc.GetLocalizedMark(0), "") << name;
        EXPECT_EQ(gc.GetLocalizedMark(11), "") << name;
    }
    // Out of 100 the text is always the score's digits and a zero.
    for (const char* name : {"jp", "cn"}) {
        Use(name);
        EXPECT_EQ(gc.GetLocalizedMark(0), "00") << name;
        EXPECT_EQ(gc.GetLocalizedMark(11), "110") << name;
    }
    // Without a language component the letters serve.
    Language::instance = nullptr;
    EXPECT_EQ(gc.GetLocalizedMark(7), "B+");
}

class LearnResults : public DrillFixture {
protected:
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }
    void StartDrill() {
        Open(View::MenuLearn);
        ClickAndSettle("Canvas/Views/MenuLearn/Start");
    }
    // Plays a drill of 40 with `right` right answers first, then waits for the results view.
    void PlayForty(int right) {
        StartDrill();
        ASSERT_EQ(gc().problemCount, 40);
        for (int i = 0; i < 39; ++i) AnswerAndWait(i < right);
        // The last check ends the drill after its pause: stop on that frame.
        Answer(39 < right);
        for (int i = 0; i < 60 && gc().isPlaying; ++i) Frames(1);
        ASSERT_FALSE(gc().isPlaying);
    }
    std::string Results() { return Language::instance->GetString("results").value_or("?"); }
    bool White(int i) {
        return gc().Marks[static_cast<size_t>(i)]->color == numerate::platform::Color(1, 1, 1, 1);
    }
};

TEST_F(LearnResults, FrenchMarksOutOfTwentyGiveHalfTheRightAnswersBelowTen) {
    Language::instance->SetLanguage(LanguageCode::French);
    ASSERT_EQ(Language::instance->currentLanguageUnit.name, "fr");
    PlayForty(9);
    EXPECT_EQ(gc().LearnStats->text(), Results() + ": 9/40");
    EXPECT_EQ(Results(), "Bonnes réponses");
    EXPECT_EQ(gc().MarkValue->text(), "4");
    EXPECT_TRUE(gc().MarkValue->gameObject().activeSelf());

    Seconds(0.5f);
    Click("Canvas/Views/Results/Restart");
    Settle();
    for (int i = 0; i < 40; ++i) AnswerAndWait(false);
    ASSERT_FALSE(gc().isPlaying);
    EXPECT_EQ(gc().LearnStats->text(), Results() + ": 0/40");
    EXPECT_EQ(gc().MarkValue->text(), "0");
    EXPECT_TRUE(gc().MarkValue->gameObject().activeSelf());
}

TEST_F(LearnResults, TwentyProblemDrillWithTwentyRightShowsTheSummaryAndNoMark) {
    Open(View::MenuLearn);
    // Only multiplication at the lowest range: a drill of 20.
    for (const char* op : {"Addition", "Substraction", "Division"})
        Press(std::string("Canvas/Views/MenuLearn/Operations/") + op);
    Press("Canvas/Views/MenuLearn/Range/Level0");
    ClickAndSettle("Canvas/Views/MenuLearn/Start");
    ASSERT_EQ(gc().problemCount, 20);
    for (int i = 0; i < 20; ++i) AnswerAndWait(true);
    ASSERT_FALSE(gc().isPlaying);
    Seconds(0.5f);
    EXPECT_EQ(menus().currentView, View::Results);
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 20/20");
    EXPECT_FALSE(gc().MarkValue->gameObject().activeInHierarchy());
    EXPECT_FALSE(gc().MarkOutline->gameObject().activeInHierarchy());
    EXPECT_FALSE(Object("Canvas/Views/Results/MarkValue/Caption").activeInHierarchy());
}

TEST_F(LearnResults, MarkOutlineFillsOnceAndPulsesUntilTheRestartClearsTheResults) {
    PlayForty(40);
    numerate::platform::Image& outline = *gc().MarkOutline;
    EXPECT_EQ(gc().MarkValue->text(), "A+");
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 40/40");
    EXPECT_TRUE(outline.gameObject().activeInHierarchy());
    EXPECT_TRUE(Object("Canvas/Views/Results/MarkValue/Caption").activeInHierarchy());
    // The fill runs from 0 to 1 over 1.5 s; the scale from 1 to 0.9 and back every 0.5 s.
    EXPECT_LT(outline.fillAmount, 0.1f);
    EXPECT_NEAR(outline.rect().localScale.x, 1.0f, 0.02f);
    Seconds(0.5f);
    EXPECT_GT(outline.fillAmount, 0.2f);
    EXPECT_LT(outline.fillAmount, 0.9f);
    EXPECT_NEAR(outline.rect().localScale.x, 0.9f, 0.01f);
    Seconds(0.5f);
    EXPECT_NEAR(outline.rect().localScale.x, 1.0f, 0.01f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(outline.fillAmount, 1.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(outline.fillAmount, 1.0f);
    EXPECT_NEAR(outline.rect().localScale.x, 0.9f, 0.01f);  // 4.6 s: still pulsing
    const std::vector<numerate::core::View> historyBefore = menus().ViewHistory;
    ASSERT_GE(historyBefore.size(), 2u);
    ASSERT_EQ(historyBefore.back(), View::Results);

    // Restart: the menu repairs the history first, so Game comes back as the last entry.
    Click("Canvas/Views/Results/Restart");
    std::vector<numerate::core::View> expected(historyBefore.begin(), historyBefore.end() - 1);
    EXPECT_EQ(menus().ViewHistory, expected);
    EXPECT_EQ(menus().ViewHistory.back(), View::Game);
    EXPECT_TRUE(gc().isPlaying);
    // The results are cleared: every progress mark white, every result line empty and hidden.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(White(i)) << i;
        EXPECT_EQ(gc().LearnResultsTxts[static_cast<size_t>(i)]->text(), "") << i;
        EXPECT_FALSE(gc().LearnResultsTxts[static_cast<size_t>(i)]->gameObject().activeSelf()) << i;
    }
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 0/40");
}

TEST_F(LearnResults, AMissingResultsKeyLeavesTheColonAndTheCountsAndIsLogged) {
    Language::instance->Strings.erase("results");
    gc().correctAnswers = 17;
    gc().problemCount = 40;
    gc().currentProblem = 40;
    log.Clear();
    gc().UpdateLearnStats();
    EXPECT_EQ(gc().LearnStats->text(), ": 17/40");
    EXPECT_EQ(log.Count("[MyLog] ContainsKey null - results"), 1u);
    // The mark does not depend on the key.
    EXPECT_EQ(gc().MarkValue->text(), "C");
    EXPECT_TRUE(gc().MarkValue->gameObject().activeSelf());
    EXPECT_TRUE(gc().MarkOutline->gameObject().activeSelf());
}

TEST_F(LearnResults, ThirtyNineAnsweredGetNoMarkAndHideAnEarlierOne) {
    gc().correctAnswers = 39;
    gc().problemCount = 40;
    gc().currentProblem = 40;
    gc().UpdateLearnStats();
    ASSERT_TRUE(gc().MarkValue->gameObject().activeSelf());
    gc().currentProblem = 39;
    gc().UpdateLearnStats();
    EXPECT_EQ(gc().LearnStats->text(), "Correct answers: 39/40");
    EXPECT_FALSE(gc().MarkValue->gameObject().activeSelf());
    EXPECT_FALSE(gc().MarkOutline->gameObject().activeSelf());
    // The pulse stopped with it: the scale stays where the stop left it.
    const float scale = gc().MarkOutline->rect().localScale.x;
    Seconds(0.3f);
    EXPECT_EQ(gc().MarkOutline->rect().localScale.x, scale);
}

}  // namespace
