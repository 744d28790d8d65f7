// The statistics screen after real timed games on the headless backend: the first game ever,
// best scores, the erase control, the refresh at a game's start, an operation left out of the
// last game, and the time text of a long game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "platform/files.h"
#include "stats/time_text.h"
#include "tests/drill/drill_fixture.h"

namespace {

using numerate::core::StatisticUnit;
using numerate::core::View;
using numerate::persist::DataController;
using numerate::persist::DataFile;
using numerate::testing::DrillFixture;

const std::string kUp = "\uF062";
const std::string kRecord = "<color=#00C336>" + kUp;  // left open
const StatisticUnit kZero{};

// The percentage marker of a rise by p percent.
std::string Rise(int p) {
    return " <color=#00C336><size=80%>" + kUp + " </size>" + std::to_string(p) + "%</color>";
}

class StatisticsScreen : public DrillFixture {
protected:
    using Labels = std::vector<numerate::platform::TextLabel*>;
    DataController& store() { return *DataController::Instance(); }
    numerate::ui::MenuController& menus() { return *numerate::ui::MenuController::Instance(); }

    // Turns on exactly the named operation switches of the game menu (opened already).
    void OnlyOperations(std::initializer_list<const char*> on) {
        static const char* const kAll[] = {"Addition", "Substraction", "Multiplication",
                                           "Division"};
        for (int i = 0; i < 4; ++i) {
            bool wanted = false;
            for (const char* o : on) wanted |= std::string(o) == kAll[i];
            if (gc().Operations[static_cast<size_t>(i)].enabled != wanted)
                Press(std::string("Canvas/Views/MenuGame/Operations/") + kAll[i]);
        }
    }
    // Plays the game under way: `right` right answers, then `wrong` wrong ones, each after a
    // pause long enough not to count as too quick; then lets the bar run out and waits for
    // the statistics view.
    void PlayOut(int right, int wrong = 0) {
        ASSERT_TRUE(gc().isPlaying);
        for (int i = 0; i < right; ++i) {
            Seconds(0.2f);
            PressAnswer(RightButton());
        }
        for (int i = 0; i < wrong; ++i) {
            Seconds(0.2f);
            PressAnswer(WrongButton());
        }
        Seconds(11);
        ASSERT_FALSE(gc().isPlaying);
        Seconds(0.5f);
        ASSERT_EQ(menus().currentView, View::Statistics);
    }
    void PlayFromMenu(std::initializer_list<const char*> operations, int right, int wrong = 0) {
        Open(View::MenuGame);
        OnlyOperations(operations);
        Click("Canvas/Views/MenuGame/Start");
        Settle();
        PlayOut(right, wrong);
    }

