// The erase questions: a dimmed overlay, a card with the question and what it deletes,
// "Cancel" and "Erase", opened by the panel's "Erase" button. The dialog closes whenever its
// panel goes away (a view change from elsewhere can leave it open). The statistics view has
// one for the statistics, the fluency view one for the practice history.
#include "core/wired.h"
#include "engine/component.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "ui/game_controller.h"

namespace numerate::scene {

GameObject& MakeEraseQuestion(SceneRefs& refs, GameObject& panel, const EraseQuestion& q) {
    Scene& s = *refs.scene;
    GameObject& dialog = s.CreateObject(q.name, refs.overlays);
    dialog.rect().Stretch();
    GameObject* self = &dialog;
    std::function<void()> erase = q.erase;
    MakeDialog(s, dialog,
               {.cardSize = {840, 640},
                .title = {.name = "Title",
                          .text = q.title,
                          .key = q.titleKey,
                          .box = {.anchor = kTop, .position = {0, -110}, .size = {760, 120}},
                          .fontSize = theme::kTitleSize * 0.7f,
                          .fitMin = 36},
                .text = LabelDef{.name = "Text",
                                 .text = q.text,
                                 .key = q.textKey,
                                 .box = {.anchor = kTop, .position = {0, -280}, .size = {760, 200}},
                                 .fontSize = theme::kBodySize * 0.85f,
                                 .color = theme::kTextSecondary},
                .buttons = {{.name = "Cancel",
                             .caption = "Cancel",
                             .key = "erase_cancel",
                             .face = theme::kSwitchOff,
                             .fitMin = 30,
                             // The back key answers the question with "Cancel".
                             .shortcut = platform::Key::Escape,
                             .onClick = [self] { self->SetActive(false); }},
                            {.name = "Confirm",
                             .caption = "Erase",
                             .key = "erase_confirm",
                             .face = theme::kBadFace,
                             .fitMin = 30,
                             .onClick =
                                 [self, erase] {
                                     self->SetActive(false);
                                     if (NUMERATE_WIRED(erase)) erase();
                                 }}},
                .buttonsBottom = 50});
    dialog.SetActive(false);

    CloseWithPanel(panel, dialog);
    if (GameObject* button = panel.FindChild("Erase"))
        if (auto* b = button->GetComponent<platform::Button>())
            b->onClick.AddListener([self] { self->SetActive(true); });
    return dialog;
}

void WireStatistics(SceneRefs& refs) {
    GameObject* panel = refs.panel(core::View::Statistics);
    drill::GameController* gc = refs.gameController;
    if (!NUMERATE_WIRED(panel && gc && refs.overlays)) return;
    MakeEraseQuestion(refs, *panel,
                      {.name = "EraseDialog",
                       .title = "Erase all statistics?",
                       .titleKey = "erase_title",
                       .text = "Scores, levels and times of every game will be deleted. This "
                               "cannot be undone.",
                       .textKey = "erase_text",
                       .erase = [gc] { gc->EraseStatistics(); }});
}

}  // namespace numerate::scene
