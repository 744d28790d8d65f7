// The language of the real scene: start-up selection from the device's locale, the language
// buttons, localized labels on hidden panels, the save file, and every key the scene's
// localized labels look up against every table of the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/selectable.h"
#include "i18n/font_paths.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "scene/theme.h"
#include "tests/i18n/locale_guard.h"
#include "tests/support/scene_fixture.h"
#include "ui/game_controller.h"

using namespace numerate;
using numerate::testing::SceneFixture;

namespace {

constexpr const char* kLanguagesTitle = "Canvas/Views/Languages/Title";
constexpr const char* kLanguagesButton = "Canvas/Chrome/Footer/Languages";
constexpr const char* kBackButton = "Canvas/Chrome/TopBar/BackSlot/Back";

class SceneLanguage : public SceneFixture {
protected:
    i18n::Language& language() {
        EXPECT_NE(i18n::Language::instance, nullptr);
        return *i18n::Language::instance;
    }
    std::string LanguageButtonPath(const std::string& tag) {
        return "Canvas/Views/Languages/List/Language_" + tag;
    }
    platform::Button& LanguageButton(const std::string& tag) {
        return Get<platform::Button>(LanguageButtonPath(tag));
    }
    std::string Title() { return Get<platform::TextLabel>(kLanguagesTitle).text(); }

