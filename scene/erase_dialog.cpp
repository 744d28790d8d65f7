// The confirmation over the statistics view before the statistics are erased: a dimmed
// overlay, a card with the question and what it deletes, "Cancel" and "Erase". The dialog
// closes whenever the statistics view goes away (a view change from elsewhere can leave it open).
#include "drill/game_controller.h"
#include "platform/component.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

namespace {

// On the statistics panel: hides the dialog when the panel is hidden.
class CloseWithPanel : public platform::Component {
public:
    GameObject* dialog = nullptr;

protected:
    void OnDisable() override {
        if (dialog) dialog->SetActive(false);
    }
};

}  // namespace

void WireStatistics(SceneRefs& refs) {
    Scene& s = *refs.scene;
    GameObject* panel = refs.panel(core::View::Statisctics);
    drill::GameController* gc = refs.gameController;
    if (!panel || !gc || !refs.overlays) return;

    GameObject& dialog = s.CreateObject("EraseDialog", refs.overlays);
    dialog.rect().Stretch();
    GameObject* self = &dialog;
    MakeDialog(
        s, dialog,
        {.cardSize = {840, 640},
         .title = {.name = "Title",
                   .text = "Erase all statistics?",
                   .key = "erase_title",
                   .box = {.anchor = kTop, .position = {0, -110}, .size = {760, 120}},
                   .fontSize = theme::kTitleSize * 0.7f,
                   .fitMin = 36},
         .text = LabelDef{.name = "Text",
                          .text = "Scores, levels and times of every game will be deleted. This "
                                  "cannot be undone.",
                          .key = "erase_text",
                          .box = {.anchor = kTop, .position = {0, -280}, .size = {760, 200}},
                          .fontSize = theme::kBodySize * 0.85f,
                          .color = theme::kTextSecondary},
         .buttons = {{.name = "Cancel",
                      .caption = "Cancel",
                      .key = "erase_cancel",
                      .face = theme::kSwitchOff,
                      .fitMin = 30,
                      .shortcut =
                          platform::Key::Escape,  // the back key answers the question with "Cancel"
                      .onClick = [self] { self->SetActive(false); }},
                     {.name = "Confirm",
                      .caption = "Erase",
                      .key = "erase_confirm",
                      .face = theme::kBad,
                      .fitMin = 30,
                      .onClick =
                          [self, gc] {
                              self->SetActive(false);
                              gc->EraseStatistics();
                          }}},
         .buttonsBottom = 50});
    dialog.SetActive(false);

    panel->AddComponent<CloseWithPanel>().dialog = &dialog;
    if (GameObject* erase = panel->FindChild("Erase"))
        if (auto* button = erase->GetComponent<platform::Button>())
            button->onClick.AddListener([self] { self->SetActive(true); });
}

}  // namespace numerate::scene
