// The real game in a window of the SDL backend (offscreen video, dummy audio), played by
// pushed mouse clicks and key presses: a timed game to its statistics and a learn drill to its
// results. Each script is played twice, headless and in the window, with one seed and one
// frame length; at every checkpoint the two draw lists agree, and the frame on screen agrees
// with the headless draw list: its rectangles and the background where only they are, and ink
// where a text is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/focus.h"
#include "scene/theme.h"
#include "tests/e2e/players.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::platform::Key;
using numerate::platform::Rect;
using numerate::testing::Checkpoint;
using numerate::testing::DrawShot;
using numerate::testing::HeadlessPlayer;
using numerate::testing::ItemShot;
using numerate::testing::Player;
using numerate::testing::SdlPlayer;

namespace {

constexpr uint64_t kSeed = 20261222;
const char* kQuestion = "Canvas/Views/Game/Question";

GameController& Drill() {
    return *GameController::instance;
}
numerate::ui::MenuController& Menus() {
    return *numerate::ui::MenuController::Instance();
}

Key DigitKey(int d) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + d);
}

// The answer button (0..3) that shows the right answer, or one that does not.
int ButtonOf(bool right) {
    const GameController& gc = Drill();
    for (int i = 0; i < 4 && i < static_cast<int>(gc.options.size()); ++i)
        if ((gc.options[static_cast<size_t>(i)] == gc.result_value) == right) return i;
    return 0;
}

// Runs frames until the view is shown and its transition has ended (at most five seconds).
void WaitForView(Player& p, View view) {
    for (int i = 0; i < 300 && (Menus().currentView != view || Menus().inTransit); ++i) p.Frames(1);
}

// Answers the problem on screen by keys: typed digits or the key of an answer button.
void AnswerByKeys(Player& p, bool right) {
    GameController& gc = Drill();
    if (gc.isInput) {
        for (char c : std::to_string(gc.result_value)) p.Key(DigitKey(c - '0'));
    } else {
        p.Key(DigitKey(1 + ButtonOf(right)));
    }
}

// Main menu -> game menu by a click, Enter starts the game, two right answers by keys 1-4,
// then wrong answers, each cutting the bar, until the game ends in its statistics.
void TimedGame(Player& p) {
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    p.Mark("menu");
    p.Click("Canvas/Views/MenuMain/TimedGame");
    WaitForView(p, View::MenuGame);
    p.Key(Key::Enter);
    WaitForView(p, View::Game);
    p.Mark("problem1");
    AnswerByKeys(p, true);
    p.Frames(20);
    p.Mark("problem2");
    AnswerByKeys(p, true);
    p.Frames(20);
    for (int i = 0; i < 100 && Drill().isPlaying; ++i) {
        AnswerByKeys(p, false);
        p.Frames(8);
    }
    WaitForView(p, View::Statistics);
    p.Frames(30);  // the figures' markers settle
    p.Mark("statistics");
}

// Main menu -> learn menu by a click, typed answers chosen by a click, Enter starts the
// drill; every problem is answered right by digit keys until the results.
void LearnDrill(Player& p) {
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    p.Click("Canvas/Views/MenuMain/Learn");
    WaitForView(p, View::MenuLearn);
    p.Click("Canvas/Views/MenuLearn/InputMode/Manual");
    p.Frames(2);
    p.Mark("learn menu");
    p.Key(Key::Enter);
    WaitForView(p, View::Game);
    p.Mark("problem1");
    for (int n = 0; n < 60 && Drill().isPlaying; ++n) {
        AnswerByKeys(p, true);
        p.Frames(36);  // the check's pause of half a second, then the next problem
        if (n == 0) p.Mark("problem2");
    }
    WaitForView(p, View::Results);
    p.Frames(30);
    p.Mark("results");
}

// The name of the control in the focus ring, or "" while no ring is shown.
std::string FocusedName(Player& p) {
    const numerate::platform::FocusNavigator& focus = p.engine().canvas().focus();
    return focus.ringShown() ? focus.focused()->gameObject().name() : "";
}

