// Keyboard play: keys that stand for on-screen controls. Each key clicks its control through
// the same path as a pointer, so it does nothing while that control is hidden or not
// interactable (during a transition, during a learn check's pause, while the other input
// style is shown). Digits 1 to 4 stand for both the keypad's digits and the four answer
// buttons; only the set on screen takes them. Escape is bound with the back button itself.
#include "platform/key_binding.h"
#include "platform/log.h"
#include "scene/views.h"

namespace numerate::scene {
namespace {
using platform::Key;

void Bind(platform::GameObject* root, const char* path, Key key) {
    platform::GameObject* o = root ? root->FindChild(path) : nullptr;
    if (!o) {
        platform::Log::Warning(std::string("Keyboard: no control at ") + path);
        return;
    }
    o->AddComponent<platform::KeyBinding>().key = key;
}

Key Digit(int d) { return static_cast<Key>(static_cast<int>(Key::Digit0) + d); }
}  // namespace

void BindKeys(SceneRefs& refs) {
    platform::GameObject* game = refs.panel(core::View::Game);
    for (int d = 0; d <= 9; ++d) Bind(game, ("DigInput/Key" + std::to_string(d)).c_str(), Digit(d));
    Bind(game, "DigInput/Backspace", Key::Backspace);
    for (int i = 0; i < 4; ++i) Bind(game, ("Answers/Answer" + std::to_string(i) + "/Label").c_str(), Digit(i + 1));
    Bind(refs.panel(core::View::MenuGame), "Start", Key::Enter);
    Bind(refs.panel(core::View::MenuLearn), "Start", Key::Enter);
}

}  // namespace numerate::scene
