// Keyboard navigation of the real scene: the focus order of every view and its wrap-around,
// Enter and Space pressing the control in the ring, the focus kept inside an open dialog, the
// exit question on Escape in the main menu, the digit keys of the multiplication table, and
// the ring itself on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "platform/draw_list.h"
#include "services/rate_app_controller.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"
#include "ui/multitable.h"

using numerate::core::View;
using numerate::platform::Key;
using numerate::platform::Selectable;
using numerate::ui::MenuController;

namespace {

class KeyboardNavigation : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        Seconds(0.35f);
    }
    numerate::platform::Canvas& canvas() { return engine->canvas(); }
    MenuController& menus() { return *MenuController::Instance(); }
    std::vector<Selectable*> Order() { return canvas().focus().Order(canvas(), scene()); }
    Selectable* Focused() {
        return canvas().focus().ringShown() ? canvas().focus().focused() : nullptr;
    }
    std::string Name(Selectable* s) { return s ? s->gameObject().name() : "(none)"; }
    std::string Path(Selectable* s) {
        if (!s) return "(none)";
        std::string path;
        for (const numerate::platform::GameObject* o = &s->gameObject(); o; o = o->parent())
            path = o->name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (Selectable* s : Order()) out.push_back(Name(s));
        return out;
    }
    void Open(View v) {
        while (menus().inTransit) Frames(1);
        menus().OpenView(v, false);
        Seconds(0.35f);
    }
    void Press(Key k) { drive.Key(k); }
    // Tabs until the ring sits on the named control; fails when a lap passes without it.
    void TabTo(const std::string& name) {
        for (size_t i = 0; i <= Order().size() + 1; ++i) {
            if (Name(Focused()) == name) return;
            Press(Key::Tab);
        }
        ADD_FAILURE() << "no control " << name << " in the focus order";
    }
    // The ring item at the end of the last drawn frame, if any.
    const numerate::platform::DrawItem* Ring() {
        const auto& items = engine->lastDrawList().items;
        if (items.empty()) return nullptr;
        const auto& last = items.back();
        return last.kind == numerate::platform::DrawItem::Kind::Rect && last.ringThickness > 0
                   ? &last
                   : nullptr;
    }
};

TEST_F(KeyboardNavigation, TheMainAndGameMenusReadFromTheTopLeft) {
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Exit", "TimedGame", "Learn", "Multitable", "Statistics",
                                        "Progress", "ReducedMotion", "Sound", "Languages"}));
    Open(View::MenuGame);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Addition", "Substraction",
                                                 "Multiplication", "Division", "Buttons", "Keypad",
                                                 "Start", "Sound", "Languages"}));
}

// In every view: each control a press reaches is in the order once, the order reads in
// rows from the top, Tab runs through it and wraps, BackTab runs back, and the ring stays
// on the canvas.
TEST_F(KeyboardNavigation, EveryViewsOrderIsItsReachableControlsInReadingOrderAndWraps) {
    for (View v : {View::MenuMain, View::MenuGame, View::MenuLearn, View::Multitable,
                   View::Statistics, View::Languages, View::Results, View::Game}) {
        SCOPED_TRACE(static_cast<int>(v));
        if (v == View::Game) {
            Open(View::MenuGame);
            Press(Key::Enter);  // no ring yet: the menu's start key
            Seconds(0.35f);
        } else {
            Open(v);
        }
        canvas().focus().Forget();
        const std::vector<Selectable*> order = Order();
        ASSERT_GE(order.size(), 2u);
        std::vector<Selectable*> reachable;
        for (auto* c : scene().components())
            if (auto* s = dynamic_cast<Selectable*>(c);
                s && s->navigable && canvas().TakesPress(scene(), *s))
                reachable.push_back(s);
        EXPECT_EQ(order.size(), reachable.size());
        for (Selectable* s : reachable)
            EXPECT_EQ(std::count(order.begin(), order.end(), s), 1) << Name(s);
        for (size_t i = 1; i < order.size(); ++i) {
            const auto a = order[i - 1]->rect().CanvasRect(), b = order[i]->rect().CanvasRect();
            const float bc = b.y + b.h / 2;
            const bool sameRow = bc >= a.y && bc <= a.y + a.h;
            // A later control sits lower, or on the same row further right.
            EXPECT_TRUE(sameRow ? b.x > a.x : b.y + b.h / 2 < a.y + a.h / 2)
                << Name(order[i - 1]) << " then " << Name(order[i]);
        }
        for (size_t lap = 0; lap < 2; ++lap)
            for (size_t i = 0; i < order.size(); ++i) {
                Press(Key::Tab);
                ASSERT_EQ(Focused(), order[i]) << i;
                const auto* ring = Ring();
                ASSERT_NE(ring, nullptr);
                const auto r = order[i]->rect().CanvasRect();
                EXPECT_LT(ring->rect.x, r.x);
                EXPECT_GT(ring->rect.x + ring->rect.w, r.x + r.w);
            }
        for (size_t i = order.size(); i-- > 0;) {
            Press(Key::BackTab);
            EXPECT_EQ(Focused(), order[(i + order.size() - 1) % order.size()]);
        }
        if (v == View::Game) {
            Press(Key::Escape);
            Press(Key::Tab);
            Press(Key::Tab);
        }
    }
}

