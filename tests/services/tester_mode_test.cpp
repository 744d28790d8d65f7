// Tester mode in the real scene: the unlock series on the hidden control, the overlay and
// its frame-rate counter, and the developer actions.
#include "engine/engine.h"
#include "engine/label.h"
#include "platform/prefs.h"
#include "tests/services/services_fixture.h"
#include "ui/game_controller.h"

using numerate::platform::PlainLabel;
using numerate::platform::Prefs;
using numerate::services::Service;

namespace {

// Drives tester mode through the scene: taps on a hidden control raise a counter in the service,
// and reaching the threshold sets the stored flag, saves it, shows the overlay and enables the
// frame-rate component. These states can part: clearing the data drops the flag but leaves the
// overlay up, and the canvas can be shown alone. Tests therefore check flag, file, overlay and
// component separately. Exact frame durations control the tap timer and the rate counter, and
// reloading the scene shows what start-up makes of the saved flag.
const char* kUnlock = "Canvas/Overlays/DebugUnlock";
const char* kCanvas = "Canvas/Overlays/Debug/DebugCanvas";

class TesterTest : public numerate::testing::ServicesFixture {
protected:
    void Tap() { Click(kUnlock); }
    // A tap in a frame of no duration, so the timer reads exactly what the frames before it added.
    void TapNow() {
        backend.NextFrameDelta(0);
        Tap();
    }
    bool OverlayUp() { return Object(kCanvas).activeInHierarchy(); }
    // Loads the scene again with the force flag set explicitly before its start-up. Passing false
    // matters after a forced start: the overlay can then come only from the saved flag.
    void Restart(bool force = false) {
        BeforeLoad([force](numerate::platform::Scene& s) {
            s.FindComponent<numerate::services::DebugController>()->forceDebugMode = force;
        });
        engine->LoadScene(0);
        Frames(1);
    }
    const std::string& FpsText() {
        return Get<PlainLabel>("Canvas/Overlays/Debug/DebugCanvas/Fps/FpsText").text();
    }
};

TEST_F(TesterTest, StartsHiddenWithTheCounterDisabled) {
    StartScene();
    EXPECT_FALSE(OverlayUp());
    EXPECT_FALSE(debug().enabled());
    EXPECT_FALSE(data().tester);
}

// The one-second pause outlasts the tap interval, so the first tap sets the counter to 0 instead
// of adding to it. With a threshold of N, N taps therefore end at N - 1, and tap N + 1 unlocks.
TEST_F(TesterTest, AfterAPauseExactlyTheUnlockCountDoesNotUnlockAndOneMoreDoes) {
    StartScene();
    Seconds(1);
    const int count = int(Service::debug_clicks_to_unlock);
    for (int i = 0; i < count; ++i) Tap();
    EXPECT_EQ(service().debug_clicks,
              Service::debug_clicks_to_unlock - 1);  // the first restarted the count at 0
    EXPECT_FALSE(data().tester);
    EXPECT_FALSE(OverlayUp());
    Tap();
    EXPECT_TRUE(data().tester);
    EXPECT_TRUE(SavedFile().tester);
    EXPECT_TRUE(OverlayUp());
    EXPECT_TRUE(debug().enabled());
}

// Without a pause before it the first tap already counts as 1, so the threshold is reached one tap
// sooner than in the test above.
TEST_F(TesterTest, RightAfterStartUpTheUnlockCountSuffices) {
    StartScene();
    const int count = int(Service::debug_clicks_to_unlock);
    for (int i = 0; i < count - 1; ++i) Tap();
    EXPECT_FALSE(data().tester);
    Tap();
    EXPECT_TRUE(data().tester);
}

TEST_F(TesterTest, ATapExactlyAtTheIntervalCountsAndOneJustAfterRestartsAtZero) {
    StartScene();
    Seconds(1);
    TapNow();  // starts a series at 0
    TapNow();
    ASSERT_EQ(service().debug_clicks, 1.0f);
    // Two frames of 0.25 s add up to exactly 0.5 s in binary floating point, so the timer can be
    // compared for equality with the interval. The limit is inclusive: a tap at 0.5 s raises the
    // counter from 1 to 2, while the extra 0.001 s further down sends it back to 0.
    backend.NextFrameDelta(0.25f);
    Frames(1);
    backend.NextFrameDelta(0.25f);
    Frames(1);
    ASSERT_EQ(service().debug_unlock_timer, Service::kDebugTapInterval);
    TapNow();
    EXPECT_EQ(service().debug_clicks, 2.0f);
    backend.NextFrameDelta(0.25f);
    Frames(1);
    backend.NextFrameDelta(0.25f);
    Frames(1);
    backend.NextFrameDelta(0.001f);
    Frames(1);
    TapNow();
    EXPECT_EQ(service().debug_clicks, 0.0f);
}

TEST_F(TesterTest, TapsWhileOnChangeNothingVisibleAndSaveNothing) {
    StartScene();
    for (int i = 0; i < int(Service::debug_clicks_to_unlock); ++i) Tap();
    ASSERT_TRUE(data().tester);
    const size_t writes = Writes();
    // A second is longer than the tap interval, yet the counter must not restart: the timer stands
    // still at 0, so the 20 taps below simply add to the threshold value.
    Seconds(1);
    EXPECT_EQ(service().debug_unlock_timer, 0.0f);  // frozen while tester mode is on
    for (int i = 0; i < 20; ++i) Tap();
    EXPECT_EQ(Writes(), writes);
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(service().debug_clicks, Service::debug_clicks_to_unlock + 20);
}

TEST_F(TesterTest, ForceDebugModeShowsTheOverlayAndStoresTheFlagForLaterLaunches) {
    BeforeLoad([](numerate::platform::Scene& s) {
        s.FindComponent<numerate::services::DebugController>()->forceDebugMode = true;
    });
    StartScene();
    EXPECT_TRUE(OverlayUp());
    EXPECT_TRUE(debug().enabled());
    EXPECT_TRUE(SavedFile().tester);
    // The force flag is off this time, so the overlay depends on the tester flag that the forced
    // start wrote to the file.
    Restart(false);
    EXPECT_TRUE(OverlayUp());
}

TEST_F(TesterTest, ClearDataLeavesTheOverlayUpUntilTheNextStartUp) {
    StartScene();
    service().SetTesterModeActive(true);
    // The panel with the developer buttons starts hidden, so it has to be opened before ClearData
    // can be clicked.
    Click("Canvas/Overlays/Debug/DebugCanvas/Tools");
    Click("Canvas/Overlays/Debug/DebugCanvas/PanelButtons/ClearData");
    EXPECT_FALSE(data().tester);
    EXPECT_FALSE(SavedFile().tester);
    EXPECT_TRUE(OverlayUp());
    Restart(false);
    EXPECT_FALSE(OverlayUp());
    // Forcing must work on a cleared save as well, where the stored flag alone would keep the
    // overlay hidden.
    Restart(true);
    EXPECT_TRUE(OverlayUp());
}

TEST_F(TesterTest, ClearDataWithPreferencesTakesTheOldBestScoreOverBeforeDeletingThem) {
    StartScene();
    Prefs::SetInt("bestScore", 42);
    // The order inside the call matters: 42 has to reach the store and the file before the
    // preference is deleted, or the score would be lost.
    debug().D_ClearData(true);
    EXPECT_EQ(data().best_score, 42);
    EXPECT_EQ(SavedFile().best_score, 42);
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    // With the preference gone there is nothing left to take over, so this clear brings the best
    // score down to 0.
    debug().D_ClearData(false);
    EXPECT_EQ(data().best_score, 0);
}

TEST_F(TesterTest, ClearPlayerPrefsDeletesEveryEntry) {
    StartScene();
    Prefs::SetInt("bestScore", 7);
    Prefs::SetInt("other", 1);
    debug().D_ClearPlayerPrefs();
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
    EXPECT_FALSE(Prefs::HasKey("other"));
}

TEST_F(TesterTest, ClearStatsChangesTheStoreButNotTheFileUntilTheNextSave) {
    StartScene();
    data().best_score = 31;
    data().best_level = 4;
    data().games_played = 9;
    data().TotalSums->add = 12;
    data().CorrectSums->mult = 5;
    data().TotalAnswerTime->div = 3.5f;
    data().Save();
    // Kept from before the clear to tell replacement from zeroing: the old object must still read
    // 12 afterwards, while the store points to a new one at 0. Code that holds on to the old
    // pointer will not see the cleared figures.
    const auto oldSums = data().TotalSums;
    const size_t writes = Writes();
    debug().D_ClearStats();
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(data().best_score, 0);
    EXPECT_EQ(data().best_level, 0);
    EXPECT_EQ(data().games_played, 0);
    EXPECT_NE(data().TotalSums, oldSums);  // replaced, not zeroed in place
    EXPECT_EQ(oldSums->add, 12.0f);
    EXPECT_EQ(data().TotalSums->add, 0.0f);
    EXPECT_EQ(data().CorrectSums->mult, 0.0f);
    EXPECT_EQ(data().TotalAnswerTime->div, 0.0f);
    {
        // Read before the next save, the file must still hold the old figures; only the `Save`
        // below carries the zeros over.
        const auto file = SavedFile();
        EXPECT_EQ(file.best_score, 31);
        EXPECT_EQ(file.games_played, 9);
        EXPECT_EQ(file.TotalAnswerTime->div, 3.5f);
    }
    data().Save();
    const auto saved = SavedFile();
    EXPECT_EQ(saved.best_score, 0);
    EXPECT_EQ(saved.TotalSums->add, 0.0f);
}

TEST_F(TesterTest, TheFrameRateReadsZeroDuringTheFirstWindowThenTheRate) {
    StartScene();
    backend.frameDelta = 0.125f;
    service().SetTesterModeActive(true);
    for (int i = 0; i < 5; ++i) {
        Frames(1);  // four frames fill the window of 0.5 s, the fifth closes it
        if (i < 4) {
            EXPECT_EQ(FpsText(), "0") << i;
        }
    }
    // Frames of 0.125 s make 1 / 0.125 = 8 per second, and the label shows it without decimals.
    EXPECT_EQ(FpsText(), "8");
    EXPECT_EQ(debug().lastFramerate(), 8.0f);
}

TEST_F(TesterTest, TheCounterStopsWhenTheComponentIsDisabled) {
    StartScene();
    backend.frameDelta = 0.125f;
    service().SetTesterModeActive(true);
    Frames(5);
    service().SetTesterModeActive(false);
    EXPECT_FALSE(OverlayUp());
    EXPECT_FALSE(SavedFile().tester);
    // At 0.25 s a frame, a running counter would come to 4 within these ten frames, so a reading
    // that stays at 8 shows it has stopped.
    backend.frameDelta = 0.25f;
    Frames(10);
    EXPECT_EQ(debug().lastFramerate(), 8.0f);
}

TEST_F(TesterTest, SetCanvasEnableShowsOnlyTheCanvas) {
    StartScene();
    // This call bypasses the service, so neither the stored flag nor the frame-rate component
    // follows the canvas.
    debug().SetCanvasEnable(true);
    EXPECT_TRUE(OverlayUp());
    EXPECT_FALSE(debug().enabled());
    EXPECT_FALSE(data().tester);
}

TEST_F(TesterTest, TheToolsButtonShowsAndHidesThePanel) {
    StartScene();
    service().SetTesterModeActive(true);
    const char* panel = "Canvas/Overlays/Debug/DebugCanvas/PanelButtons";
    EXPECT_FALSE(Object(panel).activeInHierarchy());
    Click("Canvas/Overlays/Debug/DebugCanvas/Tools");
    EXPECT_TRUE(Object(panel).activeInHierarchy());
    Click("Canvas/Overlays/Debug/DebugCanvas/Tools");
    EXPECT_FALSE(Object(panel).activeInHierarchy());
}

TEST_F(TesterTest, ReloadAndQuitActions) {
    StartScene();
    const size_t loads = log.Count("Load!");
    debug().D_ReloadScene();
    EXPECT_EQ(log.Count("Load!"), loads + 1);
    EXPECT_FALSE(engine->quitRequested());
    // Quitting only raises a request on the engine, which lets the test go on and read it.
    debug().D_QuitApp();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(TesterTest, TheLeaveButtonTurnsTesterModeOff) {
    StartScene();
    service().SetTesterModeActive(true);
    Click("Canvas/Overlays/Debug/DebugCanvas/Tools");
    Click("Canvas/Overlays/Debug/DebugCanvas/PanelButtons/TesterOff");
    EXPECT_FALSE(OverlayUp());
    EXPECT_FALSE(data().tester);
    EXPECT_FALSE(debug().enabled());
}

}  // namespace

namespace {

// R and L sit beside the answer keys: outside tester mode they must leave a running game be.
TEST_F(TesterTest, TheDeveloperKeysActOnlyInTesterMode) {
    StartScene();
    backend.failCaptures = true;  // nothing is written into the working directory
    Seconds(0.5f);
    Click("Canvas/Views/MenuMain/TimedGame");
    Seconds(0.5f);
    Click("Canvas/Views/MenuGame/Start");
    Seconds(0.5f);
    auto* gc = numerate::drill::GameController::instance;
    ASSERT_TRUE(gc && gc->isPlaying);
    const size_t loads = log.Count("Load!");
    // Both keys are pressed during a running game with tester mode off; the game must keep
    // playing, with no new load and no capture.
    for (auto key : {numerate::platform::Key::R, numerate::platform::Key::L}) drive.Key(key);
    Frames(2);
    EXPECT_TRUE(numerate::drill::GameController::instance->isPlaying);
    EXPECT_EQ(log.Count("Load!"), loads);
    EXPECT_TRUE(backend.captures.empty());

    service().SetTesterModeActive(true);
    drive.Key(numerate::platform::Key::L);
    // The attempt is recorded even though captures are set to fail, so the key can be checked
    // without a file.
    EXPECT_EQ(backend.captures.size(), 1u);
    drive.Key(numerate::platform::Key::R);
    Frames(1);
    EXPECT_EQ(log.Count("Load!"), loads + 1);
    // The reload puts a new controller in place of the old one, so `gc` from above must not be
    // used here; the instance is fetched again and has no game running.
    ASSERT_NE(numerate::drill::GameController::instance, nullptr);
    EXPECT_FALSE(numerate::drill::GameController::instance->isPlaying);
}

}  // namespace
