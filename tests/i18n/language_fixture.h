// A small scene for the language tests: a Language component with units built from inline
// tables, a button per unit and localized labels, on the headless engine, with the device's
// language set through the locale and the language event counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/selectable.h"
#include "i18n/language.h"
#include "i18n/multi_text.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "tests/i18n/locale_guard.h"

namespace numerate::i18n::test {

using core::LanguageCode;

// The text of a table: each pair becomes <string name="key">value</string>; a pair whose key
// is null has no name attribute.
inline std::string Table(
    const std::vector<std::pair<std::optional<std::string>, std::string>>& pairs) {
    // Keys and values go in unescaped, so an ampersand or a less-than sign in ordinary text must
    // come already written as an entity.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <Translation>\n";
    for (const auto& [key, value] : pairs) {
        xml += key ? "    <string name=\"" + *key + "\">" : std::string("    <string>");
        xml += value + "</string>\n";
    }
    return xml + "  </Translation>\n</resources>\n";
}

// Both tables hold the same two keys plus one entry without a name, so a switch between them
// changes each named text and loses none.
inline const std::string kEnglish =
    Table({{"hello", "Hello"}, {"bye", "Goodbye"}, {std::nullopt, "unnamed"}});
inline const std::string kRussian =
    Table({{"hello", "Привет"}, {"bye", "Пока"}, {std::nullopt, "безымянный"}});

struct UnitSetup {
    std::string tag;
    LanguageCode code;
    std::optional<std::string> table;  // none: the unit has no table
};

inline std::vector<UnitSetup> EnglishAndRussian() {
    return {{"en", LanguageCode::English, kEnglish}, {"ru", LanguageCode::Russian, kRussian}};
}

struct LabelSetup {
    std::string name;
    std::string sceneText;
    std::string key;
    std::string before;
    std::string after;
};

// A test calls Build and then Start, or BuildAndStart. The accessors have nothing to return before
// the scene is loaded.
class LanguageFixture : public ::testing::Test {
protected:
    LanguageFixture() : engine(backend) {
        platform::Log::SetEcho(false);
        // The listener is added before any scene exists, so an event raised while the language
        // starts is counted as well.
        token = Language::OnChangeLanguage.AddListener([this] { ++events; });
    }
    // The event is static and outlives the fixture. A listener left behind would increment the
    // counter of a destroyed object at the next change.
    ~LanguageFixture() override { Language::OnChangeLanguage.RemoveListener(token); }

    // Builds the scene (not yet loaded): units in order, then the labels on their own object.
    void Build(std::vector<UnitSetup> units, std::vector<LabelSetup> labels = {}) {
        // The setups are kept as members because the scene callback reads them at each load, long
        // after the arguments are gone.
        unitSetups = std::move(units);
        labelSetups = std::move(labels);
        engine.AddScene("Test", [this](platform::Scene& s) { Populate(s); });
    }
    // Loads the scene and runs its first frame: the language starts.
    void Start() {
        engine.LoadScene(0);
        engine.Step();
    }
    void BuildAndStart(std::vector<UnitSetup> units, std::vector<LabelSetup> labels = {}) {
        Build(std::move(units), std::move(labels));
        Start();
    }

    // Null until the first load. A reload points it at a new component, so fetch it again instead
    // of keeping a reference across loads.
    Language& language() { return *languageComponent; }
    // The name must be one given in a LabelSetup, as the lookup is dereferenced unchecked.
    platform::TextLabel& label(const std::string& name) {
        return *engine.scene()->Find(name)->GetComponent<platform::TextLabel>();
    }
    MultiText& multiText(const std::string& name) {
        return *engine.scene()->Find(name)->GetComponent<MultiText>();
    }
    platform::Button& button(size_t unit) { return *buttons.at(unit); }
    const platform::FontAsset* font(size_t unit) { return fonts.at(unit).get(); }
    // The flags come in unit order, so one comparison covers the whole row of buttons: with two
    // units and the first in use, false then true.
    std::vector<bool> Interactable() const {
        std::vector<bool> out;
        for (const platform::Button* b : buttons) out.push_back(b->interactable);
        return out;
    }

    // Members are built in this order: the locale is set before the engine exists, and the backend
    // is ready when the engine's constructor receives it.
    LocaleGuard locale{"en_US.UTF-8"};
    platform::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine;
    int events = 0;

    std::vector<UnitSetup> unitSetups;
    std::vector<LabelSetup> labelSetups;
    // Units keep raw pointers to these assets. Holding each through a unique_ptr leaves its
    // address unchanged when the vector grows.
    std::vector<std::unique_ptr<TextAsset>> tables;
    std::vector<std::unique_ptr<platform::FontAsset>> fonts;
    std::vector<platform::Button*> buttons;
    Language* languageComponent = nullptr;

private:
    void Populate(platform::Scene& s) {
        // This runs again on a reload. Without clearing, two units would leave four buttons, and
        // index 0 would still mean the earlier scene's.
        tables.clear();
        fonts.clear();
        buttons.clear();
        platform::GameObject& systems = s.CreateObject("Systems");
        // The component is added while it has no units. They may follow below because the language
        // starts only in the first frame.
        Language& lang = systems.AddComponent<Language>();
        languageComponent = &lang;
        for (const UnitSetup& unitSetup : unitSetups) {
            LanguageUnit unit;
            unit.name = unitSetup.tag;
            unit.language = unitSetup.code;
            if (unitSetup.table) {
                tables.push_back(std::make_unique<TextAsset>(
                    TextAsset{unitSetup.tag + ".xml", *unitSetup.table, ""}));
                unit.xml_file = tables.back().get();
            }
            fonts.push_back(std::make_unique<platform::FontAsset>(
                platform::FontAsset{unitSetup.tag + " font", "", nullptr}));
            unit.font_asset = fonts.back().get();
            platform::GameObject& b = s.CreateObject("Button_" + unitSetup.tag);
            unit.button = &b.AddComponent<platform::Button>();
            buttons.push_back(unit.button);
            // The list takes a copy, so the table, font and button must be set by now.
            lang.LanguageUnits.push_back(unit);
        }
        for (const LabelSetup& labelSetup : labelSetups) {
            platform::GameObject& o = s.CreateObject(labelSetup.name);
            // The label goes on the same object as its MultiText and already holds its scene text
            // when that component is added.
            o.AddComponent<platform::TextLabel>().SetText(labelSetup.sceneText);
            MultiText& text = o.AddComponent<MultiText>();
            text.text_key = labelSetup.key;
            text.before_string = labelSetup.before;
            text.after_string = labelSetup.after;
        }
    }

    platform::Event<>::Token token = 0;
};

}  // namespace numerate::i18n::test
