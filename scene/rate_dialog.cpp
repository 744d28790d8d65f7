// The rate dialog over everything: a dimmed overlay, a card with a title, a line of text
// and three answers (rate now, later, never).
#include <optional>
#include <string>

#include "engine/canvas_group.h"
#include "scene/services_parts.h"
#include "scene/widgets.h"
#include "services/rate_app_controller.h"

namespace numerate::scene {

void BuildRateDialog(SceneRefs& refs) {
    Scene& s = *refs.scene;
    // The controller stays active; its child is the dialog it shows and hides.
    GameObject& holder = s.CreateObject("RateApp", refs.overlays);
    holder.rect().Stretch();
    auto& controller = holder.AddComponent<services::RateAppController>();
    GameObject& ui = MakePanel(s, &holder, "RateAppUI");
    controller.RateAppUI = &ui;

    auto answer = [&controller](const char* name, const char* caption, const char* key,
                                const char* code, platform::Color face) {
        const std::string sent = code;
        // The back key answers the dialog with "later".
        std::optional<platform::Key> shortcut;
        if (sent == "later") shortcut = platform::Key::Escape;
        return ButtonDef{.name = name,
                         .caption = caption,
                         .key = key,
                         .face = face,
                         .shortcut = shortcut,
                         .onClick = [&controller, sent] { controller.RateDialogButton(sent); }};
    };
    MakeDialog(
        s, ui,
        {.cardSize = {900, 1080},
         .title = {.name = "Title",
                   .text = "Enjoying Numerate?",
                   .key = "rate_title",
                   .box = {.anchor = kTop, .position = {0, -150}, .size = {800, 190}},
                   .fontSize = theme::kTitleSize * 0.7f},
         .text =
             LabelDef{
                 .name = "Text",
                 .text = "If the app helps you practise, please rate it. It only takes a moment.",
                 .key = "rate_text",
                 .box = {.anchor = kTop, .position = {0, -375}, .size = {780, 240}},
                 .color = theme::kTextSecondary},
         .buttons = {answer("RateNow", "Rate now", "rate_now", "yes", theme::kAccent),
                     answer("Later", "Later", "rate_later", "later", theme::kSurfacePressed),
                     answer("Never", "No, thanks", "rate_never", "no", theme::kSurfacePressed)},
         .stacked = true});
}

}  // namespace numerate::scene
