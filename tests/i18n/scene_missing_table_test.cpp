// The real scene when a string table file is missing on the desktop: the unit has no table,
// English without its table ends the fallback with an empty table, and the game goes on with
// the labels' scene texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/label.h"
#include "engine/selectable.h"
#include "i18n/language.h"
#include "platform/files.h"
#include "platform/forwarding_file_system.h"
#include "tests/i18n/locale_guard.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

using namespace numerate;
using numerate::testing::SceneFixture;

namespace {

// The real file system, with the files whose paths end in `hidden` missing.
class HidingFileSystem final : public platform::ForwardingFileSystem {
public:
    explicit HidingFileSystem(std::string hidden) : hidden_(std::move(hidden)) {}
    std::optional<std::string> ReadAll(const std::string& p, size_t maxBytes,
                                       std::string* e) override {
        if (Hidden(p)) {
            if (e) *e = "No such file or directory";
            return std::nullopt;
        }
        return ForwardingFileSystem::ReadAll(p, maxBytes, e);
    }
    bool Exists(const std::string& p) override {
        return !Hidden(p) && ForwardingFileSystem::Exists(p);
    }

private:
    bool Hidden(const std::string& p) const {
        return p.size() >= hidden_.size() &&
               p.compare(p.size() - hidden_.size(), hidden_.size(), hidden_) == 0;
    }
    std::string hidden_;
};

// The real file system, with the file whose path ends in `name` read from `replacement`.
class ReplacingFileSystem final : public platform::ForwardingFileSystem {
public:
    ReplacingFileSystem(std::string name, std::string replacement)
        : name_(std::move(name)), replacement_(std::move(replacement)) {}
    std::optional<std::string> ReadAll(const std::string& p, size_t maxBytes,
                                       std::string* e) override {
        return ForwardingFileSystem::ReadAll(Replaced(p), maxBytes, e);
    }
    bool Exists(const std::string& p) override { return ForwardingFileSystem::Exists(Replaced(p)); }

private:
    std::string Replaced(const std::string& p) const {
        const bool match = p.size() >= name_.size() &&
                           p.compare(p.size() - name_.size(), name_.size(), name_) == 0;
        return match ? replacement_ : p;
    }
    std::string name_, replacement_;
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
        warned |= line.text.rfind("String table missing: ", 0) == 0 &&
                  line.text.find("en.xml") != std::string::npos;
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

// A table file over 1 MiB (one of 57 MB froze the window for seconds) or a named pipe in its
// place is refused unread, and the language switch goes as for a table the parser rejects:
// the strings shown stay, and the game runs on.
TEST_F(SceneMissingTable, AHugeTableOrAPipeIsRefusedLikeAMalformedOne) {
    numerate::testing::TempDir files;
    const std::string huge = files.File("huge.xml");
    ASSERT_TRUE(platform::WriteFileAtomic(huge, "<?xml version=\"1.0\"?><Root><Translation>" +
                                                    std::string((1 << 20), ' ') +
                                                    "</Translation></Root>"));
    const std::string pipe = files.File("pipe.xml");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {huge, huge + " is larger than 1 MiB"},
        {pipe, pipe + " is a named pipe, not a regular file"}};
    for (const auto& [replacement, reason] : cases) {
        SCOPED_TRACE(replacement);
        ReplacingFileSystem replacing("/strings/fr.xml", replacement);
        platform::ScopedFileSystem scoped(replacing);
        log.Clear();
        StartScene();
        i18n::Language& language = *i18n::Language::instance;
        ASSERT_EQ(language.currentLanguageUnit.name, "en");
        Frames(120);
        Click("Canvas/Chrome/Footer/Languages");
        Seconds(1);
        Click("Canvas/Views/Languages/List/Language_fr");
        EXPECT_EQ(language.currentLanguageUnit.name, "fr");
        EXPECT_EQ(log.Count("String table fr.xml refused: " + reason), 1u);
        EXPECT_EQ(Title(), "Language");  // the English strings stay
        Click("Canvas/Views/Languages/List/Language_de");
        EXPECT_EQ(Title(), "Sprache");
    }
}
