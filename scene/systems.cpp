// The always-active systems object: the components that must start at launch. Their order
// is the order of the creation steps and of the start-up steps:
//   creation: the save store loads the save file; Service sets the frame rate; the rate
//   dialog and the tester overlay (on their own objects, built later) hide themselves; the
//   screenshot tool makes its folder; the effects component publishes its instance.
//   start-up: Language selects the language; the menu controller opens the main menu; the
//   drill controller publishes its instance; the sound switch is applied; Service turns
//   tester mode on; the review handle and the app-services check start.
#include "history/history_recorder.h"
#include "persist/data_controller.h"
#include "platform/app_paths.h"
#include "scene/drill_scene.h"
#include "scene/language_setup.h"
#include "scene/services_parts.h"
#include "scene/views.h"
#include "scene/widgets.h"
#include "services/app_services_controller.h"
#include "services/in_app_review.h"
#include "services/service.h"
#include "services/sound_bank.h"
#include "services/sound_controller.h"
#include "services/take_screenshot.h"
#include "ui/effects.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::scene {

void BuildSystems(SceneRefs& refs) {
    platform::GameObject& systems = *refs.systems;
    // 1. DataController (persist)
    systems.AddComponent<persist::DataController>();
    // 2. Language (i18n)
    refs.language = &BuildLanguage(systems);
    // 3. MenuController (ui)
    refs.menuController = &systems.AddComponent<ui::MenuController>();
    // 4. GameController (drill), with the tick's AudioSource on its own object
    BuildDrillSystem(refs);
    // 5. SoundController (services)
    {
        platform::GameObject& audio = MakeObject(*refs.scene, &systems, "Sound");
        audio.AddComponent<platform::AudioSource>();
        auto& sound = audio.AddComponent<services::SoundController>();
        const services::SoundBank& bank = services::SoundBank::Get();
        sound.button = bank.button;
        sound.correct = bank.correct;
        sound.wrong = bank.wrong;
        sound.levelUp = bank.levelUp;
        sound.bestScore = bank.bestScore;
        sound.gameover = bank.gameover;
        refs.sound = &sound;
    }
    // 6. Service (services)
    {
        auto& service = systems.AddComponent<services::Service>();
        // A prompt after five minutes of play in one run: long enough not to greet a new
        // player with it, short enough for one evening's session on a desktop.
        service.rate_trigger_period = kRateTriggerPeriod;
        service.rate_timer = 0;
        // No desktop store shows an in-app review sheet, so the app's own dialog asks.
        service.iap_review_enabled = false;
        refs.service = &service;
    }
    // 7. TakeScreenshot (services): Screenshots/ in the data directory, never wherever the
    // game was started; the scene's name in the file name.
    systems.AddComponent<services::TakeScreenshot>(platform::PersistentDataPath() + "/Screenshots");
    // 8. Effects (ui)
    systems.AddComponent<ui::Effects>();
    // 9. InAppReview, AppServicesController (services)
    systems.AddComponent<services::InAppReview>();
    systems.AddComponent<services::AppServicesController>();
    // 10. HistoryRecorder (history): hears the drill controller's start, answers and end.
    {
        auto& recorder = systems.AddComponent<history::HistoryRecorder>();
        drill::GameController& game = *refs.gameController;
        game.onDrillStarted.AddListener(
            [&recorder](const core::DrillStarted& e) { recorder.DrillStarted(e); });
        game.onAnswerChecked.AddListener(
            [&recorder](const core::AnswerChecked& e) { recorder.AnswerChecked(e); });
        game.onDrillEnded.AddListener(
            [&recorder](const core::DrillEnded& e) { recorder.DrillEnded(e); });
        // ... and chooses the practice drill's facts.
        game.practiceSource = &recorder;
        refs.history = &recorder;
    }
}

}  // namespace numerate::scene