// The ring lies on the canvas around every control of every view and dialog, also those at
// its edges (the corner buttons of the top bar, the footer).
TEST_F(KeyboardNavigation, TheRingStaysOnTheCanvasAroundEveryControl) {
    using numerate::platform::RectTransform;
    auto check = [this](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<Selectable*> order = Order();
        ASSERT_FALSE(order.empty());
        for (size_t i = 0; i < order.size(); ++i) {
            Press(Key::Tab);
            const auto* ring = Ring();
            ASSERT_NE(ring, nullptr) << Name(Focused());
            EXPECT_GE(ring->rect.x, 0) << Name(Focused());
            EXPECT_GE(ring->rect.y, 0) << Name(Focused());
            EXPECT_LE(ring->rect.x + ring->rect.w, RectTransform::kCanvasWidth) << Name(Focused());
            EXPECT_LE(ring->rect.y + ring->rect.h, RectTransform::kCanvasHeight) << Name(Focused());
        }
    };
    for (View v : {View::MenuMain, View::MenuGame, View::MenuLearn, View::Multitable,
                   View::Statistics, View::Languages, View::Results}) {
        Open(v);
        check(std::to_string(static_cast<int>(v)).c_str());
    }
    Open(View::MenuMain);
    Object("Canvas/Overlays/ExitDialog").SetActive(true);
    check("exit question");
    Object("Canvas/Overlays/ExitDialog").SetActive(false);
    Open(View::MenuGame);
    canvas().focus().Forget();
    Press(Key::Enter);
    Seconds(0.35f);
    check("game");
    Press(Key::P);
    check("pause card");
}

TEST_F(KeyboardNavigation, ArrowsMoveLikeTabAndEnterOrSpacePressTheControlInTheRing) {
    Press(Key::Down);
    EXPECT_EQ(Name(Focused()), "Exit");
    Press(Key::Right);
    Press(Key::Down);
    EXPECT_EQ(Name(Focused()), "Learn");
    Press(Key::Up);
    EXPECT_EQ(Name(Focused()), "TimedGame");
    Press(Key::Left);
    Press(Key::Left);  // wraps to the last
    EXPECT_EQ(Name(Focused()), "Languages");
    TabTo("Learn");
    Press(Key::Enter);
    Seconds(0.35f);
    EXPECT_EQ(menus().currentView, View::MenuLearn);

    // Enter on a switch presses the switch, not the menu's start key.
    Open(View::MenuGame);
    auto* gc = numerate::drill::GameController::instance;
    TabTo("Division");
    const bool before = gc->Operations[3].enabled;
    Press(Key::Space);
    EXPECT_NE(gc->Operations[3].enabled, before);
    Press(Key::Enter);
    EXPECT_EQ(gc->Operations[3].enabled, before);
    EXPECT_FALSE(gc->isPlaying);
    // A pointer press hides the ring; Enter is the start key again.
    Click("Canvas/Views/MenuGame/Rules");
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Ring(), nullptr);
    Press(Key::Enter);
    EXPECT_TRUE(gc->isPlaying);
}

