// The practice drill in a window of the SDL backend (offscreen video, dummy audio): the
// fluency view opened from the main menu by a click, a practice drill started from it, its
// twenty answers typed on the keyboard, its results reached, and the map coloured after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/view.h"
#include "engine/image.h"
#include "scene/theme.h"
#include "tests/e2e/players.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::drill::GameController;
using numerate::platform::Key;
using numerate::testing::SdlPlayer;

namespace {

numerate::ui::MenuController& Menus() {
    return *numerate::ui::MenuController::Instance();
}

void WaitForView(SdlPlayer& p, View view) {
    for (int i = 0; i < 300 && (Menus().currentView != view || Menus().inTransit); ++i) p.Frames(1);
}

TEST(PracticeWindow, FromTheFluencyViewThroughATypedPracticeDrillToItsResults) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = numerate::platform::sdl::SdlBackend::Create({540, 960, true}, &error);
    ASSERT_TRUE(backend) << error;
    {
        SdlPlayer p(*backend, 11);
        p.Frames(1);
        WaitForView(p, View::MenuMain);
        p.Click("Canvas/Views/MenuMain/Progress");
        WaitForView(p, View::Progress);
        ASSERT_EQ(Menus().currentView, View::Progress);
        p.Click("Canvas/Views/Progress/Tabs/Addition");
        p.Click("Canvas/Views/Progress/Practise");
        WaitForView(p, View::Game);
        GameController& gc = *GameController::instance;
        ASSERT_TRUE(gc.IsPractice());
        // The first practice of an operation is a check of what is known: skipped here.
        ASSERT_TRUE(gc.practiceCheck());
        p.Frames(30);
        p.Click("Canvas/Views/Game/DigInput/Skip");
        p.Frames(30);
        ASSERT_FALSE(gc.practiceCheck());
        for (int k = 0; k < 20 && gc.isPlaying; ++k) {
            p.Frames(6);
            // The fourth is typed wrong.
            const int answer = k == 3 ? gc.result_value + 1 : gc.result_value;
            for (char c : std::to_string(answer))
                p.Key(static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0')));
            p.Frames(34);  // the check's pause
            if (gc.correcting()) {
                // The miss waits for its right answer, typed once.
                for (char c : std::to_string(gc.result_value))
                    p.Key(static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0')));
                p.Frames(2);
            }
        }
        WaitForView(p, View::Results);
        EXPECT_EQ(Menus().currentView, View::Results);
        EXPECT_EQ(gc.correctAnswers, 19);
        EXPECT_EQ(gc.currentProblem, 20);
        // Back to the map: the facts answered right once are learning now.
        p.Key(Key::Escape);
        WaitForView(p, View::Progress);
        ASSERT_EQ(Menus().currentView, View::Progress);
        auto* cell = p.Find("Canvas/Views/Progress/Map/Cell1_1");
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->GetComponent<numerate::platform::Image>()->color,
                  numerate::scene::theme::kSurface);
    }
    backend.reset();
}

}  // namespace
