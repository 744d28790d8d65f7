// Review prompting in the real scene: the timer, the request, the rate dialog's answers,
// the in-app review routine against the local review service, and the reload key.
#include "engine/input.h"
#include "engine/time.h"
#include "platform/app_paths.h"
#include "platform/number_format.h"
#include "services/in_app_review.h"
#include "services/rate_app_controller.h"
#include "tests/services/services_fixture.h"
#include "ui/menu_controller.h"

using numerate::platform::Key;
using numerate::platform::ReviewErrorCode;
using numerate::platform::ReviewService;
using numerate::services::InAppReview;
using numerate::services::RateAppController;

namespace {

const char* kBack = "Canvas/Chrome/TopBar/BackSlot/Back";
const char* kDialog = "Canvas/Overlays/RateApp/RateAppUI";

class ReviewTest : public numerate::testing::ServicesFixture {
protected:
    // The edit is registered before StartScene because it runs between building the scene and its
    // creation steps. It runs again at each load, so a reload keeps the same period; the values
    // are captured by copy because they are needed after this call returns.
    void StartWithPeriod(float period, bool inApp = false) {
        BeforeLoad(
            [period, inApp](numerate::platform::Scene& s) { SetTriggerPeriod(s, period, inApp); });
        StartScene();
    }
    // Opens the game menu and lets the transition finish, so that the back button steps back.
    void OpenGameMenu() {
        Seconds(0.35f);  // the main menu's own opening
        numerate::ui::MenuController::Instance()->OpenView("MenuGame");
        Seconds(0.35f);
        // In a helper a failed ASSERT leaves just this function; the calling test goes on.
        ASSERT_EQ(numerate::ui::MenuController::Instance()->currentView,
                  numerate::core::View::MenuGame);
    }
    bool DialogShown() { return Object(kDialog).activeInHierarchy(); }
    std::vector<std::string> LinesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& t : log.texts())
            if (t.find(part) != std::string::npos) out.push_back(t);
        return out;
    }
};

TEST_F(ReviewTest, SetsTheTargetFrameRateWhenCreated) {
    // Moves the process-wide value away from 60, so that a rate set by an earlier test cannot make
    // this one pass.
    numerate::platform::Time::SetTargetFrameRate(-1);
    StartScene();
    EXPECT_EQ(numerate::platform::Time::targetFrameRate(), 60);
}

TEST_F(ReviewTest, TheSceneWaitsFiveMinutesAndUsesTheRateDialog) {
    StartScene();
    EXPECT_EQ(service().rate_trigger_period, 300.0f);
    EXPECT_FALSE(service().iap_review_enabled);
    EXPECT_FALSE(DialogShown());
}

// The first frame already satisfies a period of 0. Opening a menu does not prompt; the step back
// is what asks for the review.
TEST_F(ReviewTest, APeriodOfZeroIsReadyInTheFirstFrameAndTheNextBackStepShowsTheDialog) {
    StartWithPeriod(0);
    EXPECT_TRUE(service().ready_rate());
    OpenGameMenu();
    EXPECT_FALSE(DialogShown());
    Click(kBack);
    EXPECT_TRUE(DialogShown());
    // The timer is left alone until the dialog is answered.
    EXPECT_TRUE(service().ready_rate());
}

TEST_F(ReviewTest, ARequestWhileNotReadyOnlyLogs) {
    StartWithPeriod(100);
    // One frame of 0.25 s gives the timer a fractional value well short of 100, so the logged
    // number is not just zero.
    backend.NextFrameDelta(0.25f);
    Frames(1);
    log.Clear();
    const float before = service().rate_timer;
    const size_t writes = Writes();
    service().RequestReview();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Rate is not ready, rate_timer is " +
                                                     numerate::platform::FormatGeneral(before) +
                                                     " but should be greater than 100"}));
    EXPECT_EQ(service().rate_timer, before);
    EXPECT_FALSE(service().ready_rate());
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Writes(), writes);
}

