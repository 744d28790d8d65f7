// Font resolution: the packaged fonts are found, and a missing one falls back with a log line.
#include "i18n/font_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app_paths.h"
#include "platform/log.h"

using namespace numerate;
using namespace numerate::i18n;
using platform::LogLevel;
using platform::LogLine;

namespace {

// Resolving with search_ looks only under the scratch root, so the result depends on what the test
// touched and not on the fonts installed on the machine.
class ScratchFonts : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of two tests apart even when both see the same seed,
        // for instance when they run as separate processes.
        root_ =
            std::filesystem::temp_directory_path() /
            ("numerate_fonts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and a font file left by it would turn a
        // missing font into a found one.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // The first root stands for the system fonts and the second for the assets. Only the paths
        // are set, so until a test touches a file neither folder exists.
        search_ = {(root_ / "sys").string(), (root_ / "npm").string()};
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Four bytes of text are enough because resolution goes by the file being there, not by its
    // content. The parent folders come first, since an ofstream creates none and would fail
    // without a word. The stream is a temporary, so the file is closed before the resolver looks.
    void Touch(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "font";
    }

    std::filesystem::path root_;
    FontSearch search_;
};

}  // namespace

// This test uses the default search, so it needs the real fonts on the machine that runs it.
TEST(FontPaths, PackagedFontsResolveWithoutALogLine) {
#ifdef _WIN32  // the fonts come beside the program
    const std::string fonts = platform::AssetDirectory() + "/fonts";
#else  // Debian's packages
    const std::string fonts = "/usr/share/fonts";
#endif
    // The capture opens before the first resolve, so the empty check at the end covers all the
    // calls in between.
    platform::LogCapture capture;
    EXPECT_EQ(ResolveFont(FontRole::Interface).path, fonts + "/opentype/inter/Inter-Regular.otf");
    const FontFile japanese = ResolveFont(FontRole::Japanese);
    EXPECT_EQ(japanese.path, fonts + "/opentype/noto/NotoSansCJK-Regular.ttc");
    // Japanese and Chinese share one collection file and differ only in the face, 0 and 2, so a
    // wrong index would still open a font but draw the other language's design.
    EXPECT_EQ(japanese.faceIndex, 0);
    EXPECT_EQ(ResolveFont(FontRole::Chinese).faceIndex, 2);
    const FontFile icon = ResolveFont(FontRole::Icon);
    // The icon font is looked for among the assets on every platform, unlike the text fonts, whose
    // root changes with the platform.
    EXPECT_EQ(icon.path, platform::AssetDirectory() + "/fonts/icons-solid.ttf");
    EXPECT_FALSE(icon.fallback);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ScratchFonts, OwnFontWinsWhenPresent) {
    Touch(search_.systemFonts + "/opentype/inter/Inter-Regular.otf");
    // The fallback is present as well, so the test proves the order of preference and not just
    // that the only file is found.
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    platform::LogCapture capture;
    const FontFile font = ResolveFont(FontRole::Interface, search_);
    EXPECT_EQ(font.path, search_.systemFonts + "/opentype/inter/Inter-Regular.otf");
    EXPECT_FALSE(font.fallback);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ScratchFonts, MissingFontFallsBackToDejaVuWithAWarning) {
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    platform::LogCapture capture;
    const FontFile icon = ResolveFont(FontRole::Icon, search_);
    EXPECT_EQ(icon.path, search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(icon.fallback);
    // Comparing the whole vector fixes the number of lines, the level and the exact text, so a new
    // wording in the resolver has to be repeated here. The missing path lies under the assets and
    // the substitute under the system fonts.
    EXPECT_EQ(
        capture.lines(),
        (std::vector<LogLine>{{LogLevel::Warning, "Font missing: " + search_.assets +
                                                      "/fonts/icons-solid.ttf (icon font); using " +
                                                      search_.systemFonts +
                                                      "/truetype/dejavu/DejaVuSans.ttf instead"}}));
}

TEST_F(ScratchFonts, MissingCjkFontPrefersTheDroidFallback) {
    Touch(search_.systemFonts + "/truetype/droid/DroidSansFallbackFull.ttf");
    // With both fallbacks present, the result shows that a CJK role tries Droid before DejaVu.
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    platform::LogCapture capture;
    const FontFile font = ResolveFont(FontRole::Chinese, search_);
    EXPECT_EQ(font.path, search_.systemFonts + "/truetype/droid/DroidSansFallbackFull.ttf");
    // The index 2 belongs to the Noto collection. It must go back to 0 with the substitute, a
    // plain .ttf whose only face is 0.
    EXPECT_EQ(font.faceIndex, 0);
    EXPECT_TRUE(font.fallback);
    EXPECT_EQ(capture.lines().size(), 1u);
}

// Without any CJK font the labels are still drawn, in a font without the glyphs: the log says
// they are missing, not that a fallback stands in.
TEST_F(ScratchFonts, NoCjkFontAtAllSaysTheGlyphsAreMissing) {
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    for (FontRole role : {FontRole::Japanese, FontRole::Chinese}) {
        // A new capture in each pass holds each role to exactly one line of its own.
        platform::LogCapture capture;
        const FontFile font = ResolveFont(role, search_);
        EXPECT_EQ(font.path, search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
        EXPECT_TRUE(font.lacksGlyphs);
        EXPECT_EQ(capture.lines(),
                  (std::vector<LogLine>{
                      {LogLevel::Error,
                       "Font missing: " + search_.systemFonts +
                           "/opentype/noto/NotoSansCJK-Regular.ttc (" + FontRoleName(role) +
                           " font) and every fallback with its glyphs; its "
                           "labels show boxes in " +
                           search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf"}}));
    }
}

// Without a CJK font but with the game's subset of the language names, the names are drawn
// from it and the log says what to install.
TEST_F(ScratchFonts, WithoutACjkFontTheLanguageNamesComeFromTheGamesSubset) {
    // DejaVu is there too, so the subset has to win over a font that would otherwise be taken with
    // lacksGlyphs set.
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    Touch(search_.assets + "/fonts/language-names.otf");
    for (FontRole role : {FontRole::Japanese, FontRole::Chinese}) {
        platform::LogCapture capture;
        const FontFile font = ResolveFont(role, search_);
        EXPECT_EQ(font.path, search_.assets + "/fonts/language-names.otf");
        // The two flags tell apart a font that can draw the language names but not the labels, and
        // one that has no CJK glyphs.
        EXPECT_TRUE(font.namesOnly);
        EXPECT_FALSE(font.lacksGlyphs);
        EXPECT_EQ(
            capture.lines(),
            (std::vector<LogLine>{
                {LogLevel::Warning, "Font missing: " + search_.systemFonts +
                                        "/opentype/noto/NotoSansCJK-Regular.ttc (" +
                                        FontRoleName(role) + " font); using " + search_.assets +
                                        "/fonts/language-names.otf, which has only the "
                                        "languages' names: install fonts-noto-cjk for the "
                                        "labels"}}));
    }
}

TEST_F(ScratchFonts, OnlyAFontWithTheCjkGlyphsCountsAsInstalled) {
    struct Case {
        std::vector<std::string> files;
        bool installed;
    };
    const std::string sys = search_.systemFonts, assets = search_.assets;
    // The subset alone does not count as installed, since it cannot draw the labels. The first
    // file of each case also names it in a failure message.
    const std::vector<Case> cases = {
        {{sys + "/opentype/noto/NotoSansCJK-Regular.ttc"}, true},
        {{sys + "/truetype/droid/DroidSansFallbackFull.ttf"}, true},
        {{assets + "/fonts/language-names.otf", sys + "/truetype/dejavu/DejaVuSans.ttf"}, false},
        {{sys + "/truetype/dejavu/DejaVuSans.ttf"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing and Touch makes the folders again. Otherwise the Noto file
        // of the first case would still be there in the third and make it true instead of false.
        std::filesystem::remove_all(root_);
        for (const std::string& f : c.files) Touch(f);
        platform::LogCapture capture;
        // The last case has no files, so indexing its first element for the message would be
        // undefined behaviour.
        EXPECT_EQ(CjkFontInstalled(search_), c.installed) << (c.files.empty() ? "" : c.files[0]);
        EXPECT_TRUE(capture.lines().empty()) << "it only looks";
    }
}

TEST_F(ScratchFonts, NothingAtAllIsAnErrorAndAnEmptyPathNotACrash) {
    platform::LogCapture capture;
    const FontFile font = ResolveFont(FontRole::Japanese, search_);
    EXPECT_TRUE(font.path.empty());
    // The flag is set even though nothing was found: it means "not the role's own font" and
    // promises no usable path, so a caller has to check the path for being empty.
    EXPECT_TRUE(font.fallback);
    EXPECT_EQ(capture.lines(),
              (std::vector<LogLine>{
                  {LogLevel::Error, "Font missing: " + search_.systemFonts +
                                        "/opentype/noto/NotoSansCJK-Regular.ttc (Japanese font) "
                                        "and every fallback; its labels show no glyphs"}}));
}

TEST_F(ScratchFonts, AFolderOfTheFontsNameIsNotAFont) {
    // A bare existence check would accept this folder and return it as the role's own font, with
    // fallback false. The test holds the resolver to regular files.
    std::filesystem::create_directories(search_.systemFonts + "/opentype/inter/Inter-Regular.otf");
    Touch(search_.systemFonts + "/truetype/dejavu/DejaVuSans.ttf");
    platform::LogCapture capture;
    EXPECT_TRUE(ResolveFont(FontRole::Interface, search_).fallback);
}

TEST(FontPaths, LanguageTagsPickTheirFonts) {
    EXPECT_EQ(FontRoleForTag("jp"), FontRole::Japanese);
    EXPECT_EQ(FontRoleForTag("cn"), FontRole::Chinese);
    // Tags match exactly: the upper-case "JP" and the empty tag get the interface font like the
    // languages that need no CJK glyphs.
    for (const char* tag : {"en", "ru", "de", "fr", "es", "pt", "", "JP"})
        EXPECT_EQ(FontRoleForTag(tag), FontRole::Interface) << tag;
    EXPECT_EQ(StringTablePath("ru"), platform::AssetDirectory() + "/strings/ru.xml");
}
