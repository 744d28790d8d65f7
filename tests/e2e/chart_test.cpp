// numerate-history chart against the game's own drawing: the PNG the command writes for a
// history holds, inside every card of the view over time, the very pixels the game draws
// when it opens that view over the same history; and the command's answers to bad input.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/view.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/main_scene.h"
#include "tests/support/temp_dir.h"
#include "ui/menu_controller.h"

namespace numerate::testing {
namespace {

// The moment that both drawings take as now: Tool hands it to the command in NUMERATE_HISTORY_NOW
// and DrawTheView sets it as the game's clock. With two different clocks the charts could cover
// different days and no pixel comparison would hold.
constexpr history::Millis kNow = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr history::Millis kDay = 86'400'000;

// The status stays -1 when the pipe can't be opened or the command doesn't exit normally, so
// neither case can pass for one of the exit codes the tests expect.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the command through the shell with standard error folded into the output, so that a test
// can look for a message without knowing which stream it went to. The time zone and the clock are
// set for this one command alone, and args may hold several options because the shell splits them.
ToolRun Tool(const std::string& args) {
    const std::string command = "TZ=UTC0 NUMERATE_HISTORY_NOW=" + std::to_string(kNow) +
                                " " NUMERATE_HISTORY_TOOL " " + args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // Reads to the end of the output before pclose, since a command with more to say than the pipe
    // holds would otherwise wait for a reader.
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be unpacked; a command
    // ended by a signal has none and counts as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Each test gets its own fixture object, and so its own directory member and a newly written
// history. The command is given the database file by name, while the game is given the directory
// that holds it.
class ChartCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts this process, where the game runs, in the same zone as the command, so that a
        // conversion to local time gives the same day and hour in both. tzset makes the C library
        // take up the changed variable.
        setenv("TZ", "UTC0", 1);
        tzset();
        // SDL reads the driver names when it starts, so they must be set before DrawTheView
        // creates a backend. The offscreen driver needs no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Log::SetEcho(false);
        // A fatal failure in here also keeps the test body from running, so no test works on a
        // half-written history.
        WriteFixture();
    }
    // The clock and the time zone belong to the process and not to the fixture, so they are put
    // back for whatever test runs next.
    void TearDown() override {
        history::SetClock({});
        unsetenv("TZ");
        tzset();
    }