    Labels LastGameFigures() {
        auto& g = gc();
        return {g.lg_sums,
                g.lg_a_time,
                g.operationLabels[0].lastSums,
                g.operationLabels[1].lastSums,
                g.operationLabels[2].lastSums,
                g.operationLabels[3].lastSums,
                g.operationLabels[0].lastTime,
                g.operationLabels[1].lastTime,
                g.operationLabels[2].lastTime,
                g.operationLabels[3].lastTime};
    }
    Labels AllGamesFigures() {
        auto& g = gc();
        return {g.t_sums,
                g.t_a_time,
                g.operationLabels[0].allSums,
                g.operationLabels[1].allSums,
                g.operationLabels[2].allSums,
                g.operationLabels[3].allSums,
                g.operationLabels[0].allTime,
                g.operationLabels[1].allTime,
                g.operationLabels[2].allTime,
                g.operationLabels[3].allTime};
    }
    std::string Text(const char* label) {
        return Get<numerate::platform::TextLabel>(std::string("Canvas/Views/Statisctics/") + label)
            .text();
    }
    DataFile SavedFile() {
        const auto bytes = numerate::platform::ReadFile(DataController::FilePath());
        if (!bytes) {
            ADD_FAILURE() << "no save file";
            return {};
        }
        std::string error;
        auto file = numerate::persist::DecodeDataFile(*bytes, &error);
        if (!file) ADD_FAILURE() << error;
        return file ? *file : DataFile{};
    }
};

TEST_F(StatisticsScreen, FirstGameEverTheTotalsEqualTheGameAndEveryPercentageRisesByItsWhole) {
    PlayFromMenu({"Addition"}, 3, 1);
    const GC& g = gc();
    const int problems = static_cast<int>(g.TotalSums.add);
    ASSERT_GE(problems, 4);  // the problems after the first: the four answered and the one left
    ASSERT_EQ(g.CorrectSums.add, 3);
    const int percent = static_cast<int>(std::nearbyint(300.0f / static_cast<float>(problems)));
    const std::string colour = percent >= 90 ? "#00C336" : percent >= 50 ? "#B2B2B2" : "#FF5252";
    const std::string sums = "3/" + std::to_string(problems) + " <color=" + colour + ">(" +
                             std::to_string(percent) + "%)</color>";

    // The labels the scene shows are the controller's.
    EXPECT_EQ(Text("LastGame/lg_score"), "30");
    EXPECT_EQ(Text("LastGame/lg_level"), "1");
    EXPECT_EQ(Text("LastGame/lg_sums"), sums);
    EXPECT_EQ(Text("LastGame/lg_addition_sums"), sums);
    EXPECT_EQ(Text("LastGame/lg_time"), numerate::stats::TimeText(g.TotalAnswerTime.add));
    EXPECT_EQ(Text("LastGame/lg_a_time"), Text("LastGame/lg_addition_time"));
    EXPECT_TRUE(Text("LastGame/lg_a_time").ends_with("s"));
    for (const char* other : {"substraction", "multiplication", "division"}) {
        EXPECT_EQ(Text((std::string("LastGame/lg_") + other + "_sums").c_str()), "-") << other;
        EXPECT_EQ(Text((std::string("LastGame/lg_") + other + "_time").c_str()), "-") << other;
        EXPECT_EQ(Text((std::string("AllGames/t_") + other + "_sums").c_str()), "-") << other;
        EXPECT_EQ(Text((std::string("AllGames/t_") + other + "_time").c_str()), "-") << other;
    }

    // All games: the same figures; the percentage markers rise by the whole percentage, the
    // time markers are hidden (no earlier value), and one game gives no game-time marker.
    EXPECT_EQ(Text("AllGames/t_games_played"), "Games played:1");
    EXPECT_EQ(Text("AllGames/t_score"), "30" + kRecord);
    EXPECT_EQ(Text("AllGames/t_level"), "1" + kRecord);
    EXPECT_EQ(Text("AllGames/t_sums"), sums + Rise(percent));
    EXPECT_EQ(Text("AllGames/t_addition_sums"), sums + Rise(percent));
    EXPECT_EQ(Text("AllGames/t_a_time"), Text("LastGame/lg_a_time"));
    EXPECT_EQ(Text("AllGames/t_addition_time"), Text("LastGame/lg_addition_time"));
    EXPECT_EQ(Text("AllGames/t_time"), Text("LastGame/lg_time"));

    // Folded into the store and saved.
    EXPECT_EQ(*store().TotalSums, g.TotalSums);
    EXPECT_EQ(*store().CorrectSums, g.CorrectSums);
    EXPECT_EQ(*store().TotalAnswerTime, g.TotalAnswerTime);
    const DataFile saved = SavedFile();
    EXPECT_EQ(saved.games_played, 1);
    EXPECT_EQ(saved.best_score, 30);
    EXPECT_EQ(saved.best_level, 1);
    ASSERT_TRUE(saved.TotalSums);
    EXPECT_EQ(*saved.TotalSums, g.TotalSums);
}

TEST_F(StatisticsScreen, ANewBestScoreGetsTheRecordMarkAndAnEqualledOneDoesNot) {
    PlayFromMenu({"Addition", "Substraction"}, 2);
    EXPECT_EQ(gc().t_score->text(), "20" + kRecord);
    EXPECT_EQ(gc().t_level->text(), "1" + kRecord);

    // The restart button of the view: the history loses the statistics view and the game before it,
    // and the new game's view takes their place.
    std::vector<View> history = menus().ViewHistory;
    ASSERT_EQ(history.back(), View::Statistics);
    Click("Canvas/Views/Statisctics/Restart");
    history.pop_back();
    EXPECT_EQ(menus().ViewHistory, history);
    EXPECT_EQ(menus().ViewHistory.back(), View::Game);
    Settle();
    PlayOut(2);
    EXPECT_EQ(gc().score, 20);
    EXPECT_EQ(gc().t_score->text(), "20");
    EXPECT_EQ(gc().t_level->text(), "1");
    EXPECT_EQ(gc().lg_score->text(), "20");

    Click("Canvas/Views/Statisctics/Restart");
    Settle();
    PlayOut(3);
    EXPECT_EQ(gc().t_score->text(), "30" + kRecord);
    EXPECT_EQ(gc().t_level->text(), "1");
    EXPECT_EQ(gc().t_games_played->text(), "Games played:3");
    EXPECT_EQ(store().best_score, 30);
}

TEST_F(StatisticsScreen, EraseAsksFirstThenZeroesEveryFigureAndRewritesTheFile) {
    PlayFromMenu({"Addition", "Multiplication"}, 2, 1);
    ASSERT_EQ(SavedFile().games_played, 1);
    numerate::platform::GameObject& dialog = Object("Canvas/Overlays/EraseDialog");
    EXPECT_FALSE(dialog.activeSelf());

    // Cancel keeps everything.
    Click("Canvas/Views/Statisctics/Erase");
    EXPECT_TRUE(dialog.activeSelf());
    Click("Canvas/Overlays/EraseDialog/Card/Cancel");
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_EQ(store().games_played, 1);
    EXPECT_EQ(store().best_score, 20);

    Click("Canvas/Views/Statisctics/Erase");
    Click("Canvas/Overlays/EraseDialog/Card/Confirm");
    EXPECT_FALSE(dialog.activeSelf());

    EXPECT_EQ(gc().lg_time->text(), "0m 0.0s");
    EXPECT_EQ(gc().t_time->text(), "0m 0.0s");
    for (auto* label : LastGameFigures())
        EXPECT_EQ(label->text(), "-") << label->gameObject().name();
    for (auto* label : AllGamesFigures())
        EXPECT_EQ(label->text(), "-") << label->gameObject().name();
    EXPECT_EQ(gc().lg_score->text(), "0");
    EXPECT_EQ(gc().t_score->text(), "0");
    EXPECT_EQ(gc().lg_level->text(), "1");
    EXPECT_EQ(gc().t_level->text(), "1" + kRecord);
    EXPECT_EQ(gc().t_games_played->text(), "Games played:0");

    EXPECT_EQ(store().best_level, 1);
    EXPECT_EQ(store().best_score, 0);
    EXPECT_EQ(store().games_played, 0);
    EXPECT_EQ(*store().TotalSums, kZero);
    EXPECT_EQ(*store().CorrectSums, kZero);
    EXPECT_EQ(*store().TotalAnswerTime, kZero);
    const DataFile saved = SavedFile();
    EXPECT_EQ(saved.best_level, 1);
    EXPECT_EQ(saved.best_score, 0);
    EXPECT_EQ(saved.games_played, 0);
    ASSERT_TRUE(saved.TotalSums && saved.CorrectSums && saved.TotalAnswerTime);
    EXPECT_EQ(*saved.TotalSums, kZero);
    EXPECT_EQ(*saved.CorrectSums, kZero);
    EXPECT_EQ(*saved.TotalAnswerTime, kZero);
}

TEST_F(StatisticsScreen, LeavingTheViewClosesTheEraseQuestion) {
    PlayFromMenu({"Addition"}, 1);
    Click("Canvas/Views/Statisctics/Erase");
    ASSERT_TRUE(Object("Canvas/Overlays/EraseDialog").activeSelf());
    // The device's back key reaches the back button through the dim.
    menus().BackButton();
    Seconds(0.6f);
    EXPECT_NE(menus().currentView, View::Statistics);
    EXPECT_FALSE(Object("Canvas/Overlays/EraseDialog").activeSelf());
    EXPECT_EQ(store().games_played, 1);
}

TEST_F(StatisticsScreen, RefreshAtAGamesStartClearsTheLastGameAndNeitherChangesNorSavesTheStore) {
    PlayFromMenu({"Addition", "Substraction"}, 3);
    Click("Canvas/Views/Statisctics/Restart");
    Settle();
    PlayOut(2, 1);
    const Labels all = AllGamesFigures();
    std::vector<std::string> before;
    for (auto* label : all) before.push_back(label->text());
    ASSERT_NE(gc().t_sums->text().find("<size=80%>"), std::string::npos);  // a marker to lose
    const std::string timeBefore = gc().t_time->text();
    const std::string gamesBefore = gc().t_games_played->text();
    const DataController& s = store();
    const StatisticUnit sums = *s.TotalSums, correct = *s.CorrectSums, times = *s.TotalAnswerTime;
    const int best = s.best_score, bestLevel = s.best_level, games = s.games_played;
    std::filesystem::remove(DataController::FilePath());

    gc().ClearLGStatistics();

    EXPECT_EQ(gc().lg_score->text(), "0");
    EXPECT_EQ(gc().lg_level->text(), "1");
    EXPECT_EQ(gc().lg_time->text(), "0m 0.0s");
    for (auto* label : LastGameFigures())
        EXPECT_EQ(label->text(), "-") << label->gameObject().name();
    // The lifetime figures stand, without their markers.
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& now = all[i]->text();
        EXPECT_EQ(now.find("<size=80%>"), std::string::npos) << now;
        EXPECT_TRUE(before[i].starts_with(now)) << before[i] << " / " << now;
    }
    EXPECT_NE(gc().t_sums->text(), "-");
    EXPECT_NE(gc().t_a_time->text(), "-");
    EXPECT_EQ(gc().t_time->text(),
              numerate::stats::TimeText((times.add + times.sub + times.mult + times.div) / 2));
    EXPECT_TRUE(timeBefore.starts_with(gc().t_time->text()));
    EXPECT_EQ(gc().t_score->text(), std::to_string(best));
    EXPECT_EQ(gc().t_level->text(), std::to_string(bestLevel));
    EXPECT_EQ(gc().t_games_played->text(), gamesBefore);

