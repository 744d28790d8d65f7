// Service in the real scene: frame rate, the review timer and request, the reload key.
#include "platform/input.h"
#include "platform/number_format.h"
#include "platform/time.h"
#include "services/service.h"
#include "tests/support/scene_fixture.h"

using numerate::platform::Key;
using numerate::services::Service;
using numerate::testing::SceneFixture;

class ServiceTest : public SceneFixture {};

TEST_F(ServiceTest, SetsTheTargetFrameRateWhenCreated) {
    numerate::platform::Time::SetTargetFrameRate(-1);
    StartScene();
    EXPECT_EQ(numerate::platform::Time::targetFrameRate(), 60);
}

TEST_F(ServiceTest, ARequestWhileNotReadyOnlyLogs) {
    StartScene();
    Service& s = *Service::Instance();
    s.rate_trigger_period = 100;
    s.ResetRateTimer();
    backend.NextFrameDelta(0.25f);
    Frames(1);
    backend.NextFrameDelta(12.25f);  // clamped to a third of a second by the clock
    Frames(1);
    log.Clear();
    const float before = s.rate_timer;
    s.RequestReview();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Rate is not ready, rate_timer is " + numerate::platform::FormatGeneral(before) +
                               " but should be greater than 100"}));
    EXPECT_EQ(s.rate_timer, before);
    EXPECT_FALSE(s.ready_rate());
}
