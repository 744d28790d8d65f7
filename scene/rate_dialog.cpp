// The rate dialog over everything: a dimmed overlay, a card with a title, a line of text
// and three answers (rate now, later, never).
#include "platform/canvas_group.h"
#include "platform/key_binding.h"
#include "services/rate_app_controller.h"
#include "scene/services_parts.h"
#include "scene/widgets.h"

namespace numerate::scene {

void BuildRateDialog(SceneRefs& refs) {
    Scene& s = *refs.scene;
    // The controller stays active; its child is the dialog it shows and hides.
    GameObject& holder = s.CreateObject("RateApp", refs.overlays);
    holder.rect().Stretch();
    auto& controller = holder.AddComponent<services::RateAppController>();
    GameObject& ui = MakePanel(s, &holder, "RateAppUI");
    controller.RateAppUI = &ui;

    GameObject& dim = MakeObject(s, &ui, "Dim");
    dim.rect().Stretch();
    dim.AddComponent<platform::Image>().color = theme::kDim;  // takes the presses under the card

    const Vec2 centre{0.5f, 0.5f};
    platform::Image& card = MakeImage(s, &ui, "Card", centre, {0, 0}, {900, 1080}, theme::kSurface, theme::kCornerRadius);
    GameObject& c = card.gameObject();
    Localize(MakeLabel(s, &c, "Title", "Enjoying Numerate?", {0.5f, 1}, {0, -150}, {800, 190},
                       theme::kTitleSize * 0.7f),
             "rate_title");
    Localize(MakeLabel(s, &c, "Text", "If the app helps you practise, please rate it. It only takes a moment.",
                       {0.5f, 1}, {0, -375}, {780, 240}, theme::kBodySize, theme::kTextSecondary),
             "rate_text");

    struct Answer {
        const char* name;
        const char* caption;
        const char* key;
        const char* code;
        platform::Color face;
        float y;
    };
    const Answer answers[] = {
        {"RateNow", "Rate now", "rate_now", "yes", theme::kAccent, 490},
        {"Later", "Later", "rate_later", "later", theme::kSurfacePressed, 310},
        {"Never", "No, thanks", "rate_never", "no", theme::kSurfacePressed, 130},
    };
    for (const Answer& a : answers) {
        platform::Button& b = MakeButton(s, &c, a.name, a.caption, {0.5f, 0}, {0, a.y}, {780, theme::kTouchHeight}, a.face);
        Localize(*CaptionOf(b), a.key);
        const std::string code = a.code;
        b.onClick.AddListener([&controller, code] { controller.RateDialogButton(code); });
        // The back key answers the dialog with "later".
        if (code == "later") b.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Escape;
    }
}

}  // namespace numerate::scene