    EXPECT_EQ(*s.TotalSums, sums);
    EXPECT_EQ(*s.CorrectSums, correct);
    EXPECT_EQ(*s.TotalAnswerTime, times);
    EXPECT_EQ(s.best_score, best);
    EXPECT_EQ(s.best_level, bestLevel);
    EXPECT_EQ(s.games_played, games);
    EXPECT_FALSE(numerate::platform::FileExists(DataController::FilePath()));
}

TEST_F(StatisticsScreen, AnOperationLeftOutOfTheLastGameShowsDashesAndLosesItsMarkers) {
    PlayFromMenu({"Multiplication"}, 2);
    const std::string sumsAfterFirst = gc().operationLabels[2].allSums->text();
    ASSERT_NE(sumsAfterFirst.find("<size=80%>"), std::string::npos);  // the first game's rise

    PlayFromMenu({"Addition"}, 2);
    EXPECT_EQ(gc().operationLabels[2].lastSums->text(), "-");
    EXPECT_EQ(gc().operationLabels[2].lastTime->text(), "-");
    // Before and after the last game the figures are equal: no marker.
    EXPECT_EQ(gc().operationLabels[2].allSums->text(),
              sumsAfterFirst.substr(0, sumsAfterFirst.find(" <color=#00C336><size")));
    EXPECT_EQ(gc().operationLabels[2].allTime->text().find("<size=80%>"), std::string::npos);
    EXPECT_NE(gc().operationLabels[2].allTime->text(), "-");
    // The drawn operation has its rise.
    EXPECT_NE(gc().operationLabels[0].allSums->text().find("<size=80%>"), std::string::npos);
}

