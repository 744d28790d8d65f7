// The device language on Windows: the user's display language (as "de-DE"), unless LC_ALL,
// LC_MESSAGES or LANG name one, as they do on the other desktops. The environment is read
// wide and handed on as UTF-8.
#include "platform/win/system_language_win.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/system_language.h"
#include "platform/win/wide.h"

namespace numerate::platform {
namespace win {

std::string UserLanguageName() {
    ULONG count = 0, size = 0;
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 1) {
        std::wstring names(size, L'\0');
        if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) &&
            names[0] != L'\0')
            return win::Utf8(names.c_str());  // the first of the list
    }
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) return win::Utf8(name);
    return "";
}

}  // namespace win

std::string ProcessEnvironment(const char* name) {
    const wchar_t* value = ::_wgetenv(win::Wide(name).c_str());
    return value ? win::Utf8(value) : "";
}

SystemLanguage DetectSystemLanguage(const EnvironmentGetter& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = getenv(variable);
        if (!value.empty()) return LanguageFromLocale(value);
    }
    return LanguageFromLocale(win::UserLanguageName());
}

}  // namespace numerate::platform
