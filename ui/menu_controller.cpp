// View navigation: transitions between panels, the back step and its history.
#include "ui/menu_controller.h"

#include "core/running_drill.h"
#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/tweens.h"
#include "platform/enum_names.h"
#include "platform/log.h"
#include "platform/motion.h"
#include "platform/url_opener.h"
#include "services/service.h"

namespace numerate::ui {

using core::View;
using platform::Tweens;

void MenuController::OnStart() {
    PrepareMenus();
    if (startView != View::MenuMain && ItemOf(startView)) {
        ViewHistory.push_back(View::MenuMain);
        OpenView(startView, false);
        return;
    }
    OpenView(View::MenuMain, false);
}

void MenuController::PrepareMenus() {
    const float s = menu_scale_out_value;
    // A view that closes shrinks to this scale, past it for a moment (its ease overshoots),
    // where the glyphs of its size at rest are too large to be drawn from: their glyphs at
    // this scale are made ahead too, after those at rest.
    if (platform::Engine* engine = platform::Engine::Current();
        engine && !platform::Motion::Reduced())
        engine->SetGlyphsAheadScales({1.0f, s});
    for (MenuItem& item : Menus) {
        if (!item.rect) continue;
        item.canvasGroup = item.rect->GetComponent<platform::CanvasGroup>();
        if (item.canvasGroup) item.canvasGroup->alpha = 0;
        item.rect->localScale = {s, s, s};
        item.rect->gameObject().SetActive(false);
    }
    if (ButtonBack) ButtonBack->anchoredPosition = {-160, 0};
    if (QuitDialog) QuitDialog->SetActive(false);
}

MenuItem* MenuController::ItemOf(View view) {
    for (MenuItem& item : Menus)
        if (item.view == view && item.rect && item.canvasGroup) return &item;
    return nullptr;
}

namespace {
// The views that use the footer's room themselves.
bool FooterHidden(View view) {
    return view == View::Statistics || view == View::Game || view == View::Progress ||
           view == View::OverTime;
}
}  // namespace

void MenuController::OpenView(View view, bool fromBack) {
    if (inTransit) return;
    for (const MenuItem& item : Menus)
        if (item.active && item.view == view) return;
    // Without a panel for the view no fade would ever end the transition, and the menus
    // would stay locked; the request is refused instead.
    if (!ItemOf(view)) {
        platform::Log::Warning("MenuController: no panel for view " + platform::EnumName(view));
        return;
    }

    for (MenuItem& item : Menus) {
        if (!item.rect || !item.canvasGroup) continue;
        if (item.active) AnimateMenu(item, false);
        if (item.view == view) {
            AnimateMenu(item, true);
            currentView = item.view;
        }
    }
    const float backX = view == View::MenuMain ? -160.0f : 0.0f;
    const float footerY = FooterHidden(view) ? -400.0f : 0.0f;
    if (platform::Motion::Reduced()) {
        // No slides: the back button and the footer are where they go at once.
        if (ButtonBack) {
            Tweens::Kill(ButtonBack, false);
            ButtonBack->anchoredPosition.x = backX;
        }
        if (FooterButtons) {
            Tweens::Kill(FooterButtons, false);
            FooterButtons->anchoredPosition.y = footerY;
        }
    } else {
        if (ButtonBack)
            Tweens::MoveAnchoredX(*ButtonBack, backX, menu_fade_time)
                .SetEase(platform::Ease::OutBack);
        if (FooterButtons)
            Tweens::MoveAnchoredY(*FooterButtons, footerY, menu_fade_time)
                .SetEase(platform::Ease::OutBack);
    }
    if (!fromBack) ViewHistory.push_back(view);
    inTransit = true;
}

void MenuController::OpenView(const std::string& view_string) {
    View view;
    if (!platform::TryParseEnum(view_string, view)) {
        platform::Log::Error("Parse: Can't convert " + view_string +
                             " to enum, please check the spell.");
        return;
    }
    OpenView(view, false);
}

void MenuController::AnimateMenu(MenuItem& item, bool toActive) {
    item.rect->gameObject().SetActive(true);
    item.canvasGroup->interactable = false;
    MenuItem* target = &item;
    Tweens::Fade(*item.canvasGroup, toActive ? 1.0f : 0.0f, menu_fade_time)
        .OnComplete([this, target, toActive] {
            target->canvasGroup->interactable = toActive;
            target->rect->gameObject().SetActive(toActive);
            target->active = toActive;
            inTransit = false;
        });
    if (platform::Motion::Reduced()) {
        item.rect->localScale = {1, 1, 1};  // a plain fade
        return;
    }
    Tweens::Scale(*item.rect, toActive ? 1.0f : menu_scale_out_value, menu_fade_time)
        .SetEase(platform::Ease::OutBack);
}

void MenuController::BackButton() {
    bool firstPass = true;
    for (;;) {
        if (inTransit) return;
        const bool inGame = currentView == View::Game;
        if (inGame && firstPass && QuitDialog && !QuitDialog->activeSelf()) {
            QuitDialog->SetActive(true);
            return;
        }
        if (QuitDialog) QuitDialog->SetActive(false);
        core::RunningDrill* game = core::RunningDrill::Current();
        if (inGame && game) {
            // Leaving a learn drill ends it into its results.
            if (!game->IsTimedGame()) {
                game->GameOver();
                return;
            }
            // A timed game left running behind the menu would run out on its own and then
            // count an abandoned game and open the statistics over the menu: stop it first.
            if (game->IsPlaying()) game->QuitGame();
        }
        // A history too short to step back in (only the main menu has none to walk): the way
        // home is the main menu, so that Back never leaves the player stuck in a view.
        if (ViewHistory.size() < 2) {
            if (currentView == View::MenuMain) return;
            ViewHistory = {View::MenuMain};
            OpenView(View::MenuMain, true);
            return;
        }
        if (services::Service* service = services::Service::Instance()) service->RequestReview();
        const View target = ViewHistory[ViewHistory.size() - 2];
        ViewHistory.pop_back();
        firstPass = false;
        // A back step never returns into a drill.
        if (target == View::Game) continue;
        OpenView(target, true);
        return;
    }
}

void MenuController::RestartButton() {
    // The view of the restart button, then the game view it was reached from, if it was: a
    // statistics view opened from the main menu has no game before it to forget.
    if (!ViewHistory.empty() && ViewHistory.back() != View::Game) ViewHistory.pop_back();
    if (!ViewHistory.empty() && ViewHistory.back() == View::Game) ViewHistory.pop_back();
}

void MenuController::LanguagesButton() {
    if (currentView == View::Languages)
        BackButton();
    else
        OpenView(View::Languages, false);
}

void MenuController::GoToUrl(const std::string& url) {
    platform::OpenUrl(url);
}

}  // namespace numerate::ui