TEST_F(StatisticsScreen, TheGameCountIsCaptionedAndSetInTheFontOfTheLanguageInUse) {
    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    language.SetLanguage(numerate::core::LanguageCode::Japanese);
    ASSERT_EQ(language.currentLanguageUnit.name, "jp");
    PlayFromMenu({"Division"}, 1);
    EXPECT_EQ(gc().t_games_played->text(), language.GetString("games_played").value_or("?") + ":1");
    EXPECT_NE(gc().t_games_played->text(), "Games played:1");
    ASSERT_NE(language.currentLanguageUnit.font_asset, nullptr);
    EXPECT_EQ(gc().t_games_played->font(), language.currentLanguageUnit.font_asset);
}

TEST_F(StatisticsScreen, HoursAreDroppedFromTheTimeTexts) {
    PlayFromMenu({"Addition"}, 1);
    gc().EraseStatistics();
    // A game that counted 3725 seconds of answering over one problem.
    gc().TotalSums.add = 1;
    gc().CorrectSums.add = 1;
    gc().TotalAnswerTime.add = 3725;
    store().games_played = 1;
    gc().ShowStatistics(true);
    EXPECT_EQ(gc().lg_time->text(), "2m 5.0s");
    EXPECT_EQ(gc().t_time->text(), "2m 5.0s");  // one game: no marker
    EXPECT_EQ(gc().lg_a_time->text(), "3725.00s");
    EXPECT_EQ(gc().t_a_time->text(), "3725.00s");
}

}  // namespace