// Tabs until the ring sits on the named control (at most two laps of the view's controls).
void TabTo(Player& p, const std::string& name) {
    for (int i = 0; i < 40 && FocusedName(p) != name; ++i) p.Key(Key::Tab);
}

// Keyboard only: the keypad chosen on the game menu by the focus ring, a whole timed game
// typed on the digit keys (two right answers, then wrong ones) to its statistics.
void TypedTimedGame(Player& p) {
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    TabTo(p, "TimedGame");
    p.Key(Key::Enter);
    WaitForView(p, View::MenuGame);
    TabTo(p, "Keypad");
    p.Key(Key::Space);
    TabTo(p, "Start");
    p.Frames(2);
    p.Mark("game menu");
    p.Key(Key::Enter);
    WaitForView(p, View::Game);
    p.Mark("problem1");
    for (int i = 0; i < 2; ++i) {
        p.Frames(20);
        for (char c : std::to_string(Drill().result_value)) p.Key(DigitKey(c - '0'));
        if (i == 0) p.Mark("problem2");
    }
    for (int i = 0; i < 100 && Drill().isPlaying; ++i) {
        p.Frames(8);
        std::string digits = std::to_string(Drill().result_value);
        digits.back() = static_cast<char>('0' + (digits.back() - '0' + 1) % 10);
        for (char c : digits) p.Key(DigitKey(c - '0'));
    }
    WaitForView(p, View::Statistics);
    p.Frames(30);
    p.Mark("statistics");
}

// Keyboard only: main menu -> learn menu -> a learn drill of typed answers, left through
// the quit dialog to its results, and back to the main menu.
void KeyboardRoundTrip(Player& p) {
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    TabTo(p, "Learn");
    p.Frames(2);
    p.Mark("main menu ring");
    p.Key(Key::Enter);
    WaitForView(p, View::MenuLearn);
    TabTo(p, "Manual");
    p.Key(Key::Space);
    TabTo(p, "Start");
    p.Key(Key::Enter);
    WaitForView(p, View::Game);
    for (int n = 0; n < 3; ++n) {
        for (char c : std::to_string(Drill().result_value)) p.Key(DigitKey(c - '0'));
        p.Frames(36);
    }
    p.Key(Key::Escape);  // the quit dialog; the drill stands still behind it
    p.Frames(20);
    TabTo(p, "Leave");
    p.Frames(2);
    p.Mark("quit dialog ring");
    p.Key(Key::Enter);
    WaitForView(p, View::Results);
    p.Frames(30);
    p.Mark("results");
    p.Key(Key::Escape);
    WaitForView(p, View::MenuLearn);
    p.Key(Key::Escape);
    WaitForView(p, View::MenuMain);
    p.Frames(30);
    p.Mark("main menu again");
}

