// The numerate program. Until the desktop window is built it runs the scene on the headless
// backend for a few seconds and tells what it did.
#include <cstdio>
#include <string_view>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "scene/main_scene.h"

using namespace numerate;

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("usage: numerate\nA mental-arithmetic trainer.");
            return 0;
        }
    }
    platform::HeadlessBackend backend;
    platform::Engine engine(backend);
    engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
    engine.LoadScene(0);
    const int frames = 180;
    for (int i = 0; i < frames; ++i) engine.Step();
    std::printf("numerate: ran the scene \"%s\" headless for %d frames (%.1f s of game time): %zu objects, "
                "%zu components, %zu draw items in the last frame\n",
                engine.scene()->name().c_str(), frames, platform::Time::timeAsDouble(),
                engine.scene()->objects().size(), engine.scene()->components().size(),
                engine.lastDrawList().items.size());
    return 0;
}
