// Keys against clicks in the real scene: in every view and with every dialog open, a key
// reaches its control exactly when a click on the control's centre would. Each press runs on
// a scene of its own, built the same way, so the two outcomes are compared from one state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/key_binding.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "platform/app_paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "scene/main_scene.h"
#include "services/rate_app_controller.h"
#include "tests/support/temp_dir.h"

namespace {

using numerate::platform::Button;
using numerate::platform::GameObject;
using numerate::platform::Key;
using numerate::platform::KeyBinding;

// One fresh scene on its own data directory.
class FreshScene {
public:
    // The data path and preferences are set before the scene is loaded, so that it starts from the
    // empty directory. They belong to the whole process, as does the log's echo, so only one
    // FreshScene may live at a time.
    FreshScene()
        : engine_(std::make_unique<numerate::platform::Engine>(backend_)),
          drive(*engine_, backend_) {
        numerate::platform::Log::SetEcho(false);
        numerate::platform::SetPersistentDataPath(dir_.path());
        numerate::platform::Prefs::Reload();
        engine_->AddScene(numerate::scene::kMainSceneName, numerate::scene::BuildMainScene);
        // The same seed in every instance is what makes outcomes from separate scenes comparable.
        // It has to be set before LoadScene.
        engine_->SetSceneSeed(12345);
        engine_->LoadScene(0);
        drive.Frames(1);
        Wait();
    }
    ~FreshScene() {
        // The engine goes first, while the data path still points to this scene's directory. The
        // path and preferences are then reset before dir_, a member destroyed after this body,
        // removes the directory.
        engine_.reset();
        numerate::platform::SetPersistentDataPath("");
        numerate::platform::Prefs::Reload();
    }

    // Matches the first name against the root objects and hands the rest of the path to FindChild.
    // Without a slash, substr(0, npos) is the whole path and the root itself is returned. The
    // first root of that name decides, and an unknown root gives null.
    GameObject* Find(std::string_view path) {
        const size_t slash = path.find('/');
        for (const auto& o : engine_->scene()->objects())
            if (!o->parent() && o->name() == path.substr(0, slash))
                return slash == std::string_view::npos ? o.get()
                                                       : o->FindChild(path.substr(slash + 1));
        return nullptr;
    }
    void Click(std::string_view path) {
        GameObject* o = Find(path);
        // A failed ASSERT returns from this method only, so the calling test carries on after a
        // missing object.
        ASSERT_NE(o, nullptr) << path;
        drive.Click(*o);
    }
    // Half a second lets a view change settle. Without it the next click could fall on a view
    // still in transit, the very situation "game_menu_arriving" sets up by leaving it out.
    void Wait() { drive.Seconds(0.5f); }

    // The scene's key bindings and their controls, in scene order.
    std::vector<std::pair<KeyBinding*, Button*>> Bindings() {
        // The position in this list identifies a binding across scenes: index i in one FreshScene
        // is the same binding as index i in another, because both are built alike.
        std::vector<std::pair<KeyBinding*, Button*>> out;
        for (auto* c : engine_->scene()->components()) {
            auto* binding = dynamic_cast<KeyBinding*>(c);
            if (!binding) continue;
            // A binding without an explicit control acts on the Selectable of its own object.
            auto* control = binding->control
                                ? binding->control
                                : binding->GetComponent<numerate::platform::Selectable>();
            auto* button = dynamic_cast<Button*>(control);
            EXPECT_NE(button, nullptr) << binding->gameObject().name();
            // A control that is no Button fails the check above but still takes its place, as a
            // null button, so that the indices of the others hold.
            out.push_back({binding, button});
        }
        return out;
    }