const ItemShot* ItemAt(const DrawShot& shot, const std::string& path) {
    for (const ItemShot& it : shot)
        if (it.path == path) return &it;
    return nullptr;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        numerate::platform::sdl::SdlOptions options;
        options.hidden = true;
        options.pace = false;
        options.fixedFrameTime = 1.0f / 60.0f;  // the headless backend's frame, to the bit
        std::string error;
        backend = numerate::platform::sdl::SdlBackend::Create(options, &error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override { backend.reset(); }

    // Plays the script headless, then in the window, and compares every checkpoint.
    void Play(const std::function<void(Player&)>& script) {
        {
            HeadlessPlayer headless(backend->fontMetrics(), kSeed);
            script(headless);
            expected = std::move(headless.checkpoints);
        }
        {
            SdlPlayer window(*backend, kSeed);
            script(window);
            actual = std::move(window.checkpoints);
        }
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [name, want] : expected) {
            SCOPED_TRACE("checkpoint " + name);
            const Checkpoint& got = actual[name];
            EXPECT_EQ(numerate::testing::CompareShots(want.shot, got.shot), "")
                << "the two runs drew different lists";
            std::vector<std::string>& texts = checked[name];
            EXPECT_EQ(numerate::testing::CompareFrame(want.shot, got.frame, &texts), "");
        }
        EXPECT_GT(backend->framesPartial(), 0) << "frames were drawn only where they changed";
        // Rich-text tags are markup: a '<' on screen is a tag the layout could not read.
        for (const auto& [name, c] : expected)
            for (const ItemShot& it : c.shot)
                EXPECT_EQ(it.shown.find_first_of(U"<>"), std::u32string::npos)
                    << "checkpoint " << name << ": " << it.path << " shows its markup: " << it.text;
    }

    // The question is drawn, differs from the background and changes between two problems.
    void ExpectQuestionChanges(const std::string& first, const std::string& second) {
        const ItemShot* a = ItemAt(expected[first].shot, kQuestion);
        const ItemShot* b = ItemAt(expected[second].shot, kQuestion);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->text, b->text) << "two problems in a row differ";
        EXPECT_FALSE(a->text.empty());
        const Rect r = a->rect;
        EXPECT_GT(numerate::testing::PixelsUnlike(actual[first].frame, r,
                                                  numerate::scene::theme::kBackground),
                  200);
        EXPECT_GT(numerate::testing::PixelsUnlike(actual[second].frame, r,
                                                  numerate::scene::theme::kBackground),
                  200);
        EXPECT_GT(numerate::testing::PixelsChanged(actual[first].frame, actual[second].frame, r),
                  50);
        EXPECT_TRUE(Contains(checked[first], kQuestion));
        EXPECT_TRUE(Contains(checked[second], kQuestion));
    }

    std::unique_ptr<numerate::platform::sdl::SdlBackend> backend;
    std::map<std::string, Checkpoint> expected, actual;
    std::map<std::string, std::vector<std::string>>
        checked;  // texts checked for ink, per checkpoint
};

