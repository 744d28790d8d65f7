// numerate_web_frame_check: compares a frame of the browser page with the draw list of the
// same view played headless, as the desktop end-to-end test compares its window.
//
//   numerate_web_frame_check FRAME.rgba WIDTH HEIGHT [LANG]
//
// FRAME.rgba holds WIDTH x HEIGHT RGBA pixels, top row first: the page's canvas, whole,
// at the 9:16 shape. The headless run starts from a fresh data folder in language LANG (a
// locale name, "en_US" by default) and runs until the main menu has settled. Exit 0 when the
// frame agrees (and is more than the background), 1 with the differences printed, 2 for bad
// arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/view.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/browser_page.h"
#include "scene/theme.h"
#include "tests/e2e/frame_check.h"
#include "tests/e2e/players.h"
#include "ui/menu_controller.h"

using namespace numerate;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: numerate_web_frame_check FRAME.rgba WIDTH HEIGHT [LANG]\n");
        return 2;
    }
    testing::Frame frame;
    frame.width = std::atoi(argv[2]);
    frame.height = std::atoi(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    frame.rgba.assign(std::istreambuf_iterator<char>(in), {});
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4) {
        std::fprintf(stderr, "numerate_web_frame_check: %s does not hold %s x %s RGBA pixels\n",
                     argv[1], argv[2], argv[3]);
        return 2;
    }
    setenv("LANG", argc > 4 ? argv[4] : "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The desktop backend only lends its font metrics, so the headless run places every glyph
    // as the page does (the page's fonts are these, cut down to the characters it shows).
    platform::sdl::SdlOptions options;
    options.hidden = true;
    options.pace = false;
    std::string error;
    auto fonts = platform::sdl::SdlBackend::Create(options, &error);
    if (!fonts) {
        std::fprintf(stderr, "numerate_web_frame_check: %s\n", error.c_str());
        return 2;
    }
    testing::DrawShot shot;
    {
        testing::HeadlessPlayer player(fonts->fontMetrics(), 1);
        scene::AdaptForBrowserPage(*player.engine().scene());  // the scene as the page has it
        auto* menus = ui::MenuController::Instance();
        player.Frames(1);
        for (int i = 0; i < 300 && (menus->currentView != core::View::MenuMain || menus->inTransit);
             ++i)
            player.Frames(1);
        player.Frames(30);
        shot = testing::Snapshot(player.engine().lastDrawList());
    }
    // Two things move on the page's own clock, which no headless run follows to the frame:
    // the title waves (its glyphs anywhere within the wave's reach, 24 units up or down, of
    // where the headless run has them), and the faint expression behind the buttons types a
    // random problem at a growing scale (anywhere in its box).
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (testing::ItemShot& it : shot) {
        if (endsWith(it.path, "MenuMain/Title") && it.ink.w > 0) {
            it.ink.y -= 30;
            it.ink.h += 60;
        } else if (endsWith(it.path, "MenuMain/Ghost/Expression")) {
            it.ink = {it.rect.x - 100, it.rect.y - 100, it.rect.w + 200, it.rect.h + 200};
            it.inkAlpha = std::max(it.inkAlpha, 0.1f);
        }
    }

    int failures = 0;
    const int unlike = testing::PixelsUnlike(frame, {0, 0, 1080, 1920}, scene::theme::kBackground);
    if (unlike < frame.width * frame.height / 20) {
        std::printf("the frame is the background alone (%d pixels differ from it)\n", unlike);
        ++failures;
    }
    std::vector<std::string> texts;
    const std::string differences = testing::CompareFrame(shot, frame, &texts);
    if (!differences.empty()) {
        std::printf("%s\n", differences.c_str());
        ++failures;
    }
    std::printf("compared with %zu drawn items; %zu texts checked for ink\n", shot.size(),
                texts.size());
    return failures ? 1 : 0;
}
