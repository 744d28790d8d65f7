// The multiplication-table view in the real scene: rows to the character, the pressed
// digit button moving, and the row count following the labels.
#include "ui/multitable.h"

#include <gtest/gtest.h>

#include "core/view.h"
#include "engine/selectable.h"
#include "tests/support/scene_fixture.h"
#include "tests/ui/ui_scene.h"
#include "ui/menu_controller.h"

using numerate::core::View;
using numerate::ui::ButtonPush;
using numerate::ui::MenuController;
using numerate::ui::Multitable;

namespace {

// Checks the multiplication table by pressing digits and reading back the row texts, the one
// pressed button and prevIndex. MultitableView reaches the view through the main menu of the real
// scene, while MultitableRows builds a table with other numbers of buttons and rows. Digits and
// rows count from 1 but the vectors and prevIndex from 0, so digit 3 leaves prevIndex at 2.
// Expected rows are put together around this sign, whose markup and spaces must match the view's
// exactly.
const std::string kSign = " <size=50%><voffset=0.3em>\uF00D</voffset></size> ";

class MultitableView : public numerate::testing::SceneFixture {
protected:
    void SetUp() override {
        StartScene();
        // Both waits outlast a view transition: the click needs a settled main menu, and the
        // digits need a settled table view.
        Seconds(0.35f);
        Click("Canvas/Views/MenuMain/Multitable");
        Seconds(0.35f);
        ASSERT_EQ(MenuController::Instance()->currentView, View::Multitable);
        table = &Get<Multitable>("Canvas/Views/Multitable");
    }
    // Takes the row number from 1 up to the number of labels; it is not checked, so 0 would read
    // outside the vector.
    std::string Row(int n) { return table->ExpressionTxts[n - 1]->text(); }
    ButtonPush& Digit(int d) { return *table->DigBtns[d - 1]; }
    void ExpectOnlyPressed(int digit) {
        for (int d = 1; d <= static_cast<int>(table->DigBtns.size()); ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(Digit(d).isPressed, d == digit);
            EXPECT_EQ(Digit(d).thisButton->interactable, d != digit);
        }
    }
    void ClickDigit(int d) {
        Click("Canvas/Views/Multitable/Digits/Digit" + std::to_string(d));
        // Gives the button faces time to come to rest, since a test reads their positions
        // afterwards.
        Seconds(0.3f);
    }

    Multitable* table = nullptr;
};

TEST_F(MultitableView, StartsWithTheTableOfOne) {
    ASSERT_EQ(table->DigBtns.size(), 9u);
    ASSERT_EQ(table->ExpressionTxts.size(), 10u);
    // The product is padded to two characters, hence two spaces before 1 here and one before 10 in
    // the last row.
    EXPECT_EQ(Row(1), "1" + kSign + "1 =  1");
    EXPECT_EQ(Row(10), "1" + kSign + "10 = 10");
    ExpectOnlyPressed(1);
    EXPECT_EQ(table->prevIndex, 0);
}

TEST_F(MultitableView, DigitThreeRowsToTheCharacter) {
    ClickDigit(3);
    EXPECT_EQ(Row(2), "3" + kSign + "2 =  6");
    EXPECT_EQ(Row(3), "3" + kSign + "3 =  9");
    EXPECT_EQ(Row(4), "3" + kSign + "4 = 12");
    EXPECT_EQ(Row(10), "3" + kSign + "10 = 30");
    ExpectOnlyPressed(3);
    EXPECT_EQ(table->prevIndex, 2);
}

TEST_F(MultitableView, ThePressedButtonMovesFromThreeToFive) {
    ClickDigit(3);
    ClickDigit(5);
    ExpectOnlyPressed(5);
    EXPECT_EQ(table->prevIndex, 4);
    EXPECT_EQ(Row(7), "5" + kSign + "7 = 35");
    // The released face is back up, the pressed one sunk.
    EXPECT_FLOAT_EQ(Digit(3).content->anchoredPosition.y, Digit(3).y_unpressed);
    // The sunk face rests at -4, while the released one is compared with its own y_unpressed.
    EXPECT_FLOAT_EQ(Digit(5).content->anchoredPosition.y, -4);
    // The pressed button cannot be clicked again.
    ClickDigit(5);
    // Digit 5 is not interactable while pressed, so the extra click neither releases it nor
    // changes the table.
    ExpectOnlyPressed(5);
}

TEST_F(MultitableView, AnUnknownDigitIsRefused) {
    ClickDigit(4);
    log.Clear();
    // Nine buttons accept 1 to 9. Both values are refused before anything changes, so digit 4
    // stays pressed and prevIndex stays 3.
    table->UpdateTable(12);
    table->UpdateTable(0);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Multitable: no digit button for 12",
                                                     "Multitable: no digit button for 0"}));
    ExpectOnlyPressed(4);
    EXPECT_EQ(table->prevIndex, 3);
}

class MultitableRows : public numerate::testing::UiScene {};

TEST_F(MultitableRows, TheRowCountFollowsTheLabels) {
    Multitable* table = nullptr;
    std::vector<numerate::platform::TextLabel*> rows;
    Build([&](numerate::platform::Scene& s) {
        numerate::platform::GameObject& o = s.CreateObject("Table");
        table = &o.AddComponent<Multitable>();
        // Twelve buttons make 12 a valid digit here, though the real scene refuses it: the limit
        // is the size of DigBtns. Likewise three labels give three rows, not ten.
        for (int d = 1; d <= 12; ++d) {
            numerate::platform::GameObject& b = s.CreateObject("D" + std::to_string(d), &o);
            b.AddComponent<numerate::platform::Button>();
            table->DigBtns.push_back(&b.AddComponent<ButtonPush>());
        }
        for (int i = 0; i < 3; ++i) {
            rows.push_back(&s.CreateObject("R", &o).AddComponent<numerate::platform::TextLabel>());
            table->ExpressionTxts.push_back(rows.back());
        }
    });
    table->UpdateTable(12);
    EXPECT_EQ(rows[0]->text(), "12" + kSign + "1 = 12");
    EXPECT_EQ(rows[2]->text(), "12" + kSign + "3 = 36");
    // A call in code releases the button pressed at start-up; only a click presses another.
    EXPECT_FALSE(table->DigBtns[0]->isPressed);
    EXPECT_FALSE(table->DigBtns[11]->isPressed);
    // prevIndex still moves to 12 - 1 = 11, although no button shows as pressed.
    EXPECT_EQ(table->prevIndex, 11);
}

}  // namespace
