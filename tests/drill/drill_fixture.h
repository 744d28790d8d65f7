// A real-scene fixture for drill scenarios: the controller, the menus opened by the menu
// controller, the scene's buttons pressed by path, and draws pinned through a scripted source.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/random.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

namespace numerate::testing {

class DrillFixture : public SceneFixture {
protected:
    using GC = drill::GameController;

    // Starts the scene and pins its random source.
    void SetUp() override {
        StartScene();
        auto scripted = std::make_unique<platform::ScriptedRandom>(7);
        random = scripted.get();
        scene().SetRandom(std::move(scripted));
    }

    GC& gc() { return *GC::instance; }

    // Opens a view as the menus would (once the transition running, if any, has ended), and
    // lets its transition end.
    void Open(core::View view) {
        while (ui::MenuController::Instance()->inTransit) Frames(1);
        ui::MenuController::Instance()->OpenView(view, false);
        Seconds(0.5f);
    }

    // Waits for the view transition under way, if any: its controls take presses after it.
    void Settle() {
        while (ui::MenuController::Instance()->inTransit) Frames(1);
    }
    // Opens the game menu, presses its start button and waits until the game view takes
    // presses (the game's clock runs meanwhile).
    void StartGameFromMenu() {
        Open(core::View::MenuGame);
        Click("Canvas/Views/MenuGame/Start");
        Settle();
    }
    // Presses a start button of the learn menu (opened already) and waits for the game view.
    void ClickAndSettle(const std::string& path) {
        Click(path);
        Settle();
    }

    // Presses a control directly (as a pointer click on it would), without stepping a frame.
    bool Press(const std::string& path) {
        return platform::Canvas::Click(Get<platform::Selectable>(path));
    }
    bool PressAnswer(int i) {
        if (i < 0) {
            ADD_FAILURE() << "no such answer button";
            return false;
        }
        return Press("Canvas/Views/Game/Answers/Answer" + std::to_string(i) + "/Label");
    }
    bool PressKey(int d) { return Press("Canvas/Views/Game/DigInput/Key" + std::to_string(d)); }
    bool PressBackspace() { return Press("Canvas/Views/Game/DigInput/Backspace"); }

    // The index of the answer button that shows the correct answer (or a wrong one).
    int RightButton() {
        if (gc().options.size() < 4) return -1;
        for (int i = 0; i < 4; ++i)
            if (gc().options[static_cast<size_t>(i)] == gc().result_value) return i;
        return -1;
    }
    int WrongButton() {
        if (gc().options.size() < 4) return -1;
        for (int i = 0; i < 4; ++i)
            if (gc().options[static_cast<size_t>(i)] != gc().result_value) return i;
        return -1;
    }

    std::string InputText() { return gc().inputTxt->text(); }

    // Answers the problem on screen through its own controls, right or wrong: types the
    // digits on the keypad or presses an answer button.
    void Answer(bool right) {
        if (gc().isInput) {
            std::string digits = std::to_string(gc().result_value);
            if (!right) digits.back() = static_cast<char>('0' + (digits.back() - '0' + 1) % 10);
            for (char c : digits) PressKey(c - '0');
        } else {
            PressAnswer(right ? RightButton() : WrongButton());
        }
    }
    // Answers and waits out the learn check's pause.
    void AnswerAndWait(bool right) {
        Answer(right);
        Seconds(0.6f);
    }

    platform::ScriptedRandom* random = nullptr;
};

}  // namespace numerate::testing