TEST_F(PlayTest, TimedGameByClicksAndKeysToItsStatistics) {
    Play(TimedGame);
    ASSERT_FALSE(HasFatalFailure());
    ExpectQuestionChanges("problem1", "problem2");
    for (int i = 0; i < 4; ++i) {
        const std::string label = "Canvas/Views/Game/Answers/Answer" + std::to_string(i) + "/Label";
        EXPECT_TRUE(Contains(checked["problem1"], label)) << label;
        const ItemShot* face = ItemAt(expected["problem1"].shot,
                                      "Canvas/Views/Game/Answers/Answer" + std::to_string(i));
        ASSERT_TRUE(face);
        EXPECT_GT(numerate::testing::PixelsUnlike(actual["problem1"].frame, face->rect,
                                                  numerate::scene::theme::kBackground),
                  1000)
            << "answer button " << i;
    }
    const DrawShot& stats = expected["statistics"].shot;
    const ItemShot* score = ItemAt(stats, "Canvas/Views/Statisctics/LastGame/lg_score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->text.substr(0, 1), "2") << "two right answers";
    // The game's "right/problems" figures: never more right answers than problems, and the
    // operations' rows ("-" for none) add up to the game's row.
    auto figure = [&](const std::string& name, int& right, int& problems) {
        right = problems = 0;
        const ItemShot* it = ItemAt(stats, "Canvas/Views/Statisctics/LastGame/" + name);
        ASSERT_TRUE(it) << name;
        if (it->text == "-") return;
        ASSERT_EQ(std::sscanf(it->text.c_str(), "%d/%d", &right, &problems), 2)
            << name << ": " << it->text;
        EXPECT_LE(right, problems) << name << ": " << it->text;
    };
    int right = 0, problems = 0, rightSum = 0, problemSum = 0;
    for (const char* op : {"addition", "substraction", "multiplication", "division"}) {
        figure(std::string("lg_") + op + "_sums", right, problems);
        rightSum += right;
        problemSum += problems;
    }
    figure("lg_sums", right, problems);
    EXPECT_EQ(right, 2) << "two right answers";
    EXPECT_EQ(rightSum, right);
    EXPECT_EQ(problemSum, problems);
    for (const char* path :
         {"Canvas/Views/Statisctics/Title", "Canvas/Views/Statisctics/LastGame/lg_score",
          "Canvas/Views/Statisctics/AllGames/t_score", "Canvas/Views/Statisctics/LastGame/lg_sums",
          "Canvas/Views/Statisctics/AllGames/t_games_played"})
        EXPECT_TRUE(Contains(checked["statistics"], path)) << path;
}

TEST_F(PlayTest, TypedTimedGameByKeysOnlyToItsStatistics) {
    Play(TypedTimedGame);
    ASSERT_FALSE(HasFatalFailure());
    ExpectQuestionChanges("problem1", "problem2");
    EXPECT_TRUE(std::any_of(
        checked["problem1"].begin(), checked["problem1"].end(),
        [](const std::string& p) { return p.starts_with("Canvas/Views/Game/DigInput/"); }))
        << "the keypad is drawn in the game";
    EXPECT_EQ(ItemAt(expected["problem1"].shot, "Canvas/Views/Game/Answers/Answer0"), nullptr)
        << "no answer buttons";
    const ItemShot* sums =
        ItemAt(expected["statistics"].shot, "Canvas/Views/Statisctics/LastGame/lg_sums");
    ASSERT_TRUE(sums);
    int right = 0, problems = 0;
    ASSERT_EQ(std::sscanf(sums->text.c_str(), "%d/%d", &right, &problems), 2) << sums->text;
    EXPECT_EQ(right, 2) << "two right answers typed";
    EXPECT_GT(problems, 3);
}

TEST_F(PlayTest, MainMenuToALearnDrillAndBackByKeyboardOnly) {
    Play(KeyboardRoundTrip);
    ASSERT_FALSE(HasFatalFailure());
    // The ring is the last thing drawn, around its control, and on screen in the window.
    for (const char* name : {"main menu ring", "quit dialog ring"}) {
        SCOPED_TRACE(name);
        const DrawShot& shot = expected[name].shot;
        ASSERT_FALSE(shot.empty());
        const ItemShot& ring = shot.back();
        EXPECT_GT(ring.ringThickness, 0);
        EXPECT_TRUE(
            ring.path.ends_with(std::string(name) == "main menu ring" ? "/Learn" : "/Leave"))
            << ring.path;
        EXPECT_GT(numerate::testing::PixelsUnlike(actual[name].frame,
                                                  {ring.rect.x, ring.rect.y, ring.rect.w, 6},
                                                  numerate::scene::theme::kBackground),
                  100);
    }
    EXPECT_TRUE(
        std::any_of(checked["results"].begin(), checked["results"].end(),
                    [](const std::string& p) { return p.find("/Line") != std::string::npos; }))
        << "the three answered lines are drawn";
    EXPECT_TRUE(Contains(checked["main menu again"], "Canvas/Views/MenuMain/TimedGame/Label"));
}

TEST_F(PlayTest, LearnDrillByTypedDigitsToItsResults) {
    Play(LearnDrill);
    ASSERT_FALSE(HasFatalFailure());
    ExpectQuestionChanges("problem1", "problem2");
    EXPECT_TRUE(std::any_of(
        checked["problem1"].begin(), checked["problem1"].end(),
        [](const std::string& p) { return p.starts_with("Canvas/Views/Game/DigInput/"); }))
        << "the keypad is drawn";
    for (const char* path : {"Canvas/Views/Results/LearnStats", "Canvas/Views/Results/MarkValue"})
        EXPECT_TRUE(Contains(checked["results"], path)) << path;
    EXPECT_TRUE(
        std::any_of(checked["results"].begin(), checked["results"].end(),
                    [](const std::string& p) { return p.find("/Line") != std::string::npos; }))
        << "result lines are drawn";
}

}  // namespace
