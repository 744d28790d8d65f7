// The save file as text for numerate-save: every member printed in order, printed lines
// read back to the same values, assignments, and unknown names or bad values refused.
#include "persist/data_file_text.h"

#include <gtest/gtest.h>

using namespace numerate;
using namespace numerate::persist;

namespace {

// Values that are awkward to print: a negative score, the largest 32-bit integer, and a string
// with a quote, a backslash, a newline and characters beyond ASCII. Members not set here keep what
// DefaultDataFile(0) gives, and the expected lines below rely on that for sound and tester.
DataFile Sample() {
    DataFile f = DefaultDataFile(0);
    f.rated = true;
    f.best_score = -3;
    f.best_level = 4;
    f.games_played = 2147483647;
    f.custom_language = "a\"b\\c\n日本";
    f.language = core::LanguageCode::English;
    // Neither 0.1f nor 1e-7f is exact in binary, so these check that a float prints in a short
    // form ("0.1", "1e-07") and not with its rounding error.
    f.TotalAnswerTime =
        std::make_shared<core::StatisticUnit>(core::StatisticUnit{0.1f, 1e-7f, 3, 12345.5f});
    // Copies the pointer and not the record. This sharing is what prints as "@TotalAnswerTime" in
    // place of four numbers.
    f.CorrectSums = f.TotalAnswerTime;
    f.TotalSums.reset();
    return f;
}

}  // namespace

TEST(DataFileText, PrintsEveryMemberInOrder) {
    // The newline comes out as \x0a and the quote and backslash are escaped, while the UTF-8 bytes
    // of 日本 stay as they are.
    std::vector<std::string> expected = {"sound=true",
                                         "rated=true",
                                         "tester=false",
                                         "best_score=-3",
                                         "best_level=4",
                                         "games_played=2147483647",
                                         "custom_language=\"a\\\"b\\\\c\\x0a日本\"",
                                         "language=10",
                                         "TotalAnswerTime.add=0.1",
                                         "TotalAnswerTime.sub=1e-07",
                                         "TotalAnswerTime.mult=3",
                                         "TotalAnswerTime.div=12345.5",
                                         "TotalSums=null",
                                         "CorrectSums=@TotalAnswerTime"};
    EXPECT_EQ(DataFileLines(Sample()), expected);
}

TEST(DataFileText, PrintedLinesSetBackTheSameValues) {
    DataFile source = Sample();
    // A record of its own, so its four numbers are printed and not a reference. They are negative
    // zero, the smallest normal float, the largest float and a whole number.
    source.CorrectSums = std::make_shared<core::StatisticUnit>(
        core::StatisticUnit{-0.0f, 1.17549435e-38f, 3.40282347e+38f, 7});
    source.custom_language.reset();
    DataFile target = DefaultDataFile(99);
    // Lines are applied in printed order, so "CorrectSums=@..." style references would come after
    // the record they name.
    for (const std::string& line : DataFileLines(source)) {
        std::string error;
        EXPECT_TRUE(SetDataFileField(target, line, &error)) << line << ": " << error;
    }
    EXPECT_EQ(DataFileLines(target), DataFileLines(source));
}

TEST(DataFileText, Assignments) {
    struct Case {
        const char* assignment;
        const char* line;  // the line that changes, as printed afterwards
    };
    // Unquoted text is taken as it stands, except that null means no string. An empty value gives
    // an empty string, which is different from null. Escapes such as \x41 are read inside quotes.
    const Case cases[] = {
        {"sound=false", "sound=false"},
        {"tester=1", "tester=true"},
        {"best_level=-7", "best_level=-7"},
        {"custom_language=plain text", "custom_language=\"plain text\""},
        {"custom_language=null", "custom_language=null"},
        {"custom_language=\"\\x41\"", "custom_language=\"A\""},
        {"custom_language=", "custom_language=\"\""},
        {"language=30", "language=30"},
        {"TotalSums=null", "TotalSums=null"},
        {"TotalSums.div=2.5", "TotalSums.div=2.5"},
    };
    for (const auto& c : cases) {
        DataFile f = DefaultDataFile(0);
        std::string error;
        ASSERT_TRUE(SetDataFileField(f, c.assignment, &error)) << c.assignment << ": " << error;
        auto lines = DataFileLines(f);
        // Looks for the whole line at any position and does not check that the other lines stayed
        // the same.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.assignment;
    }
}

TEST(DataFileText, ChangingAMemberOfANullRecordMakesARecordOfZeros) {
    DataFile f;
    std::string error;
    ASSERT_TRUE(SetDataFileField(f, "CorrectSums.mult=4", &error)) << error;
    ASSERT_TRUE(f.CorrectSums);
    // The record did not exist before, so the three members not named must be zero.
    EXPECT_EQ(*f.CorrectSums, (core::StatisticUnit{0, 0, 4, 0}));
    // The record now holds mult=4, so "new" has to replace its contents and not merely fill in a
    // missing record.
    ASSERT_TRUE(SetDataFileField(f, "CorrectSums=new", &error)) << error;
    EXPECT_EQ(*f.CorrectSums, core::StatisticUnit{});
}

TEST(DataFileText, RejectsUnknownNamesAndBadValues) {
    // 2147483648 is one more than a 32-bit integer holds, and 12abc shows that the whole value
    // must be a number, not just its start. An empty value is refused for language although
    // custom_language accepts one.
    const std::pair<const char*, const char*> cases[] = {
        {"sound", "Not name=value: sound"},
        {"volume=3", "No member volume"},
        {"TotalSums.avg=3", "No member TotalSums.avg"},
        {"sound=yes", "Bad value for sound (true or false): yes"},
        {"best_score=2147483648", "Bad value for best_score (a 32-bit integer): 2147483648"},
        {"best_score=12abc", "Bad value for best_score (a 32-bit integer): 12abc"},
        {"language=", "Bad value for language (a language code): "},
        {"custom_language=\"open", "Bad value for custom_language (a quoted string): \"open"},
        {"custom_language=\"\\q\"", "Bad value for custom_language (a quoted string): \"\\q\""},
        {"TotalSums=zero", "Bad value for TotalSums (null or new): zero"},
        {"TotalSums.add=one", "Bad value for TotalSums.add (a number): one"},
    };
    for (const auto& [assignment, message] : cases) {
        DataFile f = DefaultDataFile(0);
        std::string error;
        EXPECT_FALSE(SetDataFileField(f, assignment, &error)) << assignment;
        EXPECT_EQ(error, message);
    }
}
