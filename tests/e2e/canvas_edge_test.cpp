// Windows of other shapes than the canvas: the real scene in a landscape window (pillarbox
// bands left and right), a tall phone-shaped one (letterbox bands above and below) and a 4K
// one. The views park controls beyond the canvas (the back button on the main menu, the
// footer on the game view); in the bands nothing of them is drawn and a press there reaches
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/view.h"
#include "engine/game_object.h"
#include "engine/key_binding.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "tests/e2e/players.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::testing::SdlPlayer;

namespace {

constexpr uint8_t kBand[3] = {0x0E, 0x12, 0x20};

numerate::ui::MenuController& Menus() {
    return *numerate::ui::MenuController::Instance();
}

void WaitForView(SdlPlayer& p, View view) {
    for (int i = 0; i < 300 && (Menus().currentView != view || Menus().inTransit); ++i) p.Frames(1);
}

struct Shape {
    int width, height;
};

class CanvasEdge : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = numerate::platform::sdl::SdlBackend::Create(
            {GetParam().width, GetParam().height, true}, &error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override { backend.reset(); }

    // The first pixel outside the canvas that is not the band colour, as "x,y"; empty when
    // every band pixel is plain.
    std::string InkInBands() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadFrame(rgba, w, h));
        const SDL_FPoint tl = backend->CanvasToWindow({0, 1920});
        const SDL_FPoint br = backend->CanvasToWindow({1080, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One pixel of slack at the canvas edge, where its edge may fall between pixels.
                const bool inside = x >= tl.x - 1 && x < br.x + 1 && y >= tl.y - 1 && y < br.y + 1;
                if (inside) continue;
                const uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                if (px[0] != kBand[0] || px[1] != kBand[1] || px[2] != kBand[2])
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }

    std::unique_ptr<numerate::platform::sdl::SdlBackend> backend;
};

TEST_P(CanvasEdge, TheBandsShowNothingAndTakeNoPress) {
    SdlPlayer p(*backend, 7);
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    EXPECT_EQ(InkInBands(), "") << "main menu";
    // The back button sits beyond the canvas's left edge on the main menu.
    p.Click("Canvas/Chrome/TopBar/BackSlot/Back");
    p.Frames(30);
    EXPECT_EQ(Menus().currentView, View::MenuMain);

    p.Click("Canvas/Views/MenuMain/TimedGame");
    WaitForView(p, View::MenuGame);
    p.Key(numerate::platform::Key::Enter);
    WaitForView(p, View::Game);
    ASSERT_TRUE(numerate::drill::GameController::instance->isPlaying);
    EXPECT_EQ(InkInBands(), "") << "timed game";
    // The footer is parked below the canvas during a game: its buttons stay out of reach.
    p.Click("Canvas/Chrome/Footer/Languages");
    p.Click("Canvas/Chrome/Footer/Sound");
    p.Frames(60);
    EXPECT_EQ(Menus().currentView, View::Game) << "a press in a band opened another view";
    EXPECT_TRUE(numerate::drill::GameController::instance->isPlaying);
}

// The charts over time of two weeks: nothing of them in the bands, every shown part inside
// the canvas, and the parked footer out of reach.
TEST_P(CanvasEdge, TheChartsOverTimeStayOnTheCanvas) {
    SdlPlayer p(*backend, 7);
    p.Frames(1);
    WaitForView(p, View::MenuMain);
    auto* recorder = p.engine().scene()->FindComponent<numerate::history::HistoryRecorder>();
    ASSERT_TRUE(recorder && recorder->store());
    std::string error;
    const numerate::history::Millis now = numerate::history::NowMillis();
    for (int d = 0; d < 14; ++d) {
        numerate::core::DrillStarted started;
        started.kind =
            d % 2 ? numerate::core::DrillKind::TimedGame : numerate::core::DrillKind::LearnDrill;
        const int64_t id =
            recorder->store()->BeginSession(started, now - (14 - d) * 86'400'000LL, &error);
        ASSERT_GT(id, 0) << error;
        for (int i = 0; i < 20; ++i) {
            numerate::core::AnswerChecked a;
            a.operationId = 1 + i % 4;
            a.left = 6;
            a.right = 3;
            a.result = a.operationId == 1   ? 9
                       : a.operationId == 2 ? 3
                       : a.operationId == 3 ? 18
                                            : 2;
            a.correct = (i + d) % 4 != 0;
            a.given = a.correct ? a.result : 0;
            a.seconds = 1.0f + static_cast<float>((i + d) % 7);
            ASSERT_TRUE(recorder->store()->AddAnswer(
                id, a, now - (14 - d) * 86'400'000LL + i * 2000, &error));
        }
        numerate::core::DrillEnded ended;
        ended.kind = started.kind;
        ended.completed = true;
        ended.score = 30 + d * 9;
        ended.level = 1 + d / 3;
        ASSERT_TRUE(recorder->store()->EndSession(id, ended, now - (14 - d) * 86'400'000LL + 60'000,
                                                  &error));
    }
    p.Click("Canvas/Views/MenuMain/Progress");
    WaitForView(p, View::Progress);
    p.Click("Canvas/Views/Progress/OverTime");
    WaitForView(p, View::OverTime);
    p.Frames(30);
    EXPECT_EQ(InkInBands(), "") << "over time";
    int shown = 0;
    std::function<void(const numerate::platform::GameObject&)> visit =
        [&](const numerate::platform::GameObject& o) {
            if (!o.activeSelf()) return;
            const numerate::platform::Rect r = o.rect().CanvasRect();
            ++shown;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= 1080.5f &&
                        r.y + r.h <= 1920.5f)
                << o.name();
            for (const auto& child : o.children()) visit(*child);
        };
    visit(*p.Find("Canvas/Views/OverTime"));
    EXPECT_GT(shown, 100);
    p.Click("Canvas/Chrome/Footer/Languages");
    p.Frames(60);
    EXPECT_EQ(Menus().currentView, View::OverTime) << "the parked footer took a press";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, CanvasEdge,
                         ::testing::Values(Shape{1920, 1080}, Shape{1080, 2520}, Shape{3840, 2160}),
                         [](const ::testing::TestParamInfo<Shape>& tp) {
                             return std::to_string(tp.param.width) + "x" +
                                    std::to_string(tp.param.height);
                         });

}  // namespace
