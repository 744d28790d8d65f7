// Language selection and the string table in use.
#include "i18n/language.h"

#include "engine/scene.h"
#include "i18n/text_case.h"
#include "persist/data_controller.h"
#include "platform/log.h"
#include "platform/system_language.h"

namespace numerate::i18n {
namespace {

using core::LanguageCode;

// The language the save store holds at start-up: Unknown at every start, since the store's
// load resets it, so the device's language is followed. Without a store, likewise.
LanguageCode StoredLanguage() {
    persist::DataController* store = persist::DataController::Instance();
    return store ? store->language : LanguageCode::Unknown;
}

// Writes a language chosen with a button into the save store and the save file.
void StoreLanguage(LanguageCode code) {
    persist::DataController* store = persist::DataController::Instance();
    if (!store) return;
    store->language = code;
    store->Save();
}

// A code served by another unit's code: Ukrainian by Russian, both Chinese variants by Chinese.
LanguageCode ServedCode(LanguageCode code) {
    switch (code) {
        case LanguageCode::Ukrainian:
            return LanguageCode::Russian;
        case LanguageCode::ChineseSimplified:
        case LanguageCode::ChineseTraditional:
            return LanguageCode::Chinese;
        default:
            return code;
    }
}

std::string JoinedValues(const StringMap& strings) {
    std::string all;
    for (const auto& [key, value] : strings) all += value;
    return all;
}

}  // namespace

void Language::OnStart() {
    instance = this;
    scene().OnDestroyed([] { instance = nullptr; });
    SetLanguage(StoredLanguage());
    // Added after the first selection, so the start-up itself never writes the save file.
    for (const LanguageUnit& unit : LanguageUnits) {
        if (!unit.button) continue;
        const LanguageCode code = unit.language;
        unit.button->onClick.AddListener([this, code] {
            SetLanguage(code);
            StoreLanguage(code);
        });
    }
}

void Language::OnDestroy() {
    if (instance == this) instance = nullptr;
}

LanguageCode Language::ChooseUnit(LanguageCode code) {
    if (code == LanguageCode::Unknown) code = platform::DetectSystemLanguage();
    code = ServedCode(code);
    // The walk does not stop at a match: of two units with one code the later one wins, and
    // every button is switched.
    for (const LanguageUnit& unit : LanguageUnits) {
        if (unit.language == code) currentLanguageUnit = unit;
        if (unit.button) unit.button->interactable = unit.language != code;
    }
    return code;
}

void Language::SetLanguage(LanguageCode newLanguage) {
    const LanguageCode code = ChooseUnit(newLanguage);
    if (!currentLanguageUnit.xml_file) {
        // Fall back to English once. When English has no table either (its file missing on a
        // desktop), retrying could only loop: go on with an empty table, so every label keeps
        // its scene text and the fonts still follow the language.
        if (code != LanguageCode::English) ChooseUnit(LanguageCode::English);
        if (!currentLanguageUnit.xml_file) {
            platform::Log::Error(
                "[MyLog] no string table for English; going on with an empty table");
            Strings = StringMap();
            OnChangeLanguage.Invoke();
            return;
        }
    }
    Load(*currentLanguageUnit.xml_file);
}

void Language::Load(const TextAsset& table) {
    if (!table.refused.empty()) {
        // As a table the parser rejects: the previous strings stay.
        platform::Log::Error("String table " + table.name + " refused: " + table.refused);
        return;
    }
    StringTableRead read = ReadStringTable(table.text);
    WriteLog(read);
    // A table the parser rejects ends the selection: the previous strings stay.
    if (!read.WellFormed()) return;
    Strings = std::move(read.strings);
    // Without "Translation", or stopped at a comment, an instruction, text or a repeated
    // key: the strings read so far are in use, but the load is not complete, so no event.
    if (!read.Complete()) return;
    OnChangeLanguage.Invoke();
}

std::optional<std::string> Language::GetString(const std::string& name) const {
    auto it = Strings.find(name);
    if (it != Strings.end()) return it->second;
    platform::Log::Info("[MyLog] ContainsKey null - " + name);
    return std::nullopt;
}

void Language::PrintAllWords() const {
    std::string words;
    for (const auto& [key, value] : Strings) words += value + "\n";
    platform::Log::Info("[MyLog] Words:\n" + words);
}

void Language::PrintAllCharacters(bool uppercase) const {
    std::string chars = DistinctCharacters(JoinedValues(Strings));
    // Upper case comes with false: the flag reads the other way round.
    if (!uppercase) chars = ToUpper(chars);
    platform::Log::Info("[MyLog] Uniq chars:\n" + chars);
}

StringMap Language::GetHashtable(int, const std::string&) {
    return StringMap();
}

void Language::PrintAllChars(int id, const std::string& xml_path, const std::string& type) {
    const std::string chars = DistinctCharacters(JoinedValues(GetHashtable(id, xml_path)));
    if (type == "original") {
        platform::Log::Info("[MyLog] Uniq chars:\n" + chars);
    } else if (type == "upper") {
        platform::Log::Info("[MyLog] UNIQUE CHARS:\n" + ToUpper(chars));
    } else if (type == "lower") {
        platform::Log::Info("[MyLog] uniq chars:\n" + ToLower(chars));
    }
}

}  // namespace numerate::i18n