TEST_F(ReviewTest, TheTimerBecomesReadyWhenItReachesThePeriodAndResetRestartsIt) {
    StartWithPeriod(1.5f);
    backend.frameDelta = 0.25f;
    Frames(4);  // 1/60 from the first frame, then 1.0 s more
    EXPECT_FALSE(service().ready_rate());
    // 1/60 plus 4 times 0.25 is about 1.017, short of 1.5; two more frames make about 1.517, which
    // reaches it.
    Frames(2);
    EXPECT_TRUE(service().ready_rate());
    const float atReady = service().rate_timer;
    Frames(3);
    EXPECT_EQ(service().rate_timer, atReady);  // a ready prompt stops counting
    service().ResetRateTimer();
    EXPECT_EQ(service().rate_timer, 0.0f);
    EXPECT_FALSE(service().ready_rate());
    Frames(1);
    EXPECT_EQ(service().rate_timer, 0.25f);
}

struct AnswerCase {
    const char* code;
    bool rated;
    bool opensStore;
};

class RateAnswer : public ReviewTest, public ::testing::WithParamInterface<AnswerCase> {};

// "no" is remembered as rated just like "yes", which stops further prompts, but it skips the
// store. Codes are matched by exact case, so "Yes" and an empty code act like "later": the dialog
// closes, the timer restarts and nothing is saved.
TEST_P(RateAnswer, ClosesTheDialogRestartsTheTimerAndRemembersYesOrNo) {
    const AnswerCase c = GetParam();
    StartWithPeriod(0);
    service().RequestReview();
    ASSERT_TRUE(DialogShown());
    // Taken once the dialog is open, so saves made during start-up do not count. A save is counted
    // by its rename, hence exactly one more for a remembered answer.
    const size_t writes = Writes();
    RateAppController::Instance()->RateDialogButton(c.code);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(service().rate_timer, 0.0f);
    EXPECT_FALSE(service().ready_rate());
    EXPECT_EQ(data().rated, c.rated);
    EXPECT_EQ(SavedFile().rated, c.rated);
    EXPECT_EQ(Writes(), writes + (c.rated ? 1 : 0));
    if (c.opensStore) {
        EXPECT_EQ(openedUrls, std::vector<std::string>{
                                  "market://details?id=" +
                                  std::string(numerate::platform::ApplicationIdentifier())});
    } else {
        EXPECT_TRUE(openedUrls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RateAnswer,
    ::testing::Values(AnswerCase{"yes", true, true}, AnswerCase{"no", true, false},
                      AnswerCase{"later", false, false}, AnswerCase{"Yes", false, false},
                      AnswerCase{"", false, false}),
    [](const auto& tp) {
        // gtest needs a non-empty name for each case, and "Yes" is renamed so that it differs from
        // "yes" in more than case.
        std::string n = tp.param.code;
        return n.empty() ? std::string("empty") : n == "Yes" ? std::string("YesCapital") : n;
    });

// Where the store page cannot be opened, "Rate now" is no rating: nothing is written and the
// player is asked again after another period.
TEST_F(ReviewTest, RateNowWhoseStorePageDoesNotOpenLeavesTheAppUnrated) {
    StartWithPeriod(0);
    // The fixture's opener still records the link and then returns false, so one URL is expected
    // below although no page opened.
    failOpenUrls = true;
    service().RequestReview();
    ASSERT_TRUE(DialogShown());
    const size_t writes = Writes();
    RateAppController::Instance()->RateDialogButton("yes");
    EXPECT_EQ(openedUrls.size(), 1u);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(data().rated);
    EXPECT_FALSE(SavedFile().rated);
    EXPECT_EQ(Writes(), writes);
    // The failed answer still restarts the timer; with a period of 0 a single frame makes it ready
    // again.
    EXPECT_FALSE(service().ready_rate());
    Frames(1);
    service().RequestReview();
    EXPECT_TRUE(DialogShown());
}

// A program without a store (the desktop, the browser) never prompts, by dialog or review flow.
class WithoutAStore : public ReviewTest, public ::testing::WithParamInterface<bool> {};

// Asks twice, directly and through the back step, and runs once per value of the in-app flag, so
// both routes are tried with both kinds of prompt.
TEST_P(WithoutAStore, NothingPrompts) {
    backend.hasAppStore = false;
    StartWithPeriod(0, GetParam());
    // Gets the in-app path past its first minute, so that its silence here comes from the missing
    // store and not from that wait.
    backend.NextFrameDelta(60);
    Frames(1);
    ASSERT_TRUE(service().ready_rate());
    service().RequestReview();
    OpenGameMenu();
    Click(kBack);
    Frames(3);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(ReviewService::script().requests, 0);
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_FALSE(data().rated);
}

INSTANTIATE_TEST_SUITE_P(RateDialogAndInAppReview, WithoutAStore, ::testing::Bool());

TEST_F(ReviewTest, TheDialogsButtonsPassTheirCodes) {
    StartWithPeriod(0);
    service().RequestReview();
    Click("Canvas/Overlays/RateApp/RateAppUI/Card/Later");
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(data().rated);
    Frames(1);  // a period of 0: ready again at once
    service().RequestReview();
    Click("Canvas/Overlays/RateApp/RateAppUI/Card/RateNow");
    EXPECT_TRUE(data().rated);
    EXPECT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(backend.SoundNames(), (std::vector<std::string>{"button", "button"}));
}

TEST_F(ReviewTest, LaterPromptsAgainAfterAnotherFullPeriod) {
    StartWithPeriod(1);
    backend.frameDelta = 0.25f;
    Frames(4);
    ASSERT_TRUE(service().ready_rate());
    service().RequestReview();
    RateAppController::Instance()->RateDialogButton("later");
    Frames(3);
    // Restarted at exactly 0: three frames give 0.75 and the fourth gives 1.0, which meets the
    // period. The first round had a head start of 1/60 from the scene's first frame.
    EXPECT_FALSE(service().ready_rate());
    Frames(1);
    EXPECT_TRUE(service().ready_rate());
    service().RequestReview();
    EXPECT_TRUE(DialogShown());
}

TEST_F(ReviewTest, ARatedUserIsNotPromptedAgain) {
    StartWithPeriod(1);
    data().rated = true;
    data().Save();
    backend.frameDelta = 0.25f;
    Frames(10);
    EXPECT_FALSE(service().ready_rate());
    // Ten frames add up to 2.5 s, yet the timer keeps just the 1/60 from the first frame, which
    // ran before rated was set: it does not run for a rated user.
    EXPECT_LT(service().rate_timer, 0.1f);
    service().RequestReview();
    EXPECT_FALSE(DialogShown());
}

// The ready state was reached in the first frame, before rated was set, so rated has to be checked
// again when the review is requested. A refused request leaves the ready state as it was.
TEST_F(ReviewTest, WithAPeriodOfZeroARatedUserIsReadyButTheDialogStaysShut) {
    StartWithPeriod(0);
    data().rated = true;
    service().RequestReview();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(service().ready_rate());
}

// Unlike the dialog, which leaves the timer alone until it is answered, the in-app path resets it
// at the request, even when the minute has not passed and nothing is sent.
TEST_F(ReviewTest, TheInAppPathWithinTheFirstMinuteConsumesTheReadyStateAndRequestsNothing) {
    StartWithPeriod(0, true);
    log.Clear();
    service().RequestReview();
    EXPECT_FALSE(service().ready_rate());
    EXPECT_EQ(service().rate_timer, 0.0f);
    EXPECT_TRUE(log.texts().empty());
    Frames(3);
    EXPECT_EQ(ReviewService::script().requests, 0);
    EXPECT_FALSE(DialogShown());
}

TEST_F(ReviewTest, TheInAppPathAfterAMinuteRunsTheFlowAndNeverMarksRated) {
    StartWithPeriod(0, true);
    backend.NextFrameDelta(60);  // real time runs on; game time is clamped
    Frames(1);
    log.Clear();
    service().RequestReview();
    EXPECT_EQ(LinesWith("[MyLog]"), (std::vector<std::string>{"[MyLog] RequestStoreReview",
                                                              "[MyLog] RequestReviewFlow"}));
    EXPECT_EQ(ReviewService::script().requests, 1);
    // The request goes out within the call itself, while the launch waits for a later frame.
    EXPECT_EQ(ReviewService::script().launches, 0);
    Frames(4);
    EXPECT_EQ(ReviewService::script().launches, 1);
    EXPECT_TRUE(LinesWith("Error").empty());
    EXPECT_FALSE(data().rated);
    // Ready again in the next frame with a period of 0, and asked again.
    EXPECT_TRUE(service().ready_rate());
    service().RequestReview();
    EXPECT_EQ(ReviewService::script().requests, 2);
}

// Either step may fail. A failed request ends the routine before the launch, so launches is 0; a
// failed launch was still attempted, so it counts 1. The single expected line shows that the error
// is not logged twice.
struct FlowErrorCase {
    ReviewErrorCode request;
    ReviewErrorCode launch;
    const char* line;
    int launches;
};

class ReviewFlowError : public ReviewTest, public ::testing::WithParamInterface<FlowErrorCase> {};

TEST_P(ReviewFlowError, IsLoggedByNameAndEndsTheRoutine) {
    const FlowErrorCase c = GetParam();
    StartWithPeriod(0, true);
    ReviewService::script().requestError = c.request;
    ReviewService::script().launchError = c.launch;
    backend.NextFrameDelta(61);
    Frames(1);
    service().RequestReview();
    Frames(5);
    EXPECT_EQ(LinesWith("Review Flow Error"), std::vector<std::string>{c.line});
    EXPECT_EQ(ReviewService::script().launches, c.launches);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReviewFlowError,
    ::testing::Values(FlowErrorCase{ReviewErrorCode::ServiceUnavailable, ReviewErrorCode::NoError,
                                    "[MyLog] Review Flow Error: ServiceUnavailable", 0},
                      FlowErrorCase{ReviewErrorCode::NoError, ReviewErrorCode::InternalError,
                                    "[MyLog] Review Flow Error: InternalError", 1}));

// The handle is checked after both progress lines and before the service is asked, so the log has
// three lines and no request is counted. All of it happens inside RequestReview, with no frame run
// in between.
TEST_F(ReviewTest, AMissingReviewHandleIsLoggedAndEndsTheRoutine) {
    StartWithPeriod(0, true);
    InAppReview::Instance()->DropReviewManager();
    backend.NextFrameDelta(61);
    Frames(1);
    log.Clear();
    service().RequestReview();
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"[MyLog] RequestStoreReview", "[MyLog] RequestReviewFlow",
                                        "_reviewManager is NULL"}));
    EXPECT_EQ(ReviewService::script().requests, 0);
}