namespace {

const std::string kDown = "\uF063";
std::string Marker(const char* colour, const std::string& arrow, const std::string& change) {
    return std::string(" <color=") + colour + "><size=80%>" + arrow + " </size>" + change +
           "</color>";
}

// A second game folded into hand-set totals: every label of both columns against figures
// worked out by hand, the markers of a later game included.
TEST_F(StatisticsScreen, ASecondGameShowsEveryFigureAndMarkerAsWorkedOutByHand) {
    DataController& s = store();
    s.best_score = 30;
    s.best_level = 3;
    s.games_played = 2;  // the end of the game counted it already
    s.TotalSums = std::make_shared<StatisticUnit>(StatisticUnit{10, 0, 0, 0});
    s.CorrectSums = std::make_shared<StatisticUnit>(StatisticUnit{8, 0, 0, 0});
    s.TotalAnswerTime = std::make_shared<StatisticUnit>(StatisticUnit{12, 0, 0, 0});
    GC& g = gc();
    g.score = 40;
    g.currentLevel = 2;
    g.TotalSums = StatisticUnit{5, 5, 0, 0};
    g.CorrectSums = StatisticUnit{5, 2, 0, 0};
    g.TotalAnswerTime = StatisticUnit{5, 10, 0, 0};

    g.ShowStatistics(true);

    EXPECT_EQ(g.lg_score->text(), "40");
    EXPECT_EQ(g.lg_level->text(), "2");
    EXPECT_EQ(g.lg_sums->text(), "7/10 <color=#B2B2B2>(70%)</color>");
    EXPECT_EQ(g.lg_a_time->text(), "1.50s");
    EXPECT_EQ(g.lg_time->text(), "0m 15.0s");
    EXPECT_EQ(g.operationLabels[0].lastSums->text(), "5/5 <color=#00C336>(100%)</color>");
    EXPECT_EQ(g.operationLabels[0].lastTime->text(), "1.00s");
    EXPECT_EQ(g.operationLabels[1].lastSums->text(), "2/5 <color=#FF5252>(40%)</color>");
    EXPECT_EQ(g.operationLabels[1].lastTime->text(), "2.00s");
    EXPECT_EQ(g.operationLabels[2].lastSums->text(), "-");
    EXPECT_EQ(g.operationLabels[3].lastTime->text(), "-");

    EXPECT_EQ(g.t_games_played->text(), "Games played:2");
    EXPECT_EQ(g.t_score->text(), "40" + kRecord);
    EXPECT_EQ(g.t_level->text(), "3");
    // 27 s over two games against the 12 s of the one before: a green rise by 1.5 s.
    EXPECT_EQ(g.t_time->text(), "0m 13.5s" + Marker("#00C336", kUp, "1.5s"));
    // 1.2 s per problem before, 1.35 s now: a slower answer is a red rise.
    EXPECT_EQ(g.t_a_time->text(), "1.35s" + Marker("#FF5252", kUp, "0.15s"));
    EXPECT_EQ(g.t_sums->text(),
              "15/20 <color=#B2B2B2>(75%)</color>" + Marker("#FF5252", kDown, "-5%"));
    EXPECT_EQ(g.operationLabels[0].allSums->text(),
              "13/15 <color=#B2B2B2>(87%)</color>" + Marker("#00C336", kUp, "7%"));
    EXPECT_EQ(g.operationLabels[0].allTime->text(), "1.13s" + Marker("#00C336", kDown, "-0.07s"));
    // Subtraction is new: its percentage rises from nothing, its time has no earlier value.
    EXPECT_EQ(g.operationLabels[1].allSums->text(), "2/5 <color=#FF5252>(40%)</color>" + Rise(40));
    EXPECT_EQ(g.operationLabels[1].allTime->text(), "2.00s");
    EXPECT_EQ(g.operationLabels[2].allSums->text(), "-");
    EXPECT_EQ(g.operationLabels[2].allTime->text(), "-");
    EXPECT_EQ(g.operationLabels[3].allSums->text(), "-");
    EXPECT_EQ(g.operationLabels[3].allTime->text(), "-");

    EXPECT_EQ(s.best_score, 40);
    EXPECT_EQ(s.best_level, 3);
    EXPECT_EQ(*s.TotalAnswerTime, (StatisticUnit{17, 10, 0, 0}));
    const DataFile saved = SavedFile();
    EXPECT_EQ(saved.best_score, 40);
    ASSERT_TRUE(saved.CorrectSums);
    EXPECT_EQ(*saved.CorrectSums, (StatisticUnit{13, 2, 0, 0}));
}

TEST_F(StatisticsScreen, AMissingGamesPlayedKeyLeavesTheColonAndTheCountAndIsLogged) {
    numerate::i18n::Language::instance->Strings.erase("games_played");
    store().games_played = 4;
    log.Clear();
    gc().ShowStatistics(false);
    EXPECT_EQ(gc().t_games_played->text(), ":4");
    EXPECT_EQ(log.Count("[MyLog] ContainsKey null - games_played"), 1u);
}

}  // namespace

