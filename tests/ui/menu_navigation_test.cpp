// View navigation in the real scene: transitions, history, the back button and the footer.
#include <gtest/gtest.h>

#include "core/view.h"
#include "engine/canvas_group.h"
#include "engine/ease.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "platform/url_opener.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::ui::MenuController;
using numerate::ui::MenuItem;

namespace {

// Drives the real scene through MenuController calls, clicks and the back key, and checks the
// panels, the back button, the footer and the view history that result. SetUp starts the scene and
// waits, so a test begins idle on the main menu. A test then asks for a view, steps the clock and
// calls ExpectShown, which holds only once the transition is over. Two behaviours shape the tests:
// a request made while inTransit is set is dropped, and the history grows when a view opens and
// shrinks when Back leaves it.
class MenuNavigation : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        menus = MenuController::Instance();
        ASSERT_NE(menus, nullptr);
        Settle();
    }
    // Lets a transition finish.
    void Settle() { Seconds(0.35f); }
    // ItemOf returns null for a view without a panel, and the result is dereferenced unchecked, so
    // ask only for views that still have an entry in Menus.
    MenuItem& Item(View v) { return *menus->ItemOf(v); }
    // Idle state: exactly the panel of currentView shown, visible and interactable.
    void ExpectShown(View v) {
        EXPECT_FALSE(menus->inTransit);
        EXPECT_EQ(menus->currentView, v);
        // Walks all panels rather than only the expected one, so a leaving panel that stayed
        // active, half faded or wrongly scaled also fails the check.
        for (MenuItem& item : menus->Menus) {
            const bool shown = item.view == v;
            SCOPED_TRACE(item.name);
            EXPECT_EQ(item.active, shown);
            EXPECT_EQ(item.rect->gameObject().activeSelf(), shown);
            EXPECT_FLOAT_EQ(item.canvasGroup->alpha, shown ? 1.0f : 0.0f);
            // Interactability is checked for the shown panel only; a hidden panel may hold either
            // value.
            if (shown) {
                EXPECT_TRUE(item.canvasGroup->interactable);
            }
            EXPECT_FLOAT_EQ(item.rect->localScale.x, shown ? 1.0f : menus->menu_scale_out_value);
        }
    }
    // Returns a copy, so a later step of the menus cannot change a history a test already holds.
    std::vector<View> History() const { return menus->ViewHistory; }

    MenuController* menus = nullptr;
};

TEST_F(MenuNavigation, EveryViewHasAPanel) {
    ASSERT_EQ(menus->Menus.size(), numerate::core::kViewCount);
    // The cast relies on the View values running from 0 to kViewCount - 1 without gaps.
    for (int v = 0; v < static_cast<int>(numerate::core::kViewCount); ++v)
        EXPECT_NE(menus->ItemOf(static_cast<View>(v)), nullptr) << v;
}

TEST_F(MenuNavigation, StartsOnTheMainMenu) {
    ExpectShown(View::MenuMain);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
    EXPECT_FLOAT_EQ(menus->ButtonBack->anchoredPosition.x, -160);
    EXPECT_FLOAT_EQ(menus->FooterButtons->anchoredPosition.y, 0);
    EXPECT_FALSE(menus->QuitDialog->activeSelf());
}

TEST_F(MenuNavigation, OpeningTheShownViewDoesNothing) {
    // The count before the call is the baseline: an equal count afterwards shows that no tween was
    // started, even one that would end where it began.
    const size_t tweens = scene().tweens().Count();
    menus->OpenView(View::MenuMain, false);
    EXPECT_FALSE(menus->inTransit);
    EXPECT_EQ(scene().tweens().Count(), tweens);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
}

TEST_F(MenuNavigation, ASecondOpenWithinTheTransitionIsDropped) {
    menus->OpenView("MenuGame");
    // 0.2 s is inside the 0.3 s transition, so the next request comes too early. Were it queued,
    // it would start at 0.3 s and still be running at 0.55 s, where ExpectShown would find
    // inTransit set.
    Seconds(0.2f);
    menus->OpenView("MenuLearn");
    Settle();
    ExpectShown(View::MenuGame);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuGame}));
    // The same request succeeds once the menus are idle, which shows that only its timing had it
    // dropped.
    menus->OpenView("MenuLearn");
    Settle();
    ExpectShown(View::MenuLearn);
}

