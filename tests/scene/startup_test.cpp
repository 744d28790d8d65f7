// The whole scene starts on the headless backend and survives a reload.
#include "tests/support/scene_fixture.h"

using numerate::testing::SceneFixture;

class SceneStartup : public SceneFixture {};

TEST_F(SceneStartup, BuildsRunsAndReloads) {
    StartScene();
    Frames(60);
    EXPECT_EQ(scene().name(), "Main");
    EXPECT_FALSE(engine->lastDrawList().items.empty());
    engine->LoadScene(0);
    Frames(10);
    EXPECT_EQ(scene().name(), "Main");
}
