// The language of the real scene: start-up selection from the device's locale, the language
// buttons, localized labels on hidden panels, the save file, and every key the scene's
// localized labels look up against every shipped table.
#include "tests/i18n/locale_guard.h"
#include "tests/support/scene_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "platform/label.h"
#include "platform/selectable.h"

using namespace numerate;
using numerate::testing::SceneFixture;

namespace {

class SceneLanguage : public SceneFixture {
protected:
    i18n::Language& language() {
        EXPECT_NE(i18n::Language::instance, nullptr);
        return *i18n::Language::instance;
    }
    platform::Button& LanguageButton(const std::string& tag) {
        return Get<platform::Button>("Canvas/Views/Languages/List/Language_" + tag);
    }
    i18n::test::LocaleGuard locale{"en_GB.UTF-8"};
};

}  // namespace

TEST_F(SceneLanguage, StartsInTheDevicesLanguage) {
    locale.Set("de_DE.UTF-8");
    StartScene();
    EXPECT_EQ(language().currentLanguageUnit.name, "de");
    EXPECT_FALSE(LanguageButton("de").interactable);
    EXPECT_TRUE(LanguageButton("en").interactable);
    EXPECT_EQ(Get<platform::TextLabel>("Canvas/Views/Languages/Title").text(), "Sprache");
}
