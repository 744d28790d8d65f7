// A random walk over the real scene: presses of every control a player could press, the back
// key and pauses of the clock, in a fixed pseudo-random order. Every so often the walk checks
// that the way home is short: at most ten presses of Back (Leave on the quit dialog) reach
// the main menu from wherever it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/selectable.h"
#include "platform/app_paths.h"
#include "platform/enum_names.h"
#include "platform/players.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::platform::Key;
using numerate::platform::Players;
using numerate::platform::Selectable;
using numerate::ui::MenuController;

namespace {

constexpr const char* kQuitDialog = "Canvas/Overlays/QuitDialog";
constexpr const char* kLeave = "Canvas/Overlays/QuitDialog/Card/Leave";
constexpr int kHomePresses = 10;

class NavigationWalk : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        // Two players: the walk asks who plays, switches, adds, renames and removes players.
        ASSERT_TRUE(Players::EnsureLayout(dataDir.path()));
        ASSERT_TRUE(Players::Add(dataDir.path(), "Ana", 2));
        numerate::platform::SetPlayerDataPath(Players::StartFolder(dataDir.path(), true));
        StartScene();
        Settle();
    }
    MenuController& menus() { return *MenuController::Instance(); }
    // Lets a transition under way end (a few frames past it, as a player's next press would).
    void Settle() {
        for (int i = 0; i < 60 && menus().inTransit; ++i) Frames(1);
        Frames(2);
    }
    // Every control a press would reach now: shown, interactable and not covered.
    std::vector<Selectable*> Pressable() {
        std::vector<Selectable*> out;
        for (auto* c : scene().components())
            if (auto* s = dynamic_cast<Selectable*>(c))
                if (s->gameObject().activeInHierarchy() && engine->canvas().TakesPress(scene(), *s))
                    out.push_back(s);
        return out;
    }
    std::string PathOf(const numerate::platform::GameObject& o) {
        return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
    }
    bool AtMainMenu() {
        return menus().currentView == View::MenuMain && !menus().inTransit &&
               menus().ItemOf(View::MenuMain)->rect->gameObject().activeSelf();
    }
    // One press of the way home: Leave on the quit dialog, else the back key (which answers
    // any other dialog). False when the main menu was not reached within the presses.
    bool GoHome(std::vector<std::string>& trail) {
        for (int i = 0; i < kHomePresses; ++i) {
            if (AtMainMenu()) return true;
            if (Object(kQuitDialog).activeInHierarchy()) {
                trail.push_back("home: Leave");
                Click(kLeave);
            } else {
                trail.push_back("home: Back key");
                drive.Key(Key::Escape);
            }
            Settle();
        }
        return AtMainMenu();
    }
};

TEST_F(NavigationWalk, TenBackPressesReachTheMainMenuFromEveryStateOfARandomWalk) {
    std::mt19937 rng(20261224);
    std::vector<std::string> trail;  // what the walk did since it last stood on the main menu
    int untilCheck = 5;

    std::vector<View> seen;
    for (int step = 0; step < 4000; ++step) {
        const int roll = static_cast<int>(rng() % 100);
        if (roll < 10) {
            trail.push_back("Back key");
            drive.Key(Key::Escape);
        } else if (roll < 16) {
            // Long enough, sometimes, for a timed game to run out or a learn limit to pass.
            const int tenths = static_cast<int>(rng() % 120);
            trail.push_back("wait " + std::to_string(tenths / 10) + "." +
                            std::to_string(tenths % 10) + " s");
            Seconds(static_cast<float>(tenths) / 10.0f);
        } else {
            const std::vector<Selectable*> controls = Pressable();
            if (controls.empty()) {
                trail.push_back("nothing to press");
                Frames(1);
            } else {
                Selectable* control = controls[rng() % controls.size()];
                trail.push_back(PathOf(control->gameObject()));
                drive.Click(control->gameObject());
            }
        }
        // Most presses let the transition end; some press again at once.
        if (rng() % 4 != 0) Settle();
        if (std::find(seen.begin(), seen.end(), menus().currentView) == seen.end())
            seen.push_back(menus().currentView);

        if (--untilCheck > 0) continue;
        untilCheck = 1 + static_cast<int>(rng() % 25);

        Settle();
        if (!GoHome(trail)) {
            std::string walked;
            for (const std::string& t : trail) walked += "\n  " + t;
            FAIL() << "step " << step << ": " << kHomePresses
                   << " back presses did not reach the main menu (view "
                   << static_cast<int>(menus().currentView) << ") after:" << walked;
        }
        trail.clear();
    }
    std::string views;
    for (View v : seen) views += " " + numerate::platform::EnumName(v);
    EXPECT_EQ(seen.size(), numerate::core::kViewCount)  // the walk came through every view
        << "seen:" << views;
}

}  // namespace
