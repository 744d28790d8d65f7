// Wiring of the services into the other parts: the footer's sound switch and its icon, and
// the button click on the interface buttons.
#include "core/wired.h"
#include "engine/label.h"
#include "engine/selectable.h"
#include "scene/services_parts.h"
#include "scene/widgets.h"
#include "services/sound_controller.h"

namespace numerate::scene {
namespace {

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

void WireSoundSwitch(SceneRefs& refs) {
    GameObject* button = NUMERATE_WIRED(refs.footer) ? refs.footer->FindChild("Sound") : nullptr;
    if (!NUMERATE_WIRED(button && refs.sound)) return;
    auto* control = button->GetComponent<platform::Button>();
    if (!NUMERATE_WIRED(control)) return;
    Scene& s = *refs.scene;
    // The icon at the left of the button, the caption beside it.
    platform::TextLabel& icon =
        MakeLabel(s, button,
                  {.name = "Icon",
                   .box = {.anchor = {0, 0.5f}, .position = {90, 0}, .size = {110, 110}},
                   .fontSize = theme::kButtonSize * 1.2f});
    refs.sound->soundIcon = &icon;
    if (platform::TextLabel* caption = CaptionOf(*control)) {
        caption->rect().Stretch(150, 8, 24, 8);
        Localize(*caption, "main_sound");
    }
    services::SoundController* sound = refs.sound;
    control->onClick.AddListener([sound] { sound->switchSound(); });
}

}  // namespace

void WireServices(SceneRefs& refs) {
    WireSoundSwitch(refs);
    if (!NUMERATE_WIRED(refs.sound)) return;
    services::SoundController* sound = refs.sound;
    GameObject* gameView = refs.panel(core::View::Game);
    GameObject* unlock =
        NUMERATE_WIRED(refs.overlays) ? refs.overlays->FindChild("DebugUnlock") : nullptr;
    for (platform::Component* c : refs.scene->components()) {
        auto* button = dynamic_cast<platform::Button*>(c);
        if (!button || &button->gameObject() == unlock || Under(&button->gameObject(), gameView))
            continue;
        button->onClick.AddListener([sound] { sound->PlayButton(); });
    }
}

}  // namespace numerate::scene
