// The localized label.
#include "i18n/multi_text.h"

#include "engine/game_object.h"
#include "engine/label.h"
#include "i18n/language.h"
#include "platform/log.h"

namespace numerate::i18n {

void MultiText::OnEnable() {
    // A token of 0 means not subscribed. Without this test a second enable would add another
    // listener and lose the first token, leaving that listener impossible to remove.
    if (subscription_ == 0)
        subscription_ = Language::OnChangeLanguage.AddListener([this] { OnLangChanged(); });
    RefreshText();
}

void MultiText::OnDisable() {
    if (subscription_ == 0) return;
    Language::OnChangeLanguage.RemoveListener(subscription_);
    // Clearing the token makes the later call from OnDestroy do nothing.
    subscription_ = 0;
}

// The event outlives every scene: never leave a listener behind that points at this label.
void MultiText::OnDestroy() {
    OnDisable();
}

void MultiText::OnLangChanged() {
    RefreshText();
}

void MultiText::RefreshText() {
    Language* language = Language::instance;
    if (!language) return;
    platform::LabelBase* label = GetComponent<platform::LabelBase>();
    // Set before the key is checked, so labels without a key, or with one the table lacks, still
    // change font.
    if (label) label->SetFont(language->currentLanguageUnit.font_asset);
    if (text_key.empty()) return;
    if (log) platform::Log::Info("[MyLog] RefreshText");
    const std::optional<std::string> value = language->GetString(text_key);
    if (!value) {
        platform::Log::Info("[MyLog] getString " + text_key + " is null! Using default text");
        return;
    }
    if (label) label->SetText(before_string + *value + after_string);
}

}  // namespace numerate::i18n