TEST_F(KeyboardNavigation, AnOpenDialogKeepsTheFocus) {
    Open(View::MenuGame);
    Press(Key::Enter);
    Seconds(0.35f);
    Press(Key::Escape);  // the quit dialog
    ASSERT_TRUE(Object("Canvas/Overlays/QuitDialog").activeSelf());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Leave", "Stay"}));
    for (int i = 0; i < 5; ++i) {
        Press(Key::Tab);
        EXPECT_TRUE(Name(Focused()) == "Leave" || Name(Focused()) == "Stay");
    }
    TabTo("Leave");
    Press(Key::Enter);
    Seconds(0.35f);
    EXPECT_EQ(menus().currentView, View::MenuGame);
}

// With the ring in use, every dialog opens with the ring on its safe answer, and closing it
// brings the ring back to the control it came from.
TEST_F(KeyboardNavigation, ADialogOpensWithTheRingOnItsSafeAnswerAndGivesItBackOnClosing) {
    struct Case {
        const char* what;
        std::function<void()> to;  // the view, with the ring on the opener
        std::function<void()> open;
        const char* safe;  // path of the safe answer under Canvas/
        std::function<void()> close;
        const char* opener;  // where the ring returns
    };
    auto startGame = [this] {
        Open(View::MenuGame);
        canvas().focus().Forget();  // Enter as the start key
        Press(Key::Enter);
        Seconds(0.35f);
    };
    auto rate = [] { numerate::services::RateAppController::Instance()->ShowRateAppDialog(); };
    const Case cases[] = {
        {"exit question",
         [this] {
             Open(View::MenuMain);
             TabTo("Exit");
         },
         [this] { Press(Key::Enter); }, "Overlays/ExitDialog/Card/Stay",
         [this] { Press(Key::Escape); }, "Views/MenuMain/Exit"},
        {"quit dialog by Escape",
         [this, startGame] {
             startGame();
             TabTo("Label");
         },
         [this] { Press(Key::Escape); }, "Overlays/QuitDialog/Card/Stay",
         [this] { Press(Key::Enter); }, "Views/Game/Answers/Answer0/Label"},
        {"quit dialog by Back",
         [this, startGame] {
             startGame();
             TabTo("Back");
         },
         [this] { Press(Key::Space); }, "Overlays/QuitDialog/Card/Stay",
         [this] { Press(Key::Escape); }, "Chrome/TopBar/BackSlot/Back"},
        {"pause card",
         [this, startGame] {
             startGame();
             TabTo("Pause");
         },
         [this] { Press(Key::Enter); }, "Views/Game/PauseCard/Card/Resume",
         [this] { Press(Key::P); }, "Views/Game/Pause"},
        {"erase question",
         [this] {
             Open(View::Statistics);
             TabTo("Erase");
         },
         [this] { Press(Key::Enter); }, "Overlays/EraseDialog/Card/Cancel",
         [this] { Press(Key::Enter); }, "Views/Statisctics/Erase"},
        {"rate dialog",
         [this] {
             Open(View::MenuLearn);
             TabTo("Start");
         },
         [this, rate] {
             rate();
             Frames(1);
         },
         "Overlays/RateApp/RateAppUI/Card/Later", [this] { Press(Key::Escape); },
         "Views/MenuLearn/Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.to();
        ASSERT_EQ(Path(Focused()), std::string("Canvas/") + c.opener);
        c.open();
        EXPECT_EQ(Path(Focused()), std::string("Canvas/") + c.safe);
        ASSERT_NE(Ring(), nullptr);  // drawn on the dialog in the frame it opened
        EXPECT_EQ(Ring()->object, &Focused()->gameObject());
        c.close();
        Frames(1);
        EXPECT_EQ(Path(Focused()), std::string("Canvas/") + c.opener);
        if (menus().currentView == View::Game) {
            Press(Key::Escape);
            Object("Canvas/Overlays/QuitDialog/Card/Leave")
                .GetComponent<numerate::platform::Button>()
                ->onClick.Invoke();
            Seconds(0.35f);
        }
    }
}

// A dialog over a dialog: each close steps the ring back one; opened by the mouse, a dialog
// leaves the ring hidden, and Tab inside it starts from its first answer as before.
TEST_F(KeyboardNavigation, NestedDialogsGiveTheRingBackStepByStep) {
    Open(View::MenuGame);
    Press(Key::Enter);
    Seconds(0.35f);
    TabTo("Pause");
    Press(Key::P);
    EXPECT_EQ(Path(Focused()), "Canvas/Views/Game/PauseCard/Card/Resume");
    Press(Key::Escape);
    EXPECT_EQ(Path(Focused()), "Canvas/Overlays/QuitDialog/Card/Stay");
    Press(Key::Escape);
    EXPECT_EQ(Path(Focused()), "Canvas/Views/Game/PauseCard/Card/Resume");
    Press(Key::Enter);
    EXPECT_EQ(Path(Focused()), "Canvas/Views/Game/Pause");
    EXPECT_FALSE(numerate::drill::GameController::instance->paused);

    Click("Canvas/Chrome/TopBar/BackSlot/Back");
    Frames(1);
    ASSERT_TRUE(Object("Canvas/Overlays/QuitDialog").activeSelf());
    EXPECT_EQ(Focused(), nullptr);
    // Opened without the ring, the dialog's first Tab lands on its safe answer all the same.
    Press(Key::Tab);
    EXPECT_EQ(Path(Focused()), "Canvas/Overlays/QuitDialog/Card/Stay");
}

TEST_F(KeyboardNavigation, EscapeOnTheMainMenuAsksBeforeQuitting) {
    Press(Key::Escape);
    ASSERT_TRUE(Object("Canvas/Overlays/ExitDialog").activeSelf());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Quit", "Stay"}));
    EXPECT_FALSE(backend.QuitRequested());
    Press(Key::Escape);  // Stay
    EXPECT_FALSE(Object("Canvas/Overlays/ExitDialog").activeSelf());
    EXPECT_EQ(menus().currentView, View::MenuMain);
    // Escape elsewhere is still the back key.
    Open(View::MenuLearn);
    Press(Key::Escape);
    Seconds(0.35f);
    EXPECT_EQ(menus().currentView, View::MenuMain);
    EXPECT_FALSE(Object("Canvas/Overlays/ExitDialog").activeSelf());
    // Quit ends the program.
    Press(Key::Escape);
    TabTo("Quit");
    Press(Key::Enter);
    Frames(1);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(KeyboardNavigation, DigitKeysChooseTheTableAndAnswerButtonsShowTheirKeys) {
    Open(View::Multitable);
    auto& table = *scene().FindComponent<numerate::ui::Multitable>();
    Press(Key::Digit7);
    EXPECT_EQ(table.ExpressionTxts[0]->text().rfind("7", 0), 0u) << table.ExpressionTxts[0]->text();
    Press(Key::Digit3);
    EXPECT_EQ(table.ExpressionTxts[0]->text().rfind("3", 0), 0u) << table.ExpressionTxts[0]->text();

    Open(View::MenuGame);
    Press(Key::Enter);
    Seconds(0.35f);
    for (int i = 0; i < 4; ++i) {
        const std::string face = "Canvas/Views/Game/Answers/Answer" + std::to_string(i);
        EXPECT_EQ(Get<numerate::platform::TextLabel>(face + "/Key").text(), std::to_string(i + 1));
        EXPECT_TRUE(numerate::testing::Inside(R(face + "/Key"), R(face)));
    }
}

TEST_F(KeyboardNavigation, LeftAndRightStepAFocusedSlider) {
    Open(View::MenuLearn);
    auto& slider = Get<numerate::platform::Slider>("Canvas/Views/MenuLearn/TimeLimit");
    TabTo("TimeLimit");
    const float before = slider.value();
    Press(Key::Left);
    EXPECT_LT(slider.value(), before);
    EXPECT_EQ(Name(Focused()), "TimeLimit");
    Press(Key::Right);
    EXPECT_EQ(slider.value(), before);
    Press(Key::Down);
    EXPECT_NE(Name(Focused()), "TimeLimit");
}

}  // namespace

namespace {

// The fluency map is one stop of the order, moved through by row and column; Practise is
// within three keys of the view's opening.
TEST_F(KeyboardNavigation, TheMapIsOneStopWithArrowsByRowAndColumnAndPractiseIsNearAtHand) {
    Open(View::Progress);
    canvas().focus().Forget();
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) {
                                return n.rfind("Cell", 0) == 0 || n.rfind("Row", 0) == 0 ||
                                       n.rfind("Column", 0) == 0 || n == "Corner";
                            }),
              1);
    EXPECT_LE(names.size(), 16u);

    // The corner and the column headings are the map's first row, each row's heading first.
    TabTo("Corner");
    Press(Key::Down);
    EXPECT_EQ(Name(Focused()), "Row1");
    Press(Key::Right);
    EXPECT_EQ(Name(Focused()), "Cell1_1");
    Press(Key::Right);
    EXPECT_EQ(Name(Focused()), "Cell1_2");
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(Name(Focused()), "Cell3_2");
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(Name(Focused()), "Row3");
    Press(Key::Left);  // past the left edge: the stop before the map
    EXPECT_EQ(Name(Focused()).rfind("Row", 0), std::string::npos) << Name(Focused());
    Press(Key::Tab);  // back in: on the cell it had
    EXPECT_EQ(Name(Focused()), "Row3");
    Press(Key::Right);
    EXPECT_EQ(Name(Focused()), "Cell3_1");
    Press(Key::Enter);  // the detail of 3 x 1
    const std::string detail =
        Get<numerate::platform::TextLabel>("Canvas/Views/Progress/Detail").text();
    EXPECT_EQ(detail.rfind("3 ", 0), 0u) << detail;
    EXPECT_NE(detail.find(" 1 = 3"), std::string::npos) << detail;
    Press(Key::Tab);  // out of the map at once, whichever cell it is on
    EXPECT_EQ(Name(Focused()).rfind("Cell", 0), std::string::npos) << Name(Focused());
    EXPECT_EQ(Name(Focused()).rfind("Row", 0), std::string::npos) << Name(Focused());

    // Three keys from a view opened without the ring: back from the end of the order.
    canvas().focus().Forget();
    for (int i = 0; i < 3 && Name(Focused()) != "Practise"; ++i) Press(Key::BackTab);
    EXPECT_EQ(Name(Focused()), "Practise");
    // And one: Enter with no ring starts the practice, as on the drill menus.
    canvas().focus().Forget();
    Press(Key::Enter);
    Seconds(0.35f);
    EXPECT_TRUE(numerate::drill::GameController::instance->isPlaying);
    EXPECT_TRUE(numerate::drill::GameController::instance->IsPractice());
}

// Back from a view, the ring returns to the control that opened it.
TEST_F(KeyboardNavigation, BackFromAViewTheRingReturnsToTheControlItLeftFrom) {
    for (const char* button : {"Progress", "Statistics"}) {
        SCOPED_TRACE(button);
        Open(View::MenuMain);
        canvas().focus().Forget();
        TabTo(button);
        Press(Key::Enter);
        Seconds(0.35f);
        ASSERT_NE(menus().currentView, View::MenuMain);
        Press(Key::Tab);
        Press(Key::Tab);
        Press(Key::Escape);
        Seconds(0.35f);
        ASSERT_EQ(menus().currentView, View::MenuMain);
        EXPECT_EQ(Name(Focused()), button);
    }
}

}  // namespace
