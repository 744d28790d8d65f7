// The folders and the language on Windows: the data folder in the roaming application data
// folder (or where XDG_DATA_HOME says), the program's folder, the environment read wide.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "platform/app_paths.h"
#include "platform/system_language.h"
#include "platform/win/system_language_win.h"
#include "platform/win/wide.h"
#include "tests/support/fake_environment.h"

using namespace numerate::platform;
using numerate::testing::FakeEnvironment;

namespace {

// Checks how the data folder, the program's folder, the environment and the language are worked
// out on Windows. The data folder and the language are asked for through a getter, so those tests
// pass a FakeEnvironment and leave the process's own variables alone; the environment test sets a
// real variable and clears it. Values that depend on the machine, such as the roaming folder, are
// compared by their ending or against a second call.
TEST(WindowsPaths, TheDataFolderIsInTheRoamingApplicationDataUnlessAnAbsolutePathIsGiven) {
    FakeEnvironment none;
    const std::string roaming = DefaultPersistentDataPath(none.Getter());
    EXPECT_TRUE(roaming.ends_with("/AppData/Roaming/numerate")) << roaming;
    EXPECT_EQ(roaming.find('\\'), std::string::npos) << roaming;
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // A value counts when it names a drive or a server: backslashes turn into slashes and a
    // trailing separator is dropped before /numerate is added. A relative path, one without a
    // drive and an empty one fall back to the roaming folder.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "D:\\Data\\me\\"}}, "D:/Data/me/numerate"},
        {{{"XDG_DATA_HOME", "D:/Data/me"}}, "D:/Data/me/numerate"},
        {{{"XDG_DATA_HOME", "\\\\server\\share"}}, "//server/share/numerate"},
        {{{"XDG_DATA_HOME", "relative\\dir"}}, roaming},
        {{{"XDG_DATA_HOME", "/unix/style"}}, roaming},
        {{{"XDG_DATA_HOME", ""}, {"APPDATA", "D:\\elsewhere"}},
         roaming},  // the system's answer wins
    };
    for (const Case& c : cases) {
        FakeEnvironment env{c.env};
        EXPECT_EQ(DefaultPersistentDataPath(env.Getter()), c.expected);
    }
}

TEST(WindowsPaths, TheProgramsFolderHasForwardSlashesAndHoldsThisProgram) {
    const std::string folder = ProgramDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
    const DWORD a = ::GetFileAttributesW(win::Wide(folder + "/numerate_windows_tests.exe").c_str());
    EXPECT_NE(a, INVALID_FILE_ATTRIBUTES) << folder;
    EXPECT_EQ(AssetDirectory(), AssetDirectoryFor(folder));
}

TEST(WindowsPaths, TheEnvironmentIsReadAsUtf8) {
    // Text outside ASCII, with an emoji that takes a surrogate pair in UTF-16.
    const std::wstring value = L"C:\\\u0416\u00e9 \U0001F642";
    ASSERT_EQ(::_wputenv_s(L"NUMERATE_TEST_VALUE", value.c_str()), 0);
    EXPECT_EQ(ProcessEnvironment("NUMERATE_TEST_VALUE"), win::Utf8(value));
    ::_wputenv_s(L"NUMERATE_TEST_VALUE", L"");
    // An empty value makes _wputenv_s remove the variable, so this is the unset case.
    EXPECT_EQ(ProcessEnvironment("NUMERATE_TEST_VALUE"), "");
}

TEST(WindowsLanguage, TheLocaleVariablesWinOverWindowsOwnSetting) {
    const std::string windows = win::UserLanguageName();
    EXPECT_FALSE(windows.empty());
    FakeEnvironment none;
    EXPECT_EQ(DetectSystemLanguage(none.Getter()), LanguageFromLocale(windows)) << windows;
    FakeEnvironment german{{{"LANG", "de_DE.UTF-8"}}};
    EXPECT_EQ(DetectSystemLanguage(german.Getter()), SystemLanguage::German);
    // Windows writes its names with a hyphen.
    EXPECT_EQ(LanguageFromLocale("de-DE"), SystemLanguage::German);
    EXPECT_EQ(LanguageFromLocale("zh-Hant-TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(LanguageFromLocale("pt-BR"), SystemLanguage::Portuguese);
}

}  // namespace
