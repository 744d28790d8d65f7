// The real scene when a string table file is missing on the desktop: the unit has no table,
// English without its table ends the fallback with an empty table, and the game goes on with
// the labels' scene texts.
#include "tests/i18n/locale_guard.h"
#include "tests/support/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "i18n/language.h"
#include "platform/files.h"
#include "platform/label.h"
#include "platform/selectable.h"

using namespace numerate;
using numerate::testing::SceneFixture;

namespace {

// The real file system, with the files whose paths end in `hidden` missing.
class HidingFileSystem final : public platform::FileSystem {
public:
    explicit HidingFileSystem(std::string hidden) : hidden_(std::move(hidden)) {}
    bool OpenForWrite(const std::string& p, Handle& h, std::string* e) override { return real().OpenForWrite(p, h, e); }
    bool Write(Handle h, std::string_view b, std::string* e) override { return real().Write(h, b, e); }
    bool Sync(Handle h, std::string* e) override { return real().Sync(h, e); }
    bool Close(Handle h, std::string* e) override { return real().Close(h, e); }
    bool Rename(const std::string& f, const std::string& t, std::string* e) override { return real().Rename(f, t, e); }
    bool Remove(const std::string& p, std::string* e) override { return real().Remove(p, e); }
    bool SyncDirectory(const std::string& p, std::string* e) override { return real().SyncDirectory(p, e); }
    std::optional<std::string> ReadAll(const std::string& p, std::string* e) override {
        if (Hidden(p)) {
            if (e) *e = "No such file or directory";
            return std::nullopt;
        }
        return real().ReadAll(p, e);
    }
    bool Exists(const std::string& p) override { return !Hidden(p) && real().Exists(p); }
    bool DirectoryExists(const std::string& p) override { return real().DirectoryExists(p); }
    bool CreateDirectories(const std::string& p, std::string* e) override { return real().CreateDirectories(p, e); }

private:
    static platform::FileSystem& real() { return platform::FileSystem::Real(); }
    bool Hidden(const std::string& p) const {
        return p.size() >= hidden_.size() && p.compare(p.size() - hidden_.size(), hidden_.size(), hidden_) == 0;
    }
    std::string hidden_;
};

class SceneMissingTable : public SceneFixture {
protected:
    std::string Title() { return Get<platform::TextLabel>("Canvas/Views/Languages/Title").text(); }
    i18n::test::LocaleGuard locale{"sv_SE.UTF-8"};  // a language without a unit
};

}  // namespace

TEST_F(SceneMissingTable, WithoutTheEnglishFileTheGameGoesOnWithAnEmptyTable) {
    HidingFileSystem files("/strings/en.xml");
    platform::ScopedFileSystem scoped(files);
    StartScene();
    i18n::Language& language = *i18n::Language::instance;
    EXPECT_EQ(language.LanguageUnits.front().xml_file, nullptr);
    EXPECT_EQ(language.currentLanguageUnit.name, "en");
    EXPECT_TRUE(language.Strings.empty());
    EXPECT_EQ(log.Count("[MyLog] no string table for English; going on with an empty table"), 1u);
    bool warned = false;
    for (const platform::LogLine& line : log.lines())
        warned |= line.text.rfind("String table missing: ", 0) == 0 && line.text.find("en.xml") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(Title(), "Language");  // the scene's own text
    Frames(120);                     // the game runs on

    Click("Canvas/Chrome/Footer/Languages");
    Seconds(1);
    Click("Canvas/Views/Languages/List/Language_fr");
    EXPECT_EQ(language.currentLanguageUnit.name, "fr");
    EXPECT_EQ(Title(), "Langue");
}

TEST_F(SceneMissingTable, AnotherLanguagesMissingFileFallsBackToEnglish) {
    locale.Set("fr_FR.UTF-8");
    HidingFileSystem files("/strings/fr.xml");
    platform::ScopedFileSystem scoped(files);
    StartScene();
    i18n::Language& language = *i18n::Language::instance;
    EXPECT_EQ(language.currentLanguageUnit.name, "en");
    EXPECT_EQ(language.GetString("languages_title"), "Language");
    EXPECT_EQ(log.Count("[MyLog] no string table for English; going on with an empty table"), 0u);
}