    // Five weeks of learn drills and timed games, with days off and short days.
    void WriteFixture() {
        auto store = history::HistoryStore::Open(Db(), history::OpenMode::Game).store;
        ASSERT_TRUE(store);
        std::string error;
        for (int d = 0; d < 35; ++d) {
            // Days 3, 8, 13, 18, 23, 28 and 33 are left empty, which leaves 28 days with two
            // sessions each and gaps for the charts to deal with.
            if (d % 5 == 3) continue;
            // Day 0 lies 35 days before kNow and day 34 one day before it, so nothing falls on the
            // current day. The start moves by 0, 1 or 2 hours with d % 3.
            const history::Millis at = kNow - (35 - d) * kDay + (d % 3) * 3'600'000;
            // The timed game starts ten minutes after the learn drill. The longest drill takes 20
            // answers at 3 seconds, one minute, so the two sessions never overlap.
            for (int game = 0; game < 2; ++game) {
                core::DrillStarted started;
                started.kind = game ? core::DrillKind::TimedGame : core::DrillKind::LearnDrill;
                const int64_t id = store->BeginSession(started, at + game * 600'000, &error);
                ASSERT_GT(id, 0) << error;
                // A timed game has 12 answers and a learn drill 20, or 8 on the short days 2, 9,
                // 16 and 30. Day 23 would be short as well, but it is a day off.
                const int n = game ? 12 : (d % 7 == 2 ? 8 : 20);
                for (int i = 0; i < n; ++i) {
                    core::AnswerChecked a;
                    a.operationId = 1 + i % 4;
                    a.left = 4;
                    a.right = 2;
                    // The results follow from the operands 4 and 2 for each of the four operation
                    // ids: 6, 2, 8 and 2.
                    a.result = a.operationId == 1   ? 6
                               : a.operationId == 2 ? 2
                               : a.operationId == 3 ? 8
                                                    : 2;
                    // One answer in five is wrong, and the day shifts which one. A drill of 20
                    // always has 4 wrong, but a game of 12 has 3 on day 0 (i = 0, 5, 10) and 2 on
                    // day 1 (i = 4, 9), so the accuracy moves from day to day.
                    a.correct = (i + d) % 5 != 0;
                    a.given = a.correct ? a.result : a.result + 1;
                    // Spreads the times from 1.0 to 3.9 seconds without random numbers: on day 0
                    // the second answer takes 1.7 and the sixth, 35 % 30 = 5, takes 1.5.
                    a.seconds = 1.0f + 0.1f * static_cast<float>((i * 7 + d) % 30);
                    ASSERT_TRUE(store->AddAnswer(id, a, at + game * 600'000 + i * 3000, &error))
                        << error;
                }
                core::DrillEnded ended;
                ended.kind = started.kind;
                ended.completed = true;
                // On day 5 the game scores 40 + 65 = 105 and the next line makes that level 4; a
                // learn drill scores 0 and stays at level 1.
                ended.score = game ? 40 + (d * 13) % 70 : 0;
                ended.level = 1 + ended.score / 30;
                ASSERT_TRUE(store->EndSession(id, ended, at + game * 600'000 + n * 3000, &error))
                    << error;
            }
        }
    }

    std::string Db() const { return dir.File("history.sqlite3"); }
    TempDir dir;
};

// The game itself, on the same history (its data directory), opening the view over time.
struct GameFrame {
    // Four bytes for each pixel, row after row with no padding between the rows, as gamePx in the
    // test below counts on.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::vector<SDL_Rect> cards;  // window pixels of the figures and the three charts
};

// Runs the real scene in this process and captures one frame of it. The clock and the data
// directory are set before the scene is loaded and put back before the return, because they are
// shared by the whole process. Without a backend the frame comes back empty, with width 0, and the
// caller's checks stop there.
GameFrame DrawTheView(const std::string& dataDir, int width, int height) {
    GameFrame frame;
    history::SetClock([] { return kNow; });
    platform::SetPersistentDataPath(dataDir);
    platform::Prefs::Reload();
    std::string error;
    platform::sdl::SdlOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.pace = false;
    // Makes the step counts below stand for game time whatever the speed of the machine: 600 steps
    // are 10 seconds and 33 are about half a second.
    options.fixedFrameTime = 1.0 / 60;
    auto sdl = platform::sdl::SdlBackend::Create(options, &error);
    EXPECT_TRUE(sdl) << error;
    if (sdl) {
        // The engine is built on the backend, so it lives in this inner block and is gone before
        // sdl is reset.
        platform::Engine engine(*sdl);
        engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine.SetSceneSeed(20261224);
        engine.LoadScene(0);
        for (int i = 0; i < 6; ++i) engine.Step();
        // Must agree with the --lang en given to the command, or the texts in the cards would
        // differ.
        i18n::Language::instance->SetLanguage(core::LanguageCode::English);
        ui::MenuController& menus = *ui::MenuController::Instance();
        for (core::View view : {core::View::Progress, core::View::OverTime}) {
            // Waits for the transition before and after each change of view, so that no view is
            // opened while another is still moving. The limit keeps a transition that never ends
            // from hanging the test.
            for (int i = 0; i < 600 && menus.inTransit; ++i) engine.Step();
            menus.OpenView(view, false);
            for (int i = 0; i < 600 && menus.inTransit; ++i) engine.Step();
        }
        for (int i = 0; i < 33; ++i) engine.Step();
        EXPECT_TRUE(sdl->ReadFrame(frame.rgba, frame.width, frame.height));
        for (const char* name : {"Figures", "Accuracy", "Speed", "Scores"}) {
            platform::GameObject* card = engine.scene()->Find(name);
            EXPECT_NE(card, nullptr) << name;
            if (!card) continue;
            const platform::Rect r = card->rect().CanvasRect();
            // Inside the card, clear of its anti-aliased corners and edges.
            const SDL_FPoint a = sdl->CanvasToWindow({r.x + 40, r.y + r.h - 40});
            const SDL_FPoint b = sdl->CanvasToWindow({r.x + r.w - 40, r.y + 40});
            frame.cards.push_back({static_cast<int>(a.x), static_cast<int>(a.y),
                                   static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)});
        }
    }
    sdl.reset();
    platform::SetPersistentDataPath("");
    platform::Prefs::Reload();
    history::SetClock({});
    return frame;
}

// Compares the two drawings at half the canvas size and at its full size, since lines and glyphs
// are scaled differently in each. The command has ended before the game opens the same database.
TEST_F(ChartCommand, ThePictureHoldsTheViewsOwnCharts) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::string png = dir.File("chart.png");
        const ToolRun run = Tool("--db " + Db() + " chart --out " + png + " --lang en --size " +
                                 std::to_string(w) + "x" + std::to_string(h));
        ASSERT_EQ(run.status, 0) << run.output;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Fixes the bytes in memory as red, green, blue, alpha whatever format the PNG was loaded
        // in, which is the order the captured frame is compared in.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->w, w);
        ASSERT_EQ(picture->h, h);

        const GameFrame game = DrawTheView(dir.path(), w, h);
        ASSERT_EQ(game.width, w);
        // A card that wasn't found is left out of the list, and without this check it would simply
        // not be compared.
        ASSERT_EQ(game.cards.size(), 4u);
        for (const SDL_Rect& card : game.cards) {
            ASSERT_GT(card.w, 0);
            // Ink (lines, discs, grid, text: anything well off the card's surface) must lie at the
            // same place in both, give or take a pixel: one process may set a glyph through the
            // smooth scaled path where the other copies it, never draw a line, a disc or a
            // different text elsewhere.
            auto offSurface = [](const uint8_t* p) {
                // The largest difference of one channel from the card's surface colour (34, 43,
                // 72). White, for example, is 221 away because of its red channel.
                return std::max(
                    {std::abs(p[0] - 0x22), std::abs(p[1] - 0x2B), std::abs(p[2] - 0x48)});
            };
            // Two thresholds keep soft edges from counting: a pixel must stand out by more than 90
            // to be tested at all, but a trace of more than 30 nearby is enough to match it. So
            // 120 in one picture against 50 in the other agrees.
            auto inkAt = [&](const uint8_t* p) { return offSurface(p) > 90; };
            auto traceAt = [&](const uint8_t* p) {
                return offSurface(p) > 30;
            };  // a blurred glyph's edge
            auto gamePx = [&](int x, int y) {
                return &game.rgba[(static_cast<size_t>(y) * w + x) * 4];
            };
            auto toolPx = [&](int x, int y) {
                return static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            };
            // Looks at the pixel and its eight neighbours: k = 0 is up and to the left, k = 4 the
            // pixel itself, k = 5 the one to its right. The loops below stay one pixel inside the
            // card so that the neighbours do too.
            auto inkNear = [&](auto px, int x, int y) {
                for (int k = 0; k < 9; ++k)
                    if (traceAt(px(x + k % 3 - 1, y + k / 3 - 1))) return true;
                return false;
            };
            int differing = 0, inked = 0;
            int dx0 = 1 << 30, dy0 = 1 << 30, dx1 = -1, dy1 = -1;
            for (int y = card.y + 1; y < card.y + card.h - 1; ++y)
                for (int x = card.x + 1; x < card.x + card.w - 1; ++x) {
                    const bool inGame = inkAt(gamePx(x, y)), inTool = inkAt(toolPx(x, y));
                    inked += inGame;
                    // Asked in both directions, so that ink the command left out and ink it added
                    // both count.
                    if ((inGame && !inkNear(toolPx, x, y)) || (inTool && !inkNear(gamePx, x, y))) {
                        ++differing;
                        dx0 = std::min(dx0, x), dy0 = std::min(dy0, y), dx1 = std::max(dx1, x),
                        dy1 = std::max(dy1, y);
                    }
                }
            // A stray pixel or two at a glyph's edge; a disc alone is over 30 pixels at 540 x 960.
            EXPECT_LE(differing, 30)
                << "card at " << card.x << "," << card.y << ": differences within " << dx0 << ","
                << dy0 << " to " << dx1 << "," << dy1;
            // Two empty cards would agree perfectly, so more than one pixel in 200 must be ink:
            // over 400 of them in an area of 400 x 200.
            EXPECT_GT(inked, card.w * card.h / 200) << "the card shows something";
        }
        SDL_FreeSurface(picture);
    }
}

TEST_F(ChartCommand, BadInputIsUsageAndAnUnwritableFileIsAFailure) {
    struct Case {
        std::string args;
        // Status 2 stands for a command that can't be carried out as given, a missing database
        // among them, and 1 for a picture that can't be written.
        int status;
        const char* says;
    } const cases[] = {
        {"chart", 2, "chart needs --out"},
        {"chart --out x.png --days 0", 2, "--days takes 1 to 365"},
        {"chart --out x.png --days 12x", 2, "--days takes 1 to 365"},
        {"chart --out x.png --lang xx", 2, "unknown language: xx"},
        {"chart --out x.png --size 10x10", 2, "--size takes"},
        {"chart --out x.png extra", 2, "chart takes no argument"},
        {"--db " + dir.File("none.sqlite3") + " chart --out x.png", 2, ""},
        {"chart --out " + dir.File("no/such/folder/x.png"), 1, "cannot write"},
        {"chart --out " + dir.path(), 1, "not a regular file"},
        {"chart --out " + dir.File("fifo"), 1, "not a regular file"},
    };
    // The table above holds only the path, so the pipe can be made here, before the first run.
    // Opening a named pipe for writing waits for a reader, so a command that didn't check the kind
    // of file first would hang here.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    for (const Case& c : cases) {
        // A row that begins with --db brings its own database; the others are given the fixture's,
        // so that their own mistake is the one reported.
        const std::string args =
            c.args.rfind("--db", 0) == 0 ? c.args : "--db " + Db() + " " + c.args;
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    }
}

}  // namespace
}  // namespace numerate::testing
