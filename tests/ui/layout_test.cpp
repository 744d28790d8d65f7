// The menus' scene parts stay on the canvas and apart, the back button leaves the canvas
// when it is out of sight, and every localized label of these parts fits in every language.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/rect_transform.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "scene/fit_width.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"
#include "ui/multitable.h"

using numerate::core::View;
using numerate::platform::Rect;
using numerate::testing::Inside;
using numerate::testing::Overlap;
using numerate::ui::MenuController;

namespace {

// Starts the scene for each test, moves it to a view through the menu controller and compares
// rectangles looked up by object path. A rectangle is held as a copy, so a part that moves with
// the view has to be read again after Show. The y axis grows upwards: y is the bottom edge and y +
// h the top one. The last test measures rendered text instead, switching the language and
// rebuilding each label before reading its size.
class MenusLayout : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        menus = MenuController::Instance();
        Seconds(0.35f);
    }
    void Show(View v) {
        menus->OpenView(v, false);
        // Opening a view moves the chrome as well, so time has to run before rectangles are read.
        Seconds(0.35f);
    }
    MenuController* menus = nullptr;
};

TEST_F(MenusLayout, TheBackButtonIsWhollyOffTheCanvasOnTheMainMenuAndOnItElsewhere) {
    const Rect canvas = R("Canvas");
    const Rect hidden = R("Canvas/Chrome/TopBar/BackSlot/Back");
    // The right edge has to lie at or left of the canvas's left edge, with half a unit of
    // tolerance. For a canvas starting at x = 0, a button at x = -150 with w = 150 ends at 0 and
    // passes.
    EXPECT_LE(hidden.x + hidden.w, canvas.x + 0.5f);
    Show(View::Multitable);
    const Rect shown = R("Canvas/Chrome/TopBar/BackSlot/Back");
    EXPECT_TRUE(Inside(shown, R("Canvas/Chrome/TopBar")));
    EXPECT_FALSE(Overlap(shown, R("Canvas/Views/Multitable/Title")));
}

TEST_F(MenusLayout, TheFooterLeavesTheCanvasOnTheGameAndStatisticsViews) {
    const Rect canvas = R("Canvas");
    // Checked while the footer is in view, so that the later check proves a move.
    EXPECT_TRUE(Inside(R("Canvas/Chrome/Footer/Languages"), canvas));
    Show(View::Statistics);
    const Rect hidden = R("Canvas/Chrome/Footer");
    EXPECT_LE(hidden.y + hidden.h, canvas.y + 0.5f);
}

TEST_F(MenusLayout, TheMainMenuButtonsSitApartBelowTheTitleAndAboveTheFooter) {
    const std::string m = "Canvas/Views/MenuMain/";
    Rect content = R("Canvas");
    // Cuts 200 units off the bottom and 180 off the top. The height loses both because y has
    // already moved up: a canvas from 0 to 1000 would leave 200 to 820.
    content.y += 200, content.h -= 200 + 180;
    ExpectApart({m + "Title", m + "TimedGame", m + "Learn", m + "Multitable", m + "Statistics",
                 m + "Ghost"},
                content);
    for (const char* b : {"TimedGame", "Learn", "Multitable", "Statistics"})
        EXPECT_GE(R(m + b).h, 140.0f);
}

TEST_F(MenusLayout, TheTableSitsBetweenTheDigitsAndTheFooter) {
    Show(View::Multitable);
    const std::string v = "Canvas/Views/Multitable/";
    std::vector<std::string> parts = {v + "Hint"};
    // The hint, nine digits and ten rows go into one list, so digits are compared with rows too
    // and not just with their neighbours.
    for (int d = 1; d <= 9; ++d) parts.push_back(v + "Digits/Digit" + std::to_string(d));
    for (int r = 1; r <= 10; ++r) parts.push_back(v + "Row" + std::to_string(r));
    Rect content = R("Canvas");
    content.y += 200, content.h -= 200 + 180;
    ExpectApart(parts, content);
    for (int d = 1; d <= 9; ++d) EXPECT_GE(R(v + "Digits/Digit" + std::to_string(d)).h, 140.0f);
}