// Halfway through a transition the fades follow the tweening library's default ease, while
// the panels' scale, the back button and the footer overshoot with OutBack; at 0.3 s it is over.
TEST_F(MenuNavigation, ATransitionFadesWithTheDefaultEaseAndScalesAndSlidesWithOutBack) {
    using numerate::platform::Ease;
    using numerate::platform::Evaluate;
    menus->OpenView(View::Statistics, false);
    Frames(9);  // 0.15 s of 0.3 s
    // Half of the duration has passed, so both eases are evaluated at 0.5. The default ease is
    // read from the scene's tweens instead of being written out, so the test follows a change of
    // that default.
    const float fade = Evaluate(scene().tweens().DefaultEase(), 0.5f);
    const float back = Evaluate(Ease::OutBack, 0.5f);
    // The two curves must lie on opposite sides of 1 here, or the checks below could not tell
    // which one drives a property.
    ASSERT_GT(back, 1.0f);  // OutBack is past its end at half time; the default ease is not
    ASSERT_LT(fade, 1.0f);
    MenuItem& arriving = Item(View::Statistics);
    MenuItem& leaving = Item(View::MenuMain);
    EXPECT_NEAR(arriving.canvasGroup->alpha, fade, 1e-3);
    EXPECT_NEAR(leaving.canvasGroup->alpha, 1 - fade, 1e-3);
    // The arriving panel grows from 0.5 to 1 while the leaving one shrinks from 1 to 0.5. If back
    // were 1.08, the scales would be 1.04 and 0.46, the back button would stand at x = 12.8 and
    // the footer at y = -432, each past its resting place.
    EXPECT_NEAR(arriving.rect->localScale.x, 0.5f + 0.5f * back, 1e-3);
    EXPECT_NEAR(leaving.rect->localScale.x, 1 - 0.5f * back, 1e-3);
    EXPECT_NEAR(menus->ButtonBack->anchoredPosition.x, -160 + 160 * back, 0.05);
    EXPECT_NEAR(menus->FooterButtons->anchoredPosition.y, -400 * back, 0.05);
    EXPECT_TRUE(menus->inTransit);
    // 17 frames have now run, one short of the end. Together with the next frame this pins the
    // duration to exactly 18 frames.
    Frames(8);
    EXPECT_TRUE(menus->inTransit);
    Frames(1);  // 18 frames: 0.3 s
    ExpectShown(View::Statistics);
}

TEST_F(MenuNavigation, ParsesViewNamesExactly) {
    // Drops what start-up logged, so that the count of one line below covers this request alone.
    log.Clear();
    // The text is matched against the stored view names, not the C++ enumerator: View::Statistics
    // answers to "Statisctics", used further down, and this spelling is refused with an error.
    menus->OpenView(std::string("Statistics"));
    EXPECT_FALSE(menus->inTransit);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, numerate::platform::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text,
              "Parse: Can't convert Statistics to enum, please check the spell.");
    // Waiting a full transition shows that the refused name did not start one late either.
    Settle();
    ExpectShown(View::MenuMain);

    menus->OpenView(std::string("Statisctics"));
    Settle();
    ExpectShown(View::Statistics);
}

TEST_F(MenuNavigation, AViewWithoutAPanelDoesNotLockTheMenus) {
    // Erasing by the enum value works because Menus is in the order of View; with another order a
    // different panel would go.
    menus->Menus.erase(menus->Menus.begin() + static_cast<int>(View::Results));
    menus->OpenView(View::Results, false);
    // The refusal has to come before inTransit is set or the history grows. A flag left set here
    // would have every later request dropped, which the opening of MenuGame below would reveal.
    EXPECT_FALSE(menus->inTransit);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
    menus->OpenView(View::MenuGame, false);
    Settle();
    ExpectShown(View::MenuGame);
}

struct ChromePlace {
    View view;
    // Resting x of the back button: 0 in place, -160 out of sight.
    float backX;
    // Resting y of the footer: 0 in place, -400 moved down.
    float footerY;
};

class ChromePlaces : public MenuNavigation, public ::testing::WithParamInterface<ChromePlace> {};

TEST_P(ChromePlaces, BackButtonAndFooterPerView) {
    const ChromePlace p = GetParam();
    // The main menu is already on show and opening it again does nothing, so its case first goes
    // to another view. The back button then really travels from 0 back to -160.
    if (p.view == View::MenuMain) {
        menus->OpenView(View::MenuGame, false);
        Settle();
    }
    menus->OpenView(p.view, false);
    Settle();
    EXPECT_FLOAT_EQ(menus->ButtonBack->anchoredPosition.x, p.backX);
    EXPECT_FLOAT_EQ(menus->FooterButtons->anchoredPosition.y, p.footerY);
}

// The main menu alone hides the back button, and Statistics and Game alone move the footer away. A
// new view needs a row here, as nothing compares this list with kViewCount.
INSTANTIATE_TEST_SUITE_P(
    EveryView, ChromePlaces,
    ::testing::Values(ChromePlace{View::MenuMain, -160, 0}, ChromePlace{View::MenuGame, 0, 0},
                      ChromePlace{View::MenuLearn, 0, 0}, ChromePlace{View::Multitable, 0, 0},
                      ChromePlace{View::Statistics, 0, -400}, ChromePlace{View::Game, 0, -400},
                      ChromePlace{View::Languages, 0, 0}, ChromePlace{View::Results, 0, 0}));

