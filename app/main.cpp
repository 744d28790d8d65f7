// The numerate program: the game in a desktop window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_icon.h"
#include "engine/engine.h"
#include "platform/app_paths.h"
#include "platform/command_line.h"
#include "platform/instance_lock.h"
#include "platform/log.h"
#include "platform/players.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/url_opener.h"
#include "platform/version.h"
#include "scene/main_scene.h"
#include "services/sound_bank.h"
#ifdef _WIN32
#include "platform/win/console.h"
#endif

using namespace numerate;

namespace {
// To stdout, or with `toStderr` to stderr; on Windows, to the console the program was started
// from when those lead nowhere.
void Say(const std::string& text, bool toStderr = false) {
#ifdef _WIN32
    platform::win::WriteOut(text, toStderr);
#else
    std::fputs(text.c_str(), toStderr ? stderr : stdout);
#endif
}

void PrintHelp() {
    Say("Usage: numerate [--help] [--version] [--screenshot FILE]\n"
        "\n"
        "Numerate, a mental-arithmetic trainer: timed games and learn drills of the four\n"
        "operations, a multiplication table, statistics and school marks.\n"
        "\n"
        "Keys: digits type an answer, 1-4 pick an answer button, Backspace deletes a digit,\n"
        "Enter starts the drill of the menu shown, Escape goes back (or closes an open\n"
        "dialog), P pauses a drill, Tab and the arrows move the focus ring, Enter and\n"
        "Space press its control, 1-9 choose the multiplication table, PageUp and\n"
        "PageDown (and the arrows with no focus ring) scroll the results, F11 toggles\n"
        "full screen.\n"
        "In tester mode only: R reloads the scene, L saves a screenshot into\n"
        "Screenshots/ in the data directory.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "  --screenshot FILE, --screenshot=FILE\n"
        "                 draw the first frame, write it to FILE as a PNG and exit\n"
        "                 (checks an installation: fonts, string tables, the window)\n");
}
}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // A program of the GUI subsystem: --help and --version print to the console it was started
    // from. Its arguments are read wide, as UTF-8 (a file name in any script).
    platform::win::AttachParentConsole();
    std::vector<std::string> arguments = platform::win::Utf8Arguments();
    std::vector<char*> pointers;
    for (std::string& a : arguments) pointers.push_back(a.data());
    if (!pointers.empty()) {
        argc = static_cast<int>(pointers.size());
        argv = pointers.data();
    }
#endif
    std::string screenshot;
    const std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            Say("numerate " + std::string(platform::ProjectVersion()) + "\n");
            return 0;
        }
        if (arg == "--screenshot") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                Say("numerate: --screenshot needs a file name (try --help)\n", true);
                return 2;
            }
            screenshot = args[++i];
            continue;
        }
        Say("numerate: unknown option '" + arg + "' (try --help)\n", true);
        return 2;
    }

    // The sound effects are made while the window opens (the scene takes them when it is built).
    services::SoundBank::PrepareAhead();

    std::string error;
    // One game at a time on a data directory: two would each save over the other's games.
    const std::string dataDirectory = platform::PersistentDataPath();
    platform::InstanceLock lock = platform::InstanceLock::Acquire(dataDirectory, &error);
    if (lock.outcome() == platform::InstanceLock::Outcome::HeldElsewhere) {
        // A start from the menu while the game runs: its window comes to the front instead.
        if (platform::InstanceLock::AskHolderToRaise(dataDirectory)) {
            Say("numerate: Numerate is already running (data directory " + dataDirectory +
                    "); its window was raised\n",
                true);
            return 0;
        }
        Say("numerate: Numerate is already running (data directory " + dataDirectory + ")\n", true);
        return 1;
    }
    if (lock.outcome() == platform::InstanceLock::Outcome::Unavailable) {
        platform::Log::Warning("Running without the single-instance lock: " + error);
    }
    error.clear();
    // Each player's save, preferences and history in a folder of their own; only the holder
    // of the lock moves files.
    const std::string playerFolder = platform::Players::StartFolder(
        dataDirectory, lock.outcome() == platform::InstanceLock::Outcome::Held, &error);
    if (playerFolder.empty())
        platform::Log::Warning("Players: " + error + "; playing on the data directory's files");
    platform::SetPlayerDataPath(playerFolder);
    error.clear();
    platform::sdl::SdlOptions options;
    options.iconSvg = app::kWindowIconSvg;
    auto backend = platform::sdl::SdlBackend::Create(options, &error);
    if (!backend) {
        Say("numerate: cannot open a window (" + error +
                "); it needs a graphical desktop session.\n",
            true);
        return 1;
    }
    if (lock.outcome() == platform::InstanceLock::Outcome::Held && screenshot.empty()) {
        std::string listenError;
        if (!lock.ListenForRaise([] { platform::sdl::SdlBackend::RequestRaise(); }, &listenError))
            platform::Log::Info("A second start cannot raise this window: " + listenError);
    }
    platform::Engine engine(*backend);
    engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
    engine.LoadScene(0);
    if (!screenshot.empty()) {
        engine.Step();
        if (!backend->CapturePng(screenshot, &error)) {
            Say("numerate: cannot write " + screenshot + " (" + error + ")\n", true);
            return 1;
        }
        return 0;
    }
    engine.Run();
    lock.StopListening();
    return 0;
}
