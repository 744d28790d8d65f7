// Sets the device's language for a test through the locale variables and puts the previous
// values back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace numerate::i18n::test {

#ifdef _WIN32  // the C library of Windows sets and removes variables with _putenv_s
inline int setenv(const char* name, const char* value, int) {
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
#endif

class LocaleGuard {
public:
    explicit LocaleGuard(const std::string& locale) {
        for (int i = 0; i < kCount; ++i) {
            const char* value = std::getenv(kNames[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set(locale);
    }
    ~LocaleGuard() {
        for (int i = 0; i < kCount; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // LC_ALL wins over the others; an empty name leaves every variable unset.
    void Set(const std::string& locale) {
        for (const char* name : kNames) unsetenv(name);
        if (!locale.empty()) setenv("LC_ALL", locale.c_str(), 1);
    }

private:
    static constexpr int kCount = 3;
    static constexpr const char* kNames[kCount] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[kCount];
};

}  // namespace numerate::i18n::test
