// The reader against damaged tables: seeded mutations of the English table must each give a
// result that keeps the reader's promises (and, under the sanitizers, touch no bad memory).
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "tests/i18n/table_files.h"

using namespace numerate::i18n;
using namespace numerate::i18n::test;

namespace {

// Whether a token does harm depends on where it lands: a comment inside a value is ignored, while
// one between the pairs ends the read. "\xC3" begins a two-byte UTF-8 character and lacks its
// second byte.
constexpr std::array<const char*, 14> kTokens = {"<!-- x -->",
                                                 "<?p?>",
                                                 "stray",
                                                 "<![CDATA[c]]>",
                                                 "&",
                                                 "&e;",
                                                 "&#0;",
                                                 "<",
                                                 ">",
                                                 "</string>",
                                                 "\xC3",
                                                 "\x01",
                                                 "<string name=\"main_title\">again</string>",
                                                 "<!DOCTYPE r>"};

std::string Mutate(std::string text, std::mt19937& random) {
    const auto at = [&](size_t size) {
        return std::uniform_int_distribution<size_t>(0, size)(random);
    };
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: {  // cut a span
            const size_t from = at(text.size());
            text.erase(from, at(std::min<size_t>(40, text.size() - from)));
            break;
        }
        case 1: {  // insert a token
            const std::string_view token = kTokens[at(kTokens.size() - 1)];
            size_t where = at(text.size());
            // A whole element goes in at a line's start, where it stays well-formed often
            // enough for the repeated key to be reached whatever the table's length.
            if (token.starts_with("<string ")) {
                const size_t line = text.find('\n', where);
                where = line == std::string::npos ? text.size() : line + 1;
            }
            text.insert(where, token);
            break;
        }
        case 2:  // overwrite a byte
            if (!text.empty()) text[at(text.size() - 1)] = static_cast<char>(at(255));
            break;
        default:  // truncate
            text.resize(at(text.size()));
            break;
    }
    return text;
}

}  // namespace

TEST(StringTableMutations, EveryResultKeepsTheReadersPromises) {
    const std::string english = ReadFile(StringTablePath("en"));
    const StringTableRead whole = ReadStringTable(english);
    // The starting table must be complete, or the outcomes below would say nothing about the
    // mutations.
    ASSERT_TRUE(whole.Complete());
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may draw other values in another one.
    std::mt19937 random(20261222);
    // One counter for each outcome, indexed by the enum's value, so a new outcome needs a larger
    // array.
    std::array<int, 7> outcomes{};
    for (int round = 0; round < 3000; ++round) {
        std::string text = english;
        // Rounds 0, 1 and 2 apply one, two and three mutations, and so on in turn. Each round
        // starts again from the undamaged table, so damage does not pile up.
        for (int k = 0, n = 1 + round % 3; k < n; ++k) text = Mutate(std::move(text), random);
        const StringTableRead read = ReadStringTable(text);
        ++outcomes[static_cast<size_t>(read.outcome)];
        // The ordered keys and the map must describe the same pairs: equal in number, and with
        // each listed key found in the map.
        ASSERT_EQ(read.strings.size(), read.keys.size()) << text;
        for (const std::string& key : read.keys) {
            ASSERT_EQ(read.strings.count(key), 1u) << key;
        }
        if (read.outcome == TableOutcome::Complete) {
            ASSERT_TRUE(read.log.empty()) << text;
        } else {
            ASSERT_EQ(read.log.size(), 1u) << text;
        }
        // These two outcomes leave no pairs at all, whereas a read that stopped partway may keep
        // those before the stop.
        if (read.outcome == TableOutcome::NotWellFormed ||
            read.outcome == TableOutcome::NoTranslation) {
            ASSERT_TRUE(read.strings.empty()) << text;
        }
    }
    // The mutations do reach the outcomes that matter, so the loop above tests something.
    EXPECT_GT(outcomes[static_cast<size_t>(TableOutcome::Complete)], 0);
    EXPECT_GT(outcomes[static_cast<size_t>(TableOutcome::NotWellFormed)], 0);
    EXPECT_GT(outcomes[static_cast<size_t>(TableOutcome::StoppedAtRepeatedKey)], 0);
}
