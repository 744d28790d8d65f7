// The confirmation over the statistics view before the statistics are erased: a dimmed
// overlay, a card with the question and what it deletes, "Cancel" and "Erase". The dialog
// closes whenever the statistics view goes away (a view change from elsewhere can leave it open).
#include "drill/game_controller.h"
#include "platform/component.h"
#include "platform/key_binding.h"
#include "scene/fit_width.h"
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
    // The dim covers the whole canvas and takes the presses meant for the view below.
    MakeImage(s, &dialog, "Dim", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, theme::kDim);
    GameObject& card =
        MakeImage(s, &dialog, "Card", {0.5f, 0.5f}, {0, 0}, {840, 640}, theme::kSurface, theme::kCornerRadius)
            .gameObject();
    platform::TextLabel& title = MakeLabel(s, &card, "Title", "Erase all statistics?", {0.5f, 1}, {0, -110},
                                           {760, 120}, theme::kTitleSize * 0.7f);
    Localize(title, "erase_title");
    FitToWidth(title, 36);
    Localize(MakeLabel(s, &card, "Text",
                       "Scores, levels and times of every game will be deleted. This cannot be undone.", {0.5f, 1},
                       {0, -280}, {760, 200}, theme::kBodySize * 0.85f, theme::kTextSecondary),
             "erase_text");

    const float w = (840 - 3 * theme::kGap) / 2;
    const float x = (w + theme::kGap) / 2;
    platform::Button& cancel = MakeButton(s, &card, "Cancel", "Cancel", {0.5f, 0}, {-x, 120},
                                          {w, theme::kTouchHeight}, theme::kSwitchOff);
    platform::Button& confirm =
        MakeButton(s, &card, "Confirm", "Erase", {0.5f, 0}, {x, 120}, {w, theme::kTouchHeight}, theme::kBad);
    Localize(*CaptionOf(cancel), "erase_cancel");
    Localize(*CaptionOf(confirm), "erase_confirm");
    FitToWidth(*CaptionOf(cancel), 30);
    FitToWidth(*CaptionOf(confirm), 30);

    GameObject* self = &dialog;
    cancel.onClick.AddListener([self] { self->SetActive(false); });
    // The back key answers the question with "Cancel".
    cancel.gameObject().AddComponent<platform::KeyBinding>().key = platform::Key::Escape;
    confirm.onClick.AddListener([self, gc] {
        self->SetActive(false);
        gc->EraseStatistics();
    });
    dialog.SetActive(false);

    panel->AddComponent<CloseWithPanel>().dialog = &dialog;
    if (GameObject* erase = panel->FindChild("Erase"))
        if (auto* button = erase->GetComponent<platform::Button>())
            button->onClick.AddListener([self] { self->SetActive(true); });
}

}  // namespace numerate::scene