namespace {

// The view filled from the loaded save before any game of the run: lifetime figures, no
// markers, no record marks, and the last-game column as a game's start leaves it.
class StatisticsAtStartUp : public numerate::testing::SceneFixture {};

TEST_F(StatisticsAtStartUp, TheViewShowsTheSavedTotalsBeforeTheFirstGame) {
    DataFile file = numerate::persist::DefaultDataFile(350);
    file.language = numerate::core::LanguageCode::English;
    file.best_level = 4;
    file.games_played = 42;
    file.TotalSums = std::make_shared<StatisticUnit>(StatisticUnit{100, 20, 0, 0});
    file.CorrectSums = std::make_shared<StatisticUnit>(StatisticUnit{90, 10, 0, 0});
    file.TotalAnswerTime = std::make_shared<StatisticUnit>(StatisticUnit{150, 60, 0, 0});
    std::string error;
    ASSERT_TRUE(numerate::platform::WriteFileAtomic(
        DataController::FilePath(), numerate::persist::EncodeDataFile(file), &error))
        << error;
    StartScene();
    numerate::drill::GameController& g = *numerate::drill::GameController::instance;

    EXPECT_EQ(g.t_games_played->text(), "Games played:42");
    EXPECT_EQ(g.t_score->text(), "350");
    EXPECT_EQ(g.t_level->text(), "4");
    EXPECT_EQ(g.t_time->text(), "0m 5.0s");  // 210 s over 42 games
    EXPECT_EQ(g.t_a_time->text(), "1.75s");
    EXPECT_TRUE(g.t_sums->text().starts_with("100/120 ")) << g.t_sums->text();
    EXPECT_TRUE(g.operationLabels[0].allSums->text().starts_with("90/100 "))
        << g.operationLabels[0].allSums->text();
    EXPECT_EQ(g.operationLabels[0].allTime->text(), "1.50s");
    EXPECT_EQ(g.operationLabels[1].allTime->text(), "3.00s");
    EXPECT_EQ(g.operationLabels[2].allSums->text(), "-");
    for (auto* label : {g.t_time, g.t_a_time, g.t_sums, g.operationLabels[0].allSums,
                        g.operationLabels[0].allTime, g.operationLabels[1].allSums})
        EXPECT_EQ(label->text().find("<size=80%>"), std::string::npos)
            << label->text();  // no markers

    EXPECT_EQ(g.lg_score->text(), "0");
    EXPECT_EQ(g.lg_level->text(), "1");
    EXPECT_EQ(g.lg_time->text(), "0m 0.0s");
    for (auto* label :
         {g.lg_sums, g.lg_a_time, g.operationLabels[0].lastSums, g.operationLabels[3].lastTime})
        EXPECT_EQ(label->text(), "-");
    // Nothing was changed or saved by filling the view.
    EXPECT_EQ(DataController::Instance()->games_played, 42);
    EXPECT_EQ(*DataController::Instance()->TotalSums, (StatisticUnit{100, 20, 0, 0}));
}

}  // namespace

namespace {

// After a language switch the statistics and results views read in the new language, and
// keep what the last game and drill showed (the record marks too).
TEST_F(StatisticsScreen, ALanguageSwitchRewritesTheTableTextsAndKeepsTheFigures) {
    PlayFromMenu({"Addition"}, 2);
    const std::string score = gc().t_score->text();
    const std::string sums = gc().t_sums->text();
    ASSERT_TRUE(score.ends_with(kRecord));
    Open(View::MenuLearn);
    Click("Canvas/Views/MenuLearn/Start");
    Settle();
    gc().GameOver();
    Seconds(0.5f);
    // Left before its first answer: the summary says so.
    ASSERT_EQ(gc().LearnStats->text(), "Stopped after 0 of 40: 0 right");

    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    language.SetLanguage(numerate::core::LanguageCode::German);
    ASSERT_EQ(language.currentLanguageUnit.name, "de");
    EXPECT_EQ(gc().t_games_played->text(), "Gespielte Spiele:1");
    EXPECT_EQ(gc().LearnStats->text(), "Abgebrochen nach 0 von 40: 0 richtig");
    EXPECT_EQ(gc().t_score->text(), score);
    EXPECT_EQ(gc().t_sums->text(), sums);
}

}  // namespace