    numerate::platform::Scene& scene() { return *engine_->scene(); }

private:
    numerate::testing::TempDir dir_;
    numerate::platform::HeadlessBackend backend_;
    std::unique_ptr<numerate::platform::Engine> engine_;

public:
    // Declared last, though public, because members are built in order of declaration and this one
    // needs both backend_ and *engine_.
    numerate::platform::HeadlessDriver drive;
};

constexpr const char* kBack = "Canvas/Chrome/TopBar/BackSlot/Back";

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The test body also looks for "arriving" and "main_menu" in it.
struct StateCase {
    const char* name;
    std::function<void(FreshScene&)> reach;  // from the settled main menu
};

// `input` is the last name in the path of the input mode's switch: "Manual" for typed answers,
// "Test" for answer buttons.
void StartLearn(FreshScene& r, const char* input) {
    r.Click("Canvas/Views/MenuMain/Learn");
    r.Wait();
    r.Click(std::string("Canvas/Views/MenuLearn/InputMode/") + input);
    r.Click("Canvas/Views/MenuLearn/Start");
    r.Wait();
}
void StartGame(FreshScene& r) {
    r.Click("Canvas/Views/MenuMain/TimedGame");
    r.Wait();
    r.Click("Canvas/Views/MenuGame/Start");
    r.Wait();
}
// Opens the dialog through its controller, without a click. The unnamed parameter is there only to
// fit StateCase::reach.
void ShowRateDialog(FreshScene&) {
    numerate::services::RateAppController::Instance()->ShowRateAppDialog();
}

// Each row must reach its state by the same steps every time, since it is replayed on a new scene
// for every click and key tried. Rows that end in a click without a Wait are judged right after
// that click's frame.
const StateCase kStates[] = {
    {"main_menu", [](FreshScene&) {}},
    {"game_menu",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/TimedGame");
         r.Wait();
     }},
    {"game_menu_arriving", [](FreshScene& r) { r.Click("Canvas/Views/MenuMain/TimedGame"); }},
    {"learn_menu",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/Learn");
         r.Wait();
     }},
    {"multitable",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/Multitable");
         r.Wait();
     }},
    {"statistics",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/Statistics");
         r.Wait();
     }},
    {"languages",
     [](FreshScene& r) {
         r.Click("Canvas/Chrome/Footer/Languages");
         r.Wait();
     }},
    {"timed_game", StartGame},
    {"timed_game_quit_dialog",
     [](FreshScene& r) {
         StartGame(r);
         r.Click(kBack);
     }},
    {"timed_game_paused",
     [](FreshScene& r) {
         StartGame(r);
         r.drive.Key(Key::P);
         r.Wait();
     }},
    {"typed_learn_paused",
     [](FreshScene& r) {
         StartLearn(r, "Manual");
         r.drive.Key(Key::P);
         r.Wait();
     }},
    {"typed_learn", [](FreshScene& r) { StartLearn(r, "Manual"); }},
    {"typed_learn_quit_dialog",
     [](FreshScene& r) {
         StartLearn(r, "Manual");
         r.Click(kBack);
     }},
    {"typed_learn_rate_dialog",
     [](FreshScene& r) {
         StartLearn(r, "Manual");
         ShowRateDialog(r);
     }},
    {"button_learn", [](FreshScene& r) { StartLearn(r, "Test"); }},
    {"button_learn_quit_dialog",
     [](FreshScene& r) {
         StartLearn(r, "Test");
         r.Click(kBack);
     }},
    {"results",
     [](FreshScene& r) {
         StartLearn(r, "Test");
         r.Click(kBack);
         r.Click("Canvas/Overlays/QuitDialog/Card/Leave");
         r.Wait();
     }},
    {"main_menu_rate_dialog", ShowRateDialog},
    {"game_menu_rate_dialog",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/TimedGame");
         r.Wait();
         ShowRateDialog(r);
     }},
    {"statistics_erase_dialog",
     [](FreshScene& r) {
         r.Click("Canvas/Views/MenuMain/Statistics");
         r.Wait();
         r.Click("Canvas/Views/Statisctics/Erase");
     }},
};

class KeyBlocking : public ::testing::TestWithParam<StateCase> {};

// Which bindings' controls fire when `act` runs on a fresh scene in the state.
std::vector<bool> Fired(
    const StateCase& state,
    const std::function<void(FreshScene&, const std::vector<std::pair<KeyBinding*, Button*>>&)>&
        act) {
    FreshScene run;
    state.reach(run);
    // The listeners are added after the state is reached, so the clicks made on the way there do
    // not count as fired.
    const auto bindings = run.Bindings();
    // Shared with the listeners, which stay in the scene until `run` is destroyed. That happens
    // after this function's own locals declared later are gone.
    auto fired = std::make_shared<std::vector<bool>>(bindings.size(), false);
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].second)
            bindings[i].second->onClick.AddListener([fired, i] { (*fired)[i] = true; });
    act(run, bindings);
    return *fired;
}