TEST_F(ReviewTest, RReloadsTheSceneAndRestartsTheReviewTimer) {
    StartWithPeriod(1);
    backend.frameDelta = 0.25f;
    Frames(5);
    ASSERT_TRUE(service().ready_rate());
    service().SetTesterModeActive(true);  // R is a tester-mode key
    const size_t loads = log.Count("Load!");
    drive.Key(Key::R);
    EXPECT_EQ(log.Count("Load!"), loads + 1);  // the save file is read again
    EXPECT_FALSE(service().ready_rate());
    // The timer still reads 0 after the frame of the key press; the next frame is the first to add
    // to it.
    EXPECT_EQ(service().rate_timer, 0.0f);
    Frames(1);
    EXPECT_EQ(service().rate_timer, 0.25f);
}

TEST_F(ReviewTest, TheAppServicesCheckCompletesInALaterFrame) {
    StartScene();
    using numerate::platform::AppServices;
    EXPECT_EQ(AppServices::script().checks, 1);
    // The first frame ran the start-up step; the continuation comes with a later frame.
    Frames(2);
    EXPECT_EQ(AppServices::script().instanceFetches, 1);
    EXPECT_TRUE(LinesWith("app-services").empty());
}

TEST_F(ReviewTest, AnUnavailableAppServicesCheckIsAnErrorLineAndTheAppGoesOn) {
    using numerate::platform::AppServices;
    // Set before the scene starts, since the check is made during start-up.
    AppServices::script().status = numerate::platform::DependencyStatus::UnavailableUpdateRequired;
    StartScene();
    Frames(2);
    EXPECT_EQ(AppServices::script().instanceFetches, 0);
    ASSERT_EQ(LinesWith("app-services").size(), 1u);
    // Stays false when no line has this exact text, so one flag checks both the wording and the
    // level.
    bool error = false;
    for (const auto& l : log.lines())
        if (l.text == "Could not resolve all app-services dependencies: UnavailableUpdateRequired")
            error = l.level == numerate::platform::LogLevel::Error;
    EXPECT_TRUE(error);
}

}  // namespace
