// Reduced motion in the real scene: the switch on the languages view is kept in the
// preferences, comes back at the next start, and turns the views' slides and scales into
// plain fades; without it they move as they always did.
#include <gtest/gtest.h>

#include <tuple>

#include "core/view.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/motion.h"
#include "platform/prefs.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

using namespace numerate;

namespace {

class ReducedMotion : public numerate::testing::SceneFixture {
protected:
    ui::MenuController& menus() { return *ui::MenuController::Instance(); }
    platform::Toggle& Switch() {
        platform::GameObject* o = scene().Find("ReducedMotion");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<platform::Toggle>();
    }
    // The back button's place and the arriving panel's scale a few frames into a change of
    // view from the main menu.
    std::pair<float, float> MidTransition() {
        for (int i = 0; i < 600 && menus().inTransit; ++i) Frames(1);
        menus().OpenView(core::View::MenuGame, false);
        Frames(3);
        const float x = menus().ButtonBack->anchoredPosition.x;
        const float scale = Object("Canvas/Views/MenuGame").rect().localScale.x;
        Seconds(0.5f);
        menus().OpenView(core::View::MenuMain, false);
        Seconds(0.5f);
        return {x, scale};
    }
};

TEST_F(ReducedMotion, TheSwitchIsKeptAndTurnsSlidesAndScalesIntoFades) {
    StartScene();
    Seconds(0.5f);
    EXPECT_FALSE(Switch().isOn());
    auto [x, scale] = MidTransition();
    EXPECT_LT(x, -1.0f) << "the back button slides in";
    EXPECT_LT(scale, 0.999f) << "the panel scales in";

    Switch().SetIsOn(true);
    EXPECT_TRUE(platform::Motion::Reduced());
    EXPECT_EQ(platform::Prefs::GetInt(platform::Motion::kPref, -1), 1);
    std::tie(x, scale) = MidTransition();
    EXPECT_EQ(x, 0.0f) << "the back button is in place at once";
    EXPECT_EQ(scale, 1.0f) << "the panel only fades";

    StartScene();  // a new start keeps the choice, and shows it
    Seconds(0.5f);
    EXPECT_TRUE(platform::Motion::Reduced());
    EXPECT_TRUE(Switch().isOn());
    Switch().SetIsOn(false);
    EXPECT_FALSE(platform::Motion::Reduced());
}

// A system's preference counts while the player has made no choice of their own.
TEST_F(ReducedMotion, TheSystemsPreferenceHoldsUntilThePlayerChooses) {
    platform::Motion::SetSystemPreference(true);
    StartScene();
    Seconds(0.5f);
    EXPECT_TRUE(platform::Motion::Reduced());
    EXPECT_TRUE(Switch().isOn());
    Switch().SetIsOn(false);
    StartScene();
    EXPECT_FALSE(platform::Motion::Reduced());
    platform::Motion::SetSystemPreference(false);
}

}  // namespace