    std::vector<i18n::MultiText*> LocalizedLabels() {
        std::vector<i18n::MultiText*> out;
        for (platform::Component* c : scene().components())
            if (auto* text = dynamic_cast<i18n::MultiText*>(c)) out.push_back(text);
        return out;
    }
    // Log lines that contain `part`.
    size_t Misses(std::string_view part = "ContainsKey null - ") {
        size_t n = 0;
        for (const platform::LogLine& line : log.lines())
            n += line.text.find(part) != std::string::npos;
        return n;
    }
    // The language stored in the save file, read from the file itself.
    core::LanguageCode StoredLanguage() {
        std::ifstream in(persist::DataController::FilePath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        const auto file = persist::DecodeDataFile(bytes.str(), &error);
        EXPECT_TRUE(file.has_value()) << error;
        return file ? file->language : core::LanguageCode::Unknown;
    }
    // Every enabled localized label with a key shows its value in the language in use.
    void ExpectShownLabelsIn(const std::string& tag) {
        for (i18n::MultiText* text : LocalizedLabels()) {
            if (!text->IsActiveAndEnabled() || text->text_key.empty()) continue;
            const auto value = language().GetString(text->text_key);
            if (!value) continue;  // reported by the key walk
            EXPECT_EQ(text->GetComponent<platform::LabelBase>()->text(),
                      text->before_string + *value + text->after_string)
                << tag << ": " << text->gameObject().name() << " (" << text->text_key << ")";
            EXPECT_EQ(text->GetComponent<platform::LabelBase>()->font(),
                      language().currentLanguageUnit.font_asset)
                << tag << ": " << text->gameObject().name();
        }
    }

    i18n::test::LocaleGuard locale{"en_GB.UTF-8"};
};

}  // namespace

TEST_F(SceneLanguage, StartsInTheDevicesLanguage) {
    struct Case {
        const char* locale;
        const char* unit;
        const char* title;
    };
    const Case cases[] = {{"de_DE.UTF-8", "de", "Sprache"},  {"uk_UA.UTF-8", "ru", "Язык"},
                          {"zh_TW.UTF-8", "cn", nullptr},    {"pt_BR.UTF-8", "pt", nullptr},
                          {"sv_SE.UTF-8", "en", "Language"}, {"", "en", "Language"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        locale.Set(c.locale);
        log.Clear();
        StartScene();
        EXPECT_EQ(language().currentLanguageUnit.name, c.unit);
        for (const i18n::LanguageUnit& unit : language().LanguageUnits)
            EXPECT_EQ(LanguageButton(unit.name).interactable, unit.name != c.unit) << unit.name;
        if (c.title) {
            EXPECT_EQ(Title(), c.title);
        }
        EXPECT_EQ(Misses(), 0u);
    }
}

TEST_F(SceneLanguage, EveryUnitHasItsTableFontAndButton) {
    StartScene();
    const std::vector<std::string> tags{"en", "ru", "de", "fr", "es", "pt", "jp", "cn"};
    ASSERT_EQ(language().LanguageUnits.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        const i18n::LanguageUnit& unit = language().LanguageUnits[i];
        EXPECT_EQ(unit.name, tags[i]);
        EXPECT_NE(unit.xml_file, nullptr) << unit.name;
        EXPECT_NE(unit.font_asset, nullptr) << unit.name;
        EXPECT_EQ(unit.button, &LanguageButton(unit.name));
    }
    EXPECT_EQ(platform::LabelBase::defaultFont, language().LanguageUnits[0].font_asset);
    // Japanese and Chinese share the CJK collection file, each with its own face.
    const platform::FontAsset* japanese = language().LanguageUnits[6].font_asset;
    const platform::FontAsset* chinese = language().LanguageUnits[7].font_asset;
    EXPECT_NE(japanese, chinese);
    EXPECT_EQ(japanese->faceIndex, i18n::ResolveFont(i18n::FontRole::Japanese).faceIndex);
    EXPECT_EQ(chinese->faceIndex, i18n::ResolveFont(i18n::FontRole::Chinese).faceIndex);
    EXPECT_NE(platform::LabelBase::defaultIconFont, nullptr);
}

// A language button on the languages view: the title switches at once, the other views'
// labels (hidden meanwhile) show the new language when they are shown, the save file holds
// the new code, and a reload follows the device again.
TEST_F(SceneLanguage, AButtonSwitchesSavesAndHiddenPanelsCatchUp) {
    StartScene();
    Seconds(1);
    ASSERT_EQ(Title(), "Language");
    Click(kLanguagesButton);
    Seconds(1);
    ASSERT_TRUE(Object("Canvas/Views/Languages").activeInHierarchy());
    log.Clear();
    Click(LanguageButtonPath("ru"));
    EXPECT_EQ(language().currentLanguageUnit.name, "ru");
    EXPECT_EQ(Title(), "Язык");
    EXPECT_FALSE(LanguageButton("ru").interactable);
    EXPECT_TRUE(LanguageButton("en").interactable);
    Frames(1);  // the chosen button shows in the accent colour, the others on the surface
    EXPECT_EQ(LanguageButton("ru").targetGraphic->color, scene::theme::kAccent);
    EXPECT_EQ(LanguageButton("en").targetGraphic->color, scene::theme::kSurface);
    EXPECT_EQ(StoredLanguage(), core::LanguageCode::Russian);
    EXPECT_EQ(Misses(), 0u);

    Click(kBackButton);
    Seconds(1);
    ASSERT_FALSE(Object("Canvas/Views/Languages").activeInHierarchy());
    ExpectShownLabelsIn("ru after going back");

    // A switch while the languages view is hidden: its title waits until it is shown.
    language().SetLanguage(core::LanguageCode::Japanese);
    EXPECT_EQ(Title(), "Язык");
    ExpectShownLabelsIn("jp");
    Click(kLanguagesButton);
    Seconds(1);
    EXPECT_EQ(Title(), "言語");
    EXPECT_EQ(Get<platform::TextLabel>(kLanguagesTitle).font(),
              language().currentLanguageUnit.font_asset);

    engine->LoadScene(0);  // the reload key
    Frames(1);
    EXPECT_EQ(language().currentLanguageUnit.name, "en");
    EXPECT_EQ(Title(), "Language");
    EXPECT_EQ(persist::DataController::Instance()->language, core::LanguageCode::Unknown);
}

// Every key the scene's localized labels name is in every table of the scene, so no label
// falls back to its scene text in any language. Runs over whatever labels the scene holds,
// hidden ones included.
TEST_F(SceneLanguage, EveryLocalizedLabelsKeyIsInEveryTable) {
    StartScene();
    std::vector<i18n::MultiText*> labels = LocalizedLabels();
    ASSERT_FALSE(labels.empty());
    for (const i18n::LanguageUnit& unit : language().LanguageUnits) {
        ASSERT_NE(unit.xml_file, nullptr) << unit.name;
        const i18n::StringTableRead read = i18n::ReadStringTable(unit.xml_file->text);
        ASSERT_TRUE(read.Complete()) << unit.name << ": " << read.problem;
        for (i18n::MultiText* text : labels) {
            if (text->text_key.empty()) continue;
            EXPECT_EQ(read.strings.count(text->text_key), 1u)
                << unit.name << " lacks \"" << text->text_key << "\" of "
                << text->gameObject().name();
        }
        for (const char* key : {"games_played", "results"})
            EXPECT_EQ(read.strings.count(key), 1u) << unit.name << " lacks \"" << key << "\"";
    }
}

// The learn menu shows one caption per range level: a table holds exactly those range keys,
// none for a level the menu does not have.
TEST_F(SceneLanguage, EveryTableNamesExactlyTheRangeLevelsOfTheLearnMenu) {
    StartScene();
    const size_t levels = drill::GameController::instance->RangeLevels.size();
    std::set<std::string> expected;
    for (size_t i = 0; i < levels; ++i) expected.insert("range_level_" + std::to_string(i));
    for (const i18n::LanguageUnit& unit : language().LanguageUnits) {
        ASSERT_NE(unit.xml_file, nullptr) << unit.name;
        const i18n::StringTableRead read = i18n::ReadStringTable(unit.xml_file->text);
        std::set<std::string> ranges;
        for (const auto& entry : read.strings)
            if (entry.first.rfind("range_level_", 0) == 0) ranges.insert(entry.first);
        EXPECT_EQ(ranges, expected) << unit.name;
    }
}

// The game menu's answer choice names the timed game's two ways to answer: not the learn
// menu's input modes, whose German "Auswählen" (choose) it once showed for the buttons.
TEST_F(SceneLanguage, TheGameMenusAnswerChoiceHasItsOwnWording) {
    StartScene();
    auto shown = [this](const std::string& path) {
        for (platform::Component* c : scene().components())
            if (auto* text = dynamic_cast<i18n::MultiText*>(c))
                for (platform::GameObject* o = &text->gameObject(); o; o = o->parent())
                    if (o == &Object(path)) {
                        text->RefreshText();
                        return text->GetComponent<platform::LabelBase>()->text();
                    }
        ADD_FAILURE() << "no localized label under " << path;
        return std::string();
    };
    struct Case {
        core::LanguageCode language;
        const char *caption, *buttons, *keypad;
    };
    const Case cases[] = {{core::LanguageCode::English, "Answer with", "Buttons", "Keypad"},
                          {core::LanguageCode::German, "Eingabe", "Antwortknöpfe", "Ziffernblock"}};
    for (const Case& c : cases) {
        language().SetLanguage(c.language);
        SCOPED_TRACE(language().currentLanguageUnit.name);
        EXPECT_EQ(shown("Canvas/Views/MenuGame/AnswerCaption"), c.caption);
        EXPECT_EQ(shown("Canvas/Views/MenuGame/AnswerStyle/Buttons"), c.buttons);
        EXPECT_EQ(shown("Canvas/Views/MenuGame/AnswerStyle/Keypad"), c.keypad);
    }
    // In every language the two ways read apart.
    for (const i18n::LanguageUnit& unit : language().LanguageUnits) {
        language().SetLanguage(unit.language);
        EXPECT_NE(shown("Canvas/Views/MenuGame/AnswerStyle/Buttons"),
                  shown("Canvas/Views/MenuGame/AnswerStyle/Keypad"))
            << unit.name;
    }
}

// The same through the component: in every language every label refreshes without a miss.
TEST_F(SceneLanguage, EveryLanguageRefreshesEveryLabelWithoutAMiss) {
    StartScene();
    for (const i18n::LanguageUnit& unit : language().LanguageUnits) {
        log.Clear();
        language().SetLanguage(unit.language);
        ASSERT_EQ(language().currentLanguageUnit.name, unit.name);
        for (i18n::MultiText* text : LocalizedLabels()) text->RefreshText();
        EXPECT_EQ(Misses(), 0u) << unit.name;
        EXPECT_EQ(Misses(" is null! Using default text"), 0u) << unit.name;
    }
}

// Without a CJK font the language list says in every language which package to install, and
// the Japanese and Chinese names come from the game's subset of them; with one it says nothing.
TEST_F(SceneLanguage, WithoutTheCjkFontsTheLanguageListSaysWhatToInstall) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build carries its CJK font beside the program, and the note "
                    "names the Debian package";
#endif
    const std::string scratch = dataDir.File("fonts");
    std::filesystem::create_directories(scratch + "/opentype/inter");
    std::filesystem::create_symlink("/usr/share/fonts/opentype/inter/Inter-Regular.otf",
                                    scratch + "/opentype/inter/Inter-Regular.otf");
    const i18n::FontSearch real = i18n::DefaultFontSearch();
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "fonts-noto-cjk installed" : "no CJK font");
        i18n::SetDefaultFontSearch(installed ? i18n::FontSearch{}
                                             : i18n::FontSearch{scratch, real.assets});
        log.Clear();
        StartScene();
        auto named = [this](const std::string& name) -> platform::TextLabel* {
            for (platform::Component* c : scene().components())
                if (auto* label = dynamic_cast<platform::TextLabel*>(c))
                    if (c->gameObject().name() == name ||
                        (c->gameObject().parent() && c->gameObject().parent()->name() == name))
                        return label;
            return nullptr;
        };
        platform::TextLabel* note = named("CjkFontNote");
        EXPECT_EQ(note != nullptr, !installed);
        if (!installed && note) {
            for (const i18n::LanguageUnit& unit : language().LanguageUnits) {
                language().SetLanguage(unit.language);
                EXPECT_NE(note->text().find("fonts-noto-cjk"), std::string::npos) << unit.name;
            }
            ASSERT_NE(named("Language_jp"), nullptr);
            EXPECT_EQ(named("Language_jp")->text(), "日本語");
            EXPECT_TRUE(log.Contains(
                "Font missing: " + scratch +
                "/opentype/noto/NotoSansCJK-Regular.ttc (Japanese font); using " + real.assets +
                "/fonts/language-names.otf, which has only the "
                "languages' names: install fonts-noto-cjk for the labels"));
        }
    }
    i18n::SetDefaultFontSearch({});
}