struct MenuButton {
    // Name of the button's object directly under the main menu's panel; the test appends it to
    // that path.
    const char* object;
    View view;
};

class MainMenuButtons : public MenuNavigation, public ::testing::WithParamInterface<MenuButton> {};

TEST_P(MainMenuButtons, OpenTheirViewAndTheBackButtonReturns) {
    const MenuButton p = GetParam();
    Click(std::string("Canvas/Views/MenuMain/") + p.object);
    EXPECT_TRUE(menus->inTransit);
    Settle();
    ExpectShown(p.view);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, p.view}));
    // Back drops the newest history entry and returns to the one before it, so the two entries
    // checked above become one.
    Click("Canvas/Chrome/TopBar/BackSlot/Back");
    Settle();
    ExpectShown(View::MenuMain);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
}

INSTANTIATE_TEST_SUITE_P(EveryButton, MainMenuButtons,
                         ::testing::Values(MenuButton{"TimedGame", View::MenuGame},
                                           MenuButton{"Learn", View::MenuLearn},
                                           MenuButton{"Multitable", View::Multitable},
                                           MenuButton{"Statistics", View::Statistics}));

TEST_F(MenuNavigation, PanelsOfATransitionTakeNoPresses) {
    Click("Canvas/Views/MenuMain/Learn");
    Seconds(0.1f);
    // The leaving panel is still drawn but no longer takes presses.
    EXPECT_TRUE(Item(View::MenuMain).rect->gameObject().activeSelf());
    EXPECT_FALSE(Item(View::MenuMain).canvasGroup->interactable);
    EXPECT_FALSE(Item(View::MenuLearn).canvasGroup->interactable);
    // Were this press taken, MenuGame would open instead or follow. The interactable checks above
    // show that the panel itself is closed to presses, apart from the inTransit guard.
    Click("Canvas/Views/MenuMain/TimedGame");
    Settle();
    ExpectShown(View::MenuLearn);
}

TEST_F(MenuNavigation, AFooterPressDuringATransitionIsDropped) {
    Click("Canvas/Views/MenuMain/Multitable");
    Seconds(0.2f);
    // The footer stays pressable while the panels change; its request is dropped, not queued.
    Click("Canvas/Chrome/Footer/Languages");
    Settle();
    ExpectShown(View::Multitable);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::Multitable}));
    // By now 0.9 s have passed since the first click, enough for a request held back until the end
    // of the first transition to have brought up Languages.
    Settle();
    ExpectShown(View::Multitable);
}

TEST_F(MenuNavigation, ABackStepOnTheMainMenuIsIgnored) {
    // The device's back key reaches the back button even while it is out of sight.
    drive.Key(numerate::platform::Key::Escape);
    EXPECT_FALSE(menus->inTransit);
    // Calls the handler directly as well, so the guard is tested without the key's path through
    // the input. The history's last entry must stay, or there would be no view to return to.
    menus->BackButton();
    EXPECT_FALSE(menus->inTransit);
    EXPECT_EQ(History(), std::vector<View>{View::MenuMain});
    ExpectShown(View::MenuMain);
}

TEST_F(MenuNavigation, TheLanguageButtonTogglesItsView) {
    menus->OpenView(View::Multitable, false);
    Settle();
    Click("Canvas/Chrome/Footer/Languages");
    Settle();
    ExpectShown(View::Languages);
    // The second press acts as a step back: Languages leaves the history again instead of
    // Multitable being added a second time.
    Click("Canvas/Chrome/Footer/Languages");
    Settle();
    ExpectShown(View::Multitable);
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::Multitable}));
}

TEST_F(MenuNavigation, RestartForgetsTheEndViewAndTheDrill) {
    for (View v : {View::MenuGame, View::Game, View::Statistics}) {
        menus->OpenView(v, false);
        Settle();
    }
    // The history holds four views here. Restart takes off the last two, Statistics and Game, at
    // once, which is why it can be checked without waiting.
    menus->RestartButton();
    EXPECT_EQ(History(), (std::vector<View>{View::MenuMain, View::MenuGame}));
}

TEST_F(MenuNavigation, GoToUrlOpensTheLink) {
    std::vector<std::string> opened;
    numerate::platform::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    menus->GoToUrl("https://example.org/help");
    // The opener is shared by the whole program and refers to the local vector, so it must be
    // removed before the test returns.
    numerate::platform::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

}  // namespace
