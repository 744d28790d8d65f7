// Built with a made-up ninth language ("xx", a copy of the English table) added to the
// language table only: the language unit, its button on the languages view (which no longer
// holds every button and scrolls), its font role and its marking scale all follow. The
// glyph check of this build covers it too (glyph_coverage_test.cpp is built in).
#include <gtest/gtest.h>

#include <string>

#include "core/view.h"
#include "drill/mark_scale.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "i18n/font_paths.h"
#include "i18n/language.h"
#include "i18n/languages.h"
#include "tests/support/scene_fixture.h"
#include "ui/menu_controller.h"

namespace {

using namespace numerate;
using numerate::testing::Inside;

constexpr const char* kList = "Canvas/Views/Languages/List";
constexpr const char* kButton = "Canvas/Views/Languages/List/Content/Language_xx";

class NinthLanguage : public numerate::testing::SceneFixture {};

TEST_F(NinthLanguage, TheTableHasItAndItsScaleAndFontFollow) {
    ASSERT_EQ(i18n::Languages().size(), 9u);
    const i18n::LanguageInfo* xx = i18n::FindLanguage("xx");
    ASSERT_NE(xx, nullptr);
    EXPECT_EQ(i18n::FontRoleForTag("xx"), i18n::FontRole::Interface);
    // Its row gives it the German scale, not the letters of a name without a language.
    EXPECT_EQ(drill::MarkText("xx", 10, 40), "1");
    EXPECT_EQ(drill::MarkText("xx", 1, 3), "6");
    EXPECT_EQ(drill::MarkText("zz", 10, 40), "A+");
}

TEST_F(NinthLanguage, ItsButtonScrollsIntoTheListAndSelectsItsUnit) {
    StartScene();
    Seconds(0.35f);
    ui::MenuController::Instance()->OpenView(core::View::Languages, false);
    Seconds(0.35f);
    i18n::Language& language = *i18n::Language::instance;
    ASSERT_EQ(language.LanguageUnits.size(), 9u);
    EXPECT_EQ(language.LanguageUnits.back().name, "xx");
    ASSERT_NE(language.LanguageUnits.back().xml_file,
              nullptr);  // the English table, under its own name

    // Nine buttons do not fit between the top bar and the footer: the last starts below the
    // list, where the list clips it and nothing of it can be pressed.
    const platform::Rect list = R(kList);
    EXPECT_FALSE(Inside(R(kButton), list));
    auto& scroll = Get<platform::ScrollView>(kList);
    EXPECT_GT(scroll.MaxOffset(), 0.0f);
    Click(kButton);
    Seconds(0.1f);
    EXPECT_NE(language.currentLanguageUnit.name, "xx");

    // The wheel brings it up, within the list and above the footer.
    backend.QueuePointer(
        {.phase = platform::PointerPhase::Wheel, .position = {540, 960}, .wheel = {0, -10}});
    Seconds(0.5f);
    EXPECT_TRUE(Inside(R(kButton), list));
    EXPECT_FALSE(
        Inside(R("Canvas/Views/Languages/List/Content/Language_en"), list));  // moved up out of it
    Click(kButton);
    Seconds(0.5f);
    EXPECT_EQ(language.currentLanguageUnit.name, "xx");
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Views/Languages/Title").text(), "Language");
}

}  // namespace
