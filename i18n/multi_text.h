// MultiText: a localized rich-text label. While enabled it follows the language event and
// writes the label's text from the table in use (fixed text before and after the value) and
// the language's font; a disabled label (on a hidden panel) catches up when enabled again.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace numerate::i18n {

class MultiText : public platform::Component {
public:
    std::string text_key;       // empty: the label keeps its own text and only follows the font
    std::string before_string;  // put in front of the value
    std::string after_string;   // put behind the value
    bool log = false;           // log "[MyLog] RefreshText" on each refresh that looks up

    void OnLangChanged();
    // Applies the font of the language in use and, with a key, the text; does nothing before
    // the language has started.
    void RefreshText();

    bool subscribed() const { return subscription_ != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Event<>::Token subscription_ = 0;
};

}  // namespace numerate::i18n
