// The string tables shipped in assets/strings: each loads whole, all hold the same keys as
// the catalogue in i18n/KEYS.md, and each is a translation rather than a copy of English.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "tests/i18n/table_files.h"

using namespace numerate::i18n;
using namespace numerate::i18n::test;

namespace {

// Turns the keys, which the reader keeps in document order, into a sorted set, so that a
// difference in order alone does not count. The test that uses it compares the ordered vectors
// separately.
std::set<std::string> KeySet(const StringTableRead& read) {
    return {read.keys.begin(), read.keys.end()};
}

// Lists the keys of `a` that `b` lacks, with a space before each: {x, y, z} against {y} gives " x
// z". It works in one direction, so the key test calls it twice, once for missing and once for
// extra keys.
std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const std::string& key : a)
        if (!b.count(key)) out += " " + key;
    return out;
}

}  // namespace

class ShippedTable : public testing::TestWithParam<const char*> {};

TEST_P(ShippedTable, LoadsCompletelyWithoutALogLine) {
    const std::string path = StringTablePath(GetParam());
    // The assertion ends the test here, so an absent file is reported by its path and not as a
    // puzzling read failure.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const StringTableRead read = ReadShippedTable(GetParam());
    EXPECT_EQ(read.outcome, TableOutcome::Complete) << read.problem << " at line " << read.line;
    EXPECT_TRUE(read.log.empty());
    // An element without text still reads as a pair with an empty value and leaves the outcome
    // Complete, so blank translations have to be looked for separately.
    for (const auto& [key, value] : read.strings)
        EXPECT_FALSE(value.empty()) << GetParam() << ": " << key;
}

TEST_P(ShippedTable, HasExactlyTheKeysOfTheEnglishTableInTheSameOrder) {
    // For the tag "en" this compares the table with itself, which holds trivially; the other tags
    // do the real work.
    const StringTableRead english = ReadShippedTable("en");
    const StringTableRead read = ReadShippedTable(GetParam());
    const std::set<std::string> englishKeys = KeySet(english);
    const std::set<std::string> keys = KeySet(read);
    EXPECT_EQ(keys, englishKeys) << "missing:" << Difference(englishKeys, keys)
                                 << "; extra:" << Difference(keys, englishKeys);
    EXPECT_EQ(read.keys, english.keys);  // same order keeps the tables easy to compare by eye
}

// Every table but the English reference (kTableTags starts with it).
class TranslatedTable : public testing::TestWithParam<const char*> {};

TEST_P(TranslatedTable, IsATranslationNotACopyOfEnglish) {
    const StringTableRead english = ReadShippedTable("en");
    const StringTableRead read = ReadShippedTable(GetParam());
    std::string same;
    int count = 0;
    for (const auto& [key, value] : read.strings) {
        const auto it = english.strings.find(key);
        // A key that English lacks is not counted here; the comparison of the key sets reports it.
        if (it != english.strings.end() && it->second == value) {
            ++count;
            same += " " + key + "=\"" + value + "\"";
        }
    }
    // A few words are spelt the same in English and a neighbour (French "Division").
    EXPECT_LE(count, 4) << GetParam() << " repeats English in" << same;
}

TEST_P(ShippedTable, HoldsNoIconGlyphs) {
    // Icon glyphs come from the icon font; a table's text is drawn with its language's font.
    const StringTableRead read = ReadShippedTable(GetParam());
    for (const auto& [key, value] : read.strings) {
        // The value is decoded first because a glyph such as U+F529 takes three bytes in UTF-8,
        // and no single byte would show what it is.
        const std::vector<char32_t> chars = CodePoints(value);
        EXPECT_TRUE(std::none_of(chars.begin(), chars.end(), IsPrivateUse))
            << GetParam() << ": " << key;
    }
}

// The tag becomes the suffix of the test name, which GoogleTest limits to ASCII letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tags, ShippedTable, testing::ValuesIn(kTableTags),
                         [](const testing::TestParamInfo<const char*>& tp) {
                             return std::string(tp.param);
                         });
// Skipping the first entry relies on English being first in kTableTags. With another order English
// would be compared with itself and fail, and some translation would go unchecked.
INSTANTIATE_TEST_SUITE_P(Tags, TranslatedTable,
                         testing::ValuesIn(kTableTags.begin() + 1, kTableTags.end()),
                         [](const testing::TestParamInfo<const char*>& tp) {
                             return std::string(tp.param);
                         });

TEST(ShippedTables, KeysAreSnakeCaseAndTheCodeKeysArePresent) {
    const StringTableRead english = ReadShippedTable("en");
    // Takes "games_played" and "level_2", but not "Level", "2nd", "games_" or "games__played": a
    // part after an underscore may begin with a digit, the key itself may not.
    const std::regex snake("[a-z][a-z0-9]*(_[a-z0-9]+)*");
    for (const std::string& key : english.keys) EXPECT_TRUE(std::regex_match(key, snake)) << key;
    EXPECT_TRUE(english.strings.count("games_played"));
    EXPECT_TRUE(english.strings.count("results"));
}

TEST(ShippedTables, CatalogueListsExactlyTheKeysOfTheTables) {
    const std::string catalogue = ReadFile(std::string(NUMERATE_SOURCE_DIR) + "/i18n/KEYS.md");
    ASSERT_FALSE(catalogue.empty());
    std::vector<std::string> listed;
    // Takes the key from the first cell of a row such as "| `score` | ...". The multiline flag
    // lets ^ match at each line start, and rows whose first cell has no backquotes are passed
    // over.
    const std::regex row(R"(^\| `([^`]+)` \|)", std::regex::multiline);
    for (auto it = std::sregex_iterator(catalogue.begin(), catalogue.end(), row);
         it != std::sregex_iterator(); ++it)
        listed.push_back((*it)[1]);
    const StringTableRead english = ReadShippedTable("en");
    // Both sides are vectors, so the catalogue must also keep the order of the table and list no
    // key twice.
    EXPECT_EQ(listed, english.keys);
}

TEST(ShippedTables, FolderHoldsNoOtherTable) {
    std::set<std::string> found;
    // The iterator does not descend, but a subfolder is itself an entry and would fail the
    // comparison by its name.
    for (const auto& entry : std::filesystem::directory_iterator(StringTableFolder()))
        found.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const char* tag : kTableTags) expected.insert(std::string(tag) + ".xml");
    EXPECT_EQ(found, expected);
}
