// Language: the strings of the language in use. At start-up it follows the save store's
// language (the device's, at every start), loads that language's table and wires the
// language buttons; a button switches the language and saves the choice. Every complete
// load is announced through OnChangeLanguage, on which the localized labels re-read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/language_code.h"
#include "engine/component.h"
#include "engine/event.h"
#include "i18n/language_unit.h"
#include "i18n/string_table.h"

namespace numerate::i18n {

// The callback type of the language-changed event.
using ChangeAction = std::function<void()>;

class Language : public platform::Component {
public:
    // The component once it has started; null before and after its scene.
    static inline Language* instance = nullptr;

    // The selectable languages, in scene order.
    std::vector<LanguageUnit> LanguageUnits;
    // The unit in use. Until the first selection it holds what the scene presets (by default a
    // record without a table, so the first selection falls back to English when the device's
    // language has no unit).
    LanguageUnit currentLanguageUnit;

    // Raised after a string table has been loaded completely. Subscribers run in the order
    // they subscribed; keep the token to unsubscribe.
    static inline platform::Event<> OnChangeLanguage;

    // The strings of the unit in use; replaced by every load.
    StringMap Strings;

    // Chooses the unit that serves the code, switches the buttons, loads the unit's table and
    // raises OnChangeLanguage when the load was complete.
    void SetLanguage(core::LanguageCode newLanguage);
    // The value of the key in the table in use; logs the miss and returns nothing otherwise.
    std::optional<std::string> GetString(const std::string& name) const;

    // Developer operations, run by hand: print the table's words, and the distinct characters
    // of tables (the glyph inventory the fonts must cover).
    void PrintAllWords() const;
    void PrintAllCharacters(bool uppercase) const;
    static StringMap GetHashtable(int langIndex, const std::string& xmlPath);
    static void PrintAllChars(int id, const std::string& xml_path, const std::string& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnLanguageButton(const LanguageUnit& unit);
    // Steps 1 to 3 of a selection; returns the code the walk used.
    core::LanguageCode ChooseUnit(core::LanguageCode code);
    void Load(const TextAsset& table);
};

}  // namespace numerate::i18n