TEST_P(KeyBlocking, AKeyReachesItsControlExactlyWhereAClickWould) {
    const StateCase& state = GetParam();
    std::vector<Key> keys, keyOf;
    std::vector<std::string> names;
    std::vector<bool> shown;
    {
        // A scouting scene. Only plain values are copied out of it, since the bindings and buttons
        // die with it at the end of the block.
        FreshScene run;
        state.reach(run);
        for (const auto& [binding, button] : run.Bindings()) {
            // `keys` holds each key once, while keyOf, names and shown have one entry per binding.
            // Two bindings on Escape therefore give one key press to try but two outcomes to
            // compare.
            if (std::find(keys.begin(), keys.end(), binding->key) == keys.end())
                keys.push_back(binding->key);
            keyOf.push_back(binding->key);
            names.push_back(binding->gameObject().name());
            // Shown means active, not uncovered: a button beneath a dialog is still listed, and
            // the click decides whether it can be reached.
            shown.push_back(button && button->gameObject().activeInHierarchy());
        }
    }
    ASSERT_FALSE(shown.empty());
    // The outcome of a click on each shown control, then of each key.
    std::vector<bool> byClick(shown.size(), false);
    // Hidden controls keep false, so a key must not fire them either. For the others a click goes
    // to the centre, and if something else lies on top there, flag i stays false even when another
    // control fires.
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        byClick[i] = Fired(state, [i](FreshScene& r, const auto& bindings) {
            r.drive.Click(bindings[i].second->gameObject());
        })[i];
    }
    int reachable = 0;
    for (Key key : keys) {
        const std::vector<bool> byKey =
            Fired(state, [key](FreshScene& r, const auto&) { r.drive.Key(key); });
        ASSERT_EQ(byKey.size(), keyOf.size());
        for (size_t i = 0; i < byKey.size(); ++i) {
            // One press runs against all bindings, but only those on this key are judged.
            if (keyOf[i] != key) continue;
            EXPECT_EQ(byKey[i], byClick[i])
                << "key " << static_cast<int>(key) << " of " << names[i] << " in " << state.name;
            reachable += byKey[i];
        }
    }
    // Every state has a key that does something (the back key at least), but a view in
    // transit and the main menu, whose back button waits beyond the canvas.
    if (std::string_view(state.name).find("arriving") == std::string_view::npos &&
        std::string_view(state.name) != "main_menu") {
        EXPECT_GT(reachable, 0) << state.name;
    }
}

INSTANTIATE_TEST_SUITE_P(States, KeyBlocking, ::testing::ValuesIn(kStates),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The back key answers an open dialog the cautious way and leaves the view beneath alone.
TEST(DialogKeys, TheBackKeyAnswersTheDialogOnTop) {
    {
        // Each case has a block of its own so that its scene is gone before the next one sets the
        // process-wide data path.
        FreshScene r;
        StartGame(r);
        r.Click(kBack);
        ASSERT_TRUE(r.Find("Canvas/Overlays/QuitDialog")->activeSelf());
        r.drive.Key(Key::Escape);
        r.Wait();
        EXPECT_FALSE(r.Find("Canvas/Overlays/QuitDialog")->activeSelf());
        EXPECT_TRUE(r.Find("Canvas/Views/Game")->activeSelf());
    }
    {
        FreshScene r;
        r.Click("Canvas/Views/MenuMain/TimedGame");
        r.Wait();
        ShowRateDialog(r);
        // ShowRateDialog runs outside any frame, unlike a click, so one frame is stepped before
        // the dialog is looked for.
        r.drive.Frames(1);
        ASSERT_TRUE(r.Find("Canvas/Overlays/RateApp/RateAppUI")->activeInHierarchy());
        r.drive.Key(Key::Escape);
        r.Wait();
        EXPECT_FALSE(r.Find("Canvas/Overlays/RateApp/RateAppUI")->activeInHierarchy());
        EXPECT_TRUE(r.Find("Canvas/Views/MenuGame")->activeSelf());  // the view beneath stays
    }
    {
        FreshScene r;
        r.Click("Canvas/Views/MenuMain/Statistics");
        r.Wait();
        r.Click("Canvas/Views/Statisctics/Erase");
        ASSERT_TRUE(r.Find("Canvas/Overlays/EraseDialog")->activeSelf());
        r.drive.Key(Key::Escape);
        r.Wait();
        EXPECT_FALSE(r.Find("Canvas/Overlays/EraseDialog")->activeSelf());
        // Had the same press also reached the view's back button, the statistics would have been
        // left along with the dialog.
        EXPECT_TRUE(r.Find("Canvas/Views/Statisctics")->activeSelf());
    }
}

}  // namespace
