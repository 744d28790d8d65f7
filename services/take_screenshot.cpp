// Screenshots on the L key, in tester mode.
#include "services/take_screenshot.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "persist/data_controller.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/log.h"

namespace numerate::services {

void TakeScreenshot::MakeFolder() const {
    if (customPath.empty() || platform::DirectoryExists(customPath)) return;
    std::string error;
    // A folder that cannot be made is an error line; the capture into it then fails and
    // says so too.
    if (!platform::CreateDirectories(customPath, &error))
        platform::Log::Error("Screenshot folder " + customPath + " could not be created: " + error);
}

void TakeScreenshot::OnLateUpdate() {
    // A developer key, live in tester mode only.
    const persist::DataController* store = persist::DataController::Instance();
    if (store && store->tester && platform::Input::GetKeyDown(platform::Key::L))
        ScreenshotCapture();
}

void TakeScreenshot::ScreenshotCapture() {
    const std::string path = ScreenShotName();
    platform::Log::Info("Screenshot saved: " + path);
    // Made with the first picture, not at every start: a data directory of a player who never
    // takes one has no empty folder in it.
    MakeFolder();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    // Taken once this frame is drawn: the picture shows the frame of the key press.
    engine->CaptureAfterDraw(path, [path](bool ok, const std::string& error) {
        if (!ok) platform::Log::Error("Screenshot " + path + " could not be written: " + error);
    });
}

namespace {
// Characters, not bytes: a one-letter prefix outside ASCII is still one character.
size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string TakeScreenshot::ScreenShotName() const {
    const std::string middle =
        CharacterCount(prefix) > 1 ? prefix : platform::SceneManager::ActiveSceneName();
    return customPath + "/" + platform::EnumName(currSize) + "_" + middle + "_" +
           platform::EnumName(currLang) + ".png";
}

}  // namespace numerate::services