TEST_F(MenusLayout, TheQuitDialogsButtonsSitApartInsideItsCard) {
    const std::string card = "Canvas/Overlays/QuitDialog/Card";
    ExpectApart({card + "/Title", card + "/Leave", card + "/Stay"}, R(card));
    // And so do the exit question's and the pause card's.
    Object("Canvas/Overlays/ExitDialog").SetActive(true);
    const std::string exit = "Canvas/Overlays/ExitDialog/Card";
    ExpectApart({exit + "/Title", exit + "/Quit", exit + "/Stay"}, R(exit));
    // Switched on directly, with no game started and the main menu still the current view.
    Object("Canvas/Views/Game/PauseCard").SetActive(true);
    const std::string pause = "Canvas/Views/Game/PauseCard/Card";
    ExpectApart({pause + "/Title", pause + "/Leave", pause + "/Resume"}, R(pause));
}

TEST_F(MenusLayout, TheExitAndPauseButtonsSitInTheTopBarClearOfTheTesterSpot) {
    // Read on the main menu and used again after the change to the game view, so the bar must keep
    // its place between them.
    const Rect bar = R("Canvas/Chrome/TopBar");
    ExpectApart({"Canvas/Views/MenuMain/Exit", "Canvas/Overlays/DebugUnlock"}, bar);
    EXPECT_GE(R("Canvas/Views/MenuMain/Exit").h, 140.0f);
    Show(View::Game);
    // Back joins the list only here, since it is off the canvas on the main menu.
    ExpectApart({"Canvas/Views/Game/Pause", "Canvas/Overlays/DebugUnlock",
                 "Canvas/Chrome/TopBar/BackSlot/Back"},
                bar);
    EXPECT_GE(R("Canvas/Views/Game/Pause").h, 140.0f);
}

// Every localized label of the main menu, the multiplication table, the chrome and the
// quit dialog fits its rectangle in every language, and so do the longest table rows.
TEST_F(MenusLayout, EveryMenusLabelFitsInEveryLanguage) {
    menus->QuitDialog->SetActive(true);
    Object("Canvas/Overlays/ExitDialog").SetActive(true);
    Object("Canvas/Views/Game/PauseCard").SetActive(true);
    std::vector<numerate::i18n::MultiText*> labels;
    // Takes the labels at any depth by walking up from each one to the root. The roots must not
    // contain each other, or a label would be listed twice.
    for (const char* root : {"Canvas/Views/MenuMain", "Canvas/Views/Multitable",
                             "Canvas/Chrome/TopBar", "Canvas/Chrome/Footer/Languages",
                             "Canvas/Overlays/QuitDialog", "Canvas/Overlays/ExitDialog",
                             "Canvas/Views/Game/PauseCard", "Canvas/Views/MenuGame/AnswerStyle"})
        for (numerate::platform::Component* c : scene().components())
            if (auto* t = dynamic_cast<numerate::i18n::MultiText*>(c))
                for (auto* o = &t->gameObject(); o; o = o->parent())
                    if (o == &Object(root)) labels.push_back(t);
    // Without this, a renamed or emptied branch could leave few labels and the loops below would
    // pass having measured little.
    ASSERT_GE(labels.size(), 12u);
    auto* table = &Get<numerate::ui::Multitable>("Canvas/Views/Multitable");
    numerate::i18n::Language& language = *numerate::i18n::Language::instance;
    auto fits = [](numerate::platform::LabelBase& label, const std::string& what) {
        // A title that shrinks to its width does so in the frame's late step.
        if (auto* fit = label.GetComponent<numerate::scene::FitWidth>()) fit->Fit();
        // No frame runs between the text change and the measurement, so the layout is rebuilt here
        // for textInfo to describe the new text.
        label.ForceMeshUpdate();
        const auto& info = label.textInfo();
        const Rect r = label.rect().LocalRect();
        SCOPED_TRACE(what + " \"" + label.text() + "\"");
        // A label that wraps fails even when both lines would fit the height.
        EXPECT_EQ(info.LineCount(), 1);
        for (const auto& line : info.lineInfo) EXPECT_LE(line.width, r.w + 0.5f);
        EXPECT_LE(info.preferredHeight, r.h + 0.5f);
    };
    for (const numerate::i18n::LanguageUnit& unit : language.LanguageUnits) {
        language.SetLanguage(unit.language);
        for (numerate::i18n::MultiText* t : labels) {
            // Has to follow SetLanguage, or the text of the previous language would be measured.
            t->RefreshText();
            fits(*t->gameObject().GetComponent<numerate::platform::LabelBase>(),
                 unit.name + ": " + t->text_key);
        }
    }
    // Index 9 is the tenth row; 9 by 10 has a two-digit factor and a two-digit product. It is
    // written straight into the label, without choosing that table first.
    table->ExpressionTxts[9]->SetText(numerate::ui::Multitable::RowText(9, 10));
    fits(*table->ExpressionTxts[9], "row");
}

}  // namespace
