// The developer operations: the words of the table in use, and the distinct characters that
// make the glyph inventory, with their exact log lines and case rules.
#include "i18n/text_case.h"
#include "tests/i18n/language_fixture.h"

using namespace numerate;
using namespace numerate::i18n;
using namespace numerate::i18n::test;

namespace {

class DeveloperOperations : public LanguageFixture {
protected:
    // A started language whose table holds exactly these values.
    void StartWith(std::vector<std::pair<std::optional<std::string>, std::string>> pairs) {
        BuildAndStart({{"en", LanguageCode::English, Table(pairs)}});
        log.Clear();
    }
    // The values joined in the table's own walk, which is what the operations read.
    std::string Walk() {
        std::string all;
        for (const auto& [key, value] : language().Strings) all += value;
        return all;
    }
};

}  // namespace

TEST_F(DeveloperOperations, PrintAllCharactersFalseUpperCasesEachLetterOnceInWalkOrder) {
    StartWith({{"one", "ab"}, {"two", "bca"}});
    language().PrintAllCharacters(false);
    // The walk meets "ab" then "bca" or the other way round; either way each letter once.
    const std::string expected = Walk() == "abbca" ? "ABC" : "BCA";
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] Uniq chars:\n" + expected}));
}

TEST_F(DeveloperOperations, PrintAllCharactersTrueKeepsTheCharactersAsWritten) {
    StartWith({{"one", "ab"}, {"two", "bca"}});
    language().PrintAllCharacters(true);
    const std::string expected = Walk() == "abbca" ? "abc" : "bca";
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] Uniq chars:\n" + expected}));
}

TEST_F(DeveloperOperations, PrintAllCharactersUpperCasesBeyondAscii) {
    StartWith({{"one", "ёжß é"}});
    language().PrintAllCharacters(false);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] Uniq chars:\nЁЖß É"}));
}

TEST_F(DeveloperOperations, PrintAllWordsLogsEachValueOnItsLine) {
    StartWith({{"one", "Hello"}, {"two", "Привет"}});
    language().PrintAllWords();
    const std::string expected = Walk() == "HelloПривет" ? "[MyLog] Words:\nHello\nПривет\n"
                                                         : "[MyLog] Words:\nПривет\nHello\n";
    EXPECT_EQ(log.texts(), (std::vector<std::string>{expected}));
}

TEST_F(DeveloperOperations, PrintAllWordsOfAnEmptyTable) {
    StartWith({});
    language().PrintAllWords();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] Words:\n"}));
}

TEST(GlyphInventory, GetHashtableIsAlwaysEmpty) {
    EXPECT_TRUE(Language::GetHashtable(0, "").empty());
    EXPECT_TRUE(Language::GetHashtable(3, "assets/strings/ru.xml").empty());
}

TEST(GlyphInventory, PrintAllCharsLogsByTypeAndNothingForAnyOtherType) {
    platform::LogCapture log;
    struct Case {
        const char* type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"original", {"[MyLog] Uniq chars:\n"}},
        {"upper", {"[MyLog] UNIQUE CHARS:\n"}},
        {"lower", {"[MyLog] uniq chars:\n"}},
        {"Upper", {}},
        {"LOWER", {}},
        {"", {}},
        {"upper ", {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        Language::PrintAllChars(1, "assets/strings/en.xml", c.type);
        EXPECT_EQ(log.texts(), c.lines) << "type \"" << c.type << "\"";
    }
}

TEST(GlyphInventory, DistinctCharactersKeepsFirstOccurrences) {
    EXPECT_EQ(DistinctCharacters(""), "");
    EXPECT_EQ(DistinctCharacters("abracadabra"), "abrcd");
    EXPECT_EQ(DistinctCharacters("日本語、日本"), "日本語、");
    EXPECT_EQ(DistinctCharacters("ёЁё"), "ёЁ");
}

TEST(GlyphInventory, CaseMappingIsSimpleAndUntailored) {
    EXPECT_EQ(ToUpper("straße ёлка ÿ"), "STRAßE ЁЛКА Ÿ");
    EXPECT_EQ(ToLower("ÀÉÎÕÜ ЁЛКА İ"), "àéîõü ёлка i");
    EXPECT_EQ(ToUpper("日本語 123 <color=#00c336>"), "日本語 123 <COLOR=#00C336>");
    EXPECT_EQ(ToUpper("\xff\xfe"
                      "a"),
              "\xff\xfe"
              "A");  // bytes that are not UTF-8 pass through
}
