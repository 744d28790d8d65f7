// The string-table reader: what a table yields, where a read stops and what it logs.
#include "i18n/string_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace numerate;
using namespace numerate::i18n;
using platform::LogLevel;
using platform::LogLine;

namespace numerate::platform {
// Readable failure messages for log lines.
void PrintTo(const LogLine& line, std::ostream* out) {
    *out << (line.level == LogLevel::Info      ? "Info"
             : line.level == LogLevel::Warning ? "Warning"
                                               : "Error")
         << " \"" << line.text << "\"";
}
}  // namespace numerate::platform

namespace {

// A table with the given children of "Translation", one a line from line 4 on.
std::string Table(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n<Translation>\n" + children +
           "</Translation>\n</Language>\n";
}

// Builds the vector that read.keys is compared with, so the order of the arguments matters.
std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
    return {keys.begin(), keys.end()};
}

}  // namespace

TEST(StringTable, ReadsEveryPairInDocumentOrderWithoutLogging) {
    const StringTableRead read = ReadStringTable(
        Table("  <string name=\"score\">Score</string>\n"
              "  <any name=\"level\">Level</any>\n"  // the element name is not examined
              "  <string name=\"Score\">Other case</string>\n"));
    EXPECT_EQ(read.outcome, TableOutcome::Complete);
    // WellFormed() speaks of the XML and Complete() of the whole read. They differ when a sound
    // document has no table or its read stops early.
    EXPECT_TRUE(read.WellFormed());
    EXPECT_TRUE(read.Complete());
    // Keys are case-sensitive: "score" and "Score" are two entries and not a repeat.
    EXPECT_EQ(read.keys, Keys({"score", "level", "Score"}));
    EXPECT_EQ(read.strings.size(), 3u);
    EXPECT_EQ(read.strings.at("score"), "Score");
    EXPECT_EQ(read.strings.at("level"), "Level");
    EXPECT_EQ(read.strings.at("Score"), "Other case");
    EXPECT_TRUE(read.log.empty());
    // The line stays 0 when there is no stop or error to point at.
    EXPECT_EQ(read.line, 0);
}

TEST(StringTable, EmptyTranslationIsACompleteEmptyTable) {
    // White space between the tags does not count as text, or the second form would stop with
    // StoppedAtText.
    for (const char* text :
         {"<root><Translation/></root>", "<root><Translation>\n   \n\t</Translation></root>"}) {
        const StringTableRead read = ReadStringTable(text);
        EXPECT_EQ(read.outcome, TableOutcome::Complete) << text;
        EXPECT_TRUE(read.strings.empty()) << text;
        EXPECT_TRUE(read.log.empty()) << text;
    }
}

TEST(StringTable, MissingTranslationLogsAndGivesAnEmptyTable) {
    for (const char* text : {
             "<root/>",
             "<root><translation><s name=\"a\">x</s></translation></root>",  // the name is
                                                                             // case-sensitive
             "<root><?Translation not an element?><Other/></root>",
             "<root><x><Translation><s name=\"a\">x</s></Translation></x></root>",  // only a child
                                                                                    // counts
             "<Translation><s name=\"a\">x</s></Translation>",  // the document element itself is
                                                                // not it
         }) {
        const StringTableRead read = ReadStringTable(text);
        // The document is sound XML and merely lacks the table, so the outcome is neither
        // NotWellFormed nor Complete.
        EXPECT_EQ(read.outcome, TableOutcome::NoTranslation) << text;
        EXPECT_TRUE(read.WellFormed()) << text;
        EXPECT_FALSE(read.Complete()) << text;
        EXPECT_TRUE(read.strings.empty()) << text;
        // The level is Info, unlike the Error lines for malformed text and for stopped reads.
        EXPECT_EQ(read.log,
                  (std::vector<LogLine>{{LogLevel::Info, "[MyLog] no Translation in file"}}))
            << text;
    }
}

TEST(StringTable, OnlyTheFirstTranslationChildIsRead) {
    // The second table would both repeat "a" and hold a comment, and either would end a read. The
    // Complete outcome therefore shows that it was not looked at for pairs.
    const StringTableRead read = ReadStringTable(
        "<root><!-- before --><Other name=\"x\">o</Other>"
        "<Translation><s name=\"a\">first</s></Translation>"
        "<Translation><s name=\"a\">second</s><s name=\"b\">b</s><!-- never seen "
        "--></Translation></root>");
    EXPECT_EQ(read.outcome, TableOutcome::Complete);
    EXPECT_EQ(read.keys, Keys({"a"}));
    EXPECT_EQ(read.strings.at("a"), "first");
}

TEST(StringTable, AnElementWithoutNameIsStoredUnderTheEmptyKey) {
    // The attribute name is case-sensitive, so an element with "Name" counts as unnamed too and
    // meets the empty key already stored.
    const StringTableRead read =
        ReadStringTable(Table("<s>no name</s>\n<s Name=\"a\">wrong case</s>\n"));
    EXPECT_EQ(read.outcome, TableOutcome::StoppedAtRepeatedKey);  // both have the empty key
    EXPECT_EQ(read.keys, Keys({""}));
    EXPECT_EQ(read.strings.at(""), "no name");

    // A single unnamed element is an ordinary pair with the key "", so the read goes on to the
    // end.
    const StringTableRead one = ReadStringTable(Table("<s name=\"a\">A</s>\n<s>unnamed</s>\n"));
    EXPECT_EQ(one.outcome, TableOutcome::Complete);
    EXPECT_EQ(one.strings.at(""), "unnamed");
}

TEST(StringTable, ValueIsAllTextInsideTheElement) {
    // The value joins the pieces of text at every depth in document order: "Hello ", "bold ",
    // "deep" and " end" become "Hello bold deep end". The inner tags, the comment and the
    // instruction add nothing.
    const StringTableRead read = ReadStringTable(Table(
        "<s name=\"nested\">Hello <b>bold <i>deep</i></b> end<!-- c --><?p x?></s>\n"
        "<s name=\"spaces\">  two  words </s>\n"
        "<s name=\"gaps\"><b>x</b>\n  <i>y</i></s>\n"  // white space between elements is ignored
        "<s name=\"blank\">   </s>\n"
        "<s name=\"empty\"/>\n"
        "<s name=\"rich\">&lt;color=#00C336&gt;ok&lt;/color&gt;</s>\n"
        "<s name=\"cdata\">a<![CDATA[<b>&amp;</b>]]>z</s>\n"));
    // Ends the test if the read is not complete, since at() on a missing key would throw.
    ASSERT_EQ(read.outcome, TableOutcome::Complete);
    EXPECT_EQ(read.strings.at("nested"), "Hello bold deep end");
    // White space next to words is kept as written, while a piece made of nothing else is dropped,
    // as "gaps" and "blank" show.
    EXPECT_EQ(read.strings.at("spaces"), "  two  words ");
    EXPECT_EQ(read.strings.at("gaps"), "xy");
    EXPECT_EQ(read.strings.at("blank"), "");
    EXPECT_EQ(read.strings.at("empty"), "");
    // The references are resolved after the markup is recognised, so the result is plain text with
    // angle brackets and not a nested element.
    EXPECT_EQ(read.strings.at("rich"), "<color=#00C336>ok</color>");
    // Inside CDATA neither tags nor references are interpreted, so "&amp;" stays five characters
    // long.
    EXPECT_EQ(read.strings.at("cdata"), "a<b>&amp;</b>z");
}

TEST(StringTable, ResolvesPredefinedEntitiesAndCharacterReferences) {
    // References are resolved in the name attribute as well, so a pair is looked up by the
    // resolved key: "a&amp;b &#x41;" is stored as "a&b A".
    const StringTableRead read =
        ReadStringTable(Table("<s name=\"five\">&amp;&lt;&gt;&quot;&apos;</s>\n"
                              "<s name=\"a&amp;b &#x41;\">key with references</s>\n"
                              "<s name='q\"uote'>single-quoted</s>\n"
                              "<s name=\"ends\">a&#13;b&#10;c&#9;d</s>\n"));
    ASSERT_EQ(read.outcome, TableOutcome::Complete) << read.problem;
    EXPECT_EQ(read.strings.at("five"), "&<>\"'");
    EXPECT_EQ(read.strings.at("a&b A"), "key with references");
    EXPECT_EQ(read.strings.at("q\"uote"), "single-quoted");
    // The carriage return written as &#13; survives, while a literal one would become a line feed.
    // Line ends must therefore be normalised before references are resolved.
    EXPECT_EQ(read.strings.at("ends"), "a\rb\nc\td");
}

TEST(StringTable, CharacterReferencesBecomeUtf8) {
    // Covers decimal and hexadecimal references, leading zeros and UTF-8 lengths from one to four
    // bytes. For example, &#1071; is U+042F and becomes D0 AF, and &#128512; is U+1F600 and
    // becomes F0 9F 98 80.
    const StringTableRead read = ReadStringTable(
        Table("<s name=\"chars\">&#65;&#x42;&#1071;&#x4E2D;&#xF529;&#128512;&#0065;</s>\n"));
    ASSERT_EQ(read.outcome, TableOutcome::Complete) << read.problem;
    // The last "A" is a literal of its own because a \x escape takes in all the hex digits that
    // follow: "\x80A" would be read as one number.
    EXPECT_EQ(read.strings.at("chars"),
              "AB\xD0\xAF\xE4\xB8\xAD\xEF\x94\xA9\xF0\x9F\x98\x80"
              "A");
}

TEST(StringTable, LineEndsAreNormalisedAndTheByteOrderMarkIsSkipped) {
    // The byte order mark must be gone before the declaration is checked, or the declaration would
    // not be at the start. Both \r\n and a lone \r become \n, so the value ends up with two line
    // feeds.
    const StringTableRead read = ReadStringTable(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<r>\r\n<Translation>\r\n<s "
        "name=\"a\">one\r\ntwo\rthree</s>"
        "\r\n</Translation>\r\n</r>\r\n");
    ASSERT_EQ(read.outcome, TableOutcome::Complete) << read.problem;
    EXPECT_EQ(read.strings.at("a"), "one\ntwo\nthree");
}

// A child of "Translation" that is not an element, or a repeated key, ends the read there: the
// pairs before it stay and the line says where it stopped.
struct StopCase {
    // Serves as the test name suffix, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    const char* stopper;  // the child on line 6, after the pairs "a" and "b"
    TableOutcome outcome;
    // The exact text expected, with the column and the number of pairs kept.
    const char* logLine;
};

class StringTableStop : public testing::TestWithParam<StopCase> {};

TEST_P(StringTableStop, KeepsThePairsBeforeAndReadsNothingAfter) {
    const StopCase& c = GetParam();
    const StringTableRead read =
        ReadStringTable(Table(std::string("<s name=\"a\">A</s>\n<s name=\"b\">B</s>\n") +
                              c.stopper + "\n<s name=\"c\">C</s>\n"));
    EXPECT_EQ(read.outcome, c.outcome);
    // A stop is no XML error: the document is sound, and just the reading of its table ends early.
    EXPECT_TRUE(read.WellFormed());
    EXPECT_FALSE(read.Complete());
    EXPECT_EQ(read.keys, Keys({"a", "b"}));
    EXPECT_EQ(read.strings.size(), 2u);
    EXPECT_EQ(read.strings.at("a"), "A");  // a repeated key does not overwrite the first value
    EXPECT_EQ(read.strings.at("b"), "B");
    EXPECT_EQ(read.line, 6);
    EXPECT_EQ(read.log, (std::vector<LogLine>{{LogLevel::Error, c.logLine}}));
}

// The column is that of the first character that is not white space, for text as well: "  stray
// text" gives column 3. For a repeated key it is the start of the element, not of the attribute. A
// CDATA section directly under "Translation" counts as text.
INSTANTIATE_TEST_SUITE_P(
    Children, StringTableStop,
    testing::Values(
        StopCase{"Comment", "  <!-- halfway -->", TableOutcome::StoppedAtComment,
                 "String table read stopped at a comment (line 6, column 3); 2 strings read"},
        StopCase{"ProcessingInstruction", "<?note halfway?>", TableOutcome::StoppedAtInstruction,
                 "String table read stopped at a processing instruction (line 6, column 1); 2 "
                 "strings read"},
        StopCase{"Text", "  stray text", TableOutcome::StoppedAtText,
                 "String table read stopped at text (line 6, column 3); 2 strings read"},
        StopCase{"CData", "<![CDATA[x]]>", TableOutcome::StoppedAtText,
                 "String table read stopped at text (line 6, column 1); 2 strings read"},
        StopCase{"RepeatedKey", "<s name=\"a\">again</s>", TableOutcome::StoppedAtRepeatedKey,
                 "String table read stopped at the repeated key \"a\" (line 6, column 1); 2 "
                 "strings read"}),
    [](const testing::TestParamInfo<StopCase>& tp) { return std::string(tp.param.name); });

// Comments and instructions stop a read just as direct children of "Translation". Here they stand
// before it, after it and inside a value, where they leave the text "x" unchanged.
TEST(StringTable, CommentsOutsideTranslationDoNotStopTheRead) {
    const StringTableRead read = ReadStringTable(
        "<!-- head --><?app data?><r><!-- in the root --><Translation><s name=\"a\">x<!-- in a "
        "value --></s>"
        "</Translation><!-- after --></r><!-- tail -->");
    EXPECT_EQ(read.outcome, TableOutcome::Complete);
    EXPECT_EQ(read.strings.at("a"), "x");
}

// Text that is not a well-formed XML document is rejected whole: nothing is read, one error
// line says why and where.
struct MalformedCase {
    const char* name;
    const char* text;
    // Compared in full with read.problem and with the end of the log line, so a change of wording
    // in the reader has to be made here too.
    const char* problem;
};

class StringTableMalformed : public testing::TestWithParam<MalformedCase> {};

// The whole text is checked before any pair is handed out. In UnknownEntityAfterTheTable the table
// itself is sound and the bad reference comes after it, yet no pair is returned.
TEST_P(StringTableMalformed, IsRejectedBeforeAnythingIsRead) {
    const MalformedCase& c = GetParam();
    const StringTableRead read = ReadStringTable(c.text);
    EXPECT_EQ(read.outcome, TableOutcome::NotWellFormed);
    EXPECT_FALSE(read.WellFormed());
    EXPECT_TRUE(read.strings.empty());
    EXPECT_TRUE(read.keys.empty());
    EXPECT_EQ(read.problem, c.problem);
    // An assertion, because the next checks index the first log line.
    ASSERT_EQ(read.log.size(), 1u);
    EXPECT_EQ(read.log[0].level, LogLevel::Error);
    // The position is taken from the result, so this checks that the log line agrees with the
    // fields. The tests below check the positions themselves.
    EXPECT_EQ(read.log[0].text, "String table is not well-formed XML (line " +
                                    std::to_string(read.line) + ", column " +
                                    std::to_string(read.column) + "): " + c.problem);
}

// Some cases differ from sound XML by very little. "&amp" without its semicolon is treated like a
// bare ampersand. U+D800 is a surrogate, which is no character by itself. The long decimal
// reference does not fit in 64 bits, so a count that wrapped round could pass for a valid
// character. "\xC0\xAF" is an overlong form of "/", and in "\xC3(" the second byte is no
// continuation byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringTableMalformed,
    testing::Values(
        MalformedCase{"Empty", "", "no document element"},
        MalformedCase{"OnlyAComment", "<!-- nothing -->", "no document element"},
        MalformedCase{"MismatchedEnd", "<r><Translation><s name=\"a\">x</t></Translation></r>",
                      "Start-end tags mismatch"},
        MalformedCase{"Unclosed", "<r><Translation><s name=\"a\">x</s>", "Start-end tags mismatch"},
        MalformedCase{"TwoDocumentElements", "<r><Translation/></r><r/>",
                      "a second document element"},
        MalformedCase{"TextAfterTheDocument", "<r><Translation/></r>tail",
                      "text outside the document element"},
        MalformedCase{"TextBeforeTheDocument", "head<r><Translation/></r>",
                      "text outside the document element"},
        MalformedCase{"RepeatedAttribute",
                      "<r><Translation><s name=\"a\" name=\"b\">x</s></Translation></r>",
                      "the attribute \"name\" twice"},
        MalformedCase{"LessThanInAttribute",
                      "<r><Translation><s name=\"a<b\">x</s></Translation></r>",
                      "'<' in an attribute value"},
        MalformedCase{"BareAmpersand", "<r><Translation><s name=\"a\">Q & A</s></Translation></r>",
                      "'&' that starts no reference"},
        MalformedCase{"UnterminatedReference",
                      "<r><Translation><s name=\"a\">&amp</s></Translation></r>",
                      "'&' that starts no reference"},
        MalformedCase{"UnknownEntity", "<r><Translation><s name=\"a\">&nbsp;</s></Translation></r>",
                      "a reference to the undeclared entity \"nbsp\""},
        MalformedCase{"UnknownEntityInAttribute",
                      "<r><Translation><s name=\"&e;\">x</s></Translation></r>",
                      "a reference to the undeclared entity \"e\""},
        MalformedCase{"UnknownEntityAfterTheTable",
                      "<r><Translation><s name=\"a\">x</s></Translation><z>&e;</z></r>",
                      "a reference to the undeclared entity \"e\""},
        MalformedCase{"NulReference", "<r><Translation><s name=\"a\">&#0;</s></Translation></r>",
                      "a character reference to a character that XML does not allow"},
        MalformedCase{"SurrogateReference",
                      "<r><Translation><s name=\"a\">&#xD800;</s></Translation></r>",
                      "a character reference to a character that XML does not allow"},
        MalformedCase{"ReferenceBeyondUnicode",
                      "<r><Translation><s name=\"a\">&#99999999999999999999;</s></Translation></r>",
                      "a character reference beyond Unicode"},
        MalformedCase{"MalformedReference",
                      "<r><Translation><s name=\"a\">&#x12G;</s></Translation></r>",
                      "a malformed character reference"},
        MalformedCase{"EmptyReference", "<r><Translation><s name=\"a\">&;</s></Translation></r>",
                      "'&' that starts no reference"},
        MalformedCase{"ReferenceWithoutDigits",
                      "<r><Translation><s name=\"a\">&#x;</s></Translation></r>",
                      "a character reference without digits"},
        MalformedCase{"UpperCaseHexMark",
                      "<r><Translation><s name=\"a\">&#X41;</s></Translation></r>",
                      "a malformed character reference"},
        MalformedCase{"CdataEndInText", "<r><Translation><s name=\"a\">a]]>b</s></Translation></r>",
                      "']]>' in text"},
        MalformedCase{"InvalidUtf8", "<r><Translation><s name=\"a\">\xC3(</s></Translation></r>",
                      "the text is not valid UTF-8"},
        MalformedCase{"OverlongUtf8",
                      "<r><Translation><s name=\"a\">\xC0\xAF</s></Translation></r>",
                      "the text is not valid UTF-8"},
        MalformedCase{"ControlCharacter",
                      "<r><Translation><s name=\"a\">\x01</s></Translation></r>",
                      "a character that XML does not allow"},
        MalformedCase{"LateDeclaration", "<r><Translation/></r><?xml version=\"1.0\"?>",
                      "an XML declaration that is not at the start"},
        MalformedCase{"DeclarationAfterSpace", "  <?xml version=\"1.0\"?><r><Translation/></r>",
                      "an XML declaration that is not at the start"},
        MalformedCase{"DoctypeAfterTheDocument", "<r><Translation/></r><!DOCTYPE r>",
                      "a document type declaration out of place"},
        MalformedCase{"StrayEndTag", "<r><Translation/></r></x>", "Start-end tags mismatch"},
        MalformedCase{"UnquotedAttribute", "<r><Translation><s name=a>x</s></Translation></r>",
                      "Error parsing element attribute"},
        MalformedCase{"DoubleHyphenInComment", "<r><Translation/></r><!-- a -- b -->",
                      "'--' inside a comment"},
        MalformedCase{"HyphenEndingComment",
                      "<r><Translation><s name=\"a\">x<!-- a ---></s></Translation></r>",
                      "'--' inside a comment"},
        MalformedCase{"DoctypeInside",
                      "<r><Translation><!DOCTYPE x><s name=\"a\">x</s></Translation></r>",
                      "Error parsing document type declaration"},
        MalformedCase{"BadTag", "<r><Translation><1s name=\"a\">x</1s></Translation></r>",
                      "Could not determine tag type"}),
    [](const testing::TestParamInfo<MalformedCase>& tp) { return std::string(tp.param.name); });

// Columns start at 1: two spaces and the twelve characters of the start tag fill columns 1 to 14,
// "Q" is 15, the space 16 and the ampersand 17.
TEST(StringTable, MalformedLogLineNamesLineAndColumn) {
    const StringTableRead read =
        ReadStringTable("<r>\n<Translation>\n  <s name=\"a\">Q & A</s>\n</Translation>\n</r>");
    EXPECT_EQ(read.log,
              (std::vector<LogLine>{{LogLevel::Error,
                                     "String table is not well-formed XML (line 3, column 17): "
                                     "'&' that starts no reference"}}));
}

// The tags before the value take 28 columns, the four Cyrillic letters 4 and the end tag 4, so the
// comment starts at 37. The letters take two bytes each, so counting bytes would give 41.
TEST(StringTable, ColumnsCountCharactersNotBytes) {
    const StringTableRead read =
        ReadStringTable("<r><Translation><s name=\"a\">Счёт</s><!-- x --></Translation></r>");
    EXPECT_EQ(read.outcome, TableOutcome::StoppedAtComment);
    EXPECT_EQ(read.line, 1);
    EXPECT_EQ(read.column, 37);
}

// A document type declaration is skipped and never applied: its entities expand to nothing,
// a reference to one of them is an undeclared entity, and nothing it names is ever read.
TEST(StringTable, DoctypeEntitiesAreNeverExpanded) {
    // Each of lol2 and lol3 repeats the entity before it ten times, so expanding lol3 would give
    // 100 copies of "lol".
    const std::string internalDoctype =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE Language [\n"
        "  <!ENTITY boom \"EXPANDED\">\n"
        "  <!ENTITY lol \"lol\">\n"
        "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        "  <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
        "]>\n";
    // Declaring the entities does no harm by itself: the table after the declaration is read in
    // full.
    const StringTableRead unused =
        ReadStringTable(internalDoctype +
                        "<Language><Translation><s name=\"a\">plain</s></Translation></Language>");
    EXPECT_EQ(unused.outcome, TableOutcome::Complete) << unused.problem;
    EXPECT_EQ(unused.strings.at("a"), "plain");

    const StringTableRead used =
        ReadStringTable(internalDoctype +
                        "<Language><Translation><s name=\"a\">&boom;</s><s "
                        "name=\"b\">&lol3;</s></Translation></Language>");
    EXPECT_EQ(used.outcome, TableOutcome::NotWellFormed);
    // The error names the first bad reference in document order, so lol3 in the second element is
    // not mentioned.
    EXPECT_EQ(used.problem, "a reference to the undeclared entity \"boom\"");
    EXPECT_TRUE(used.strings.empty());
}

TEST(StringTable, ExternalEntitiesAreNeverFetched) {
    // The file really exists, so a reader that did follow the entity would find its content. With
    // a missing file such a reader could fail for another reason and still pass.
    const std::filesystem::path secret =
        std::filesystem::temp_directory_path() / "numerate_i18n_secret.txt";
    {
        // The inner block closes the stream, so the content is on disk before the first read.
        std::ofstream out(secret);
        out << "SECRET-CONTENT";
    }
    // Names the file in two ways: as a general entity, which the text has to refer to, and as a
    // parameter entity, which %p; uses inside the declaration itself. The second would be fetched
    // even for a table without references.
    const std::string doctype = "<!DOCTYPE r [ <!ENTITY ext SYSTEM \"file://" + secret.string() +
                                "\"> <!ENTITY % p SYSTEM \"file://" + secret.string() +
                                "\"> %p; ]>";
    const StringTableRead unused =
        ReadStringTable(doctype + "<r><Translation><s name=\"a\">x</s></Translation></r>");
    EXPECT_EQ(unused.outcome, TableOutcome::Complete) << unused.problem;
    EXPECT_EQ(unused.strings.at("a"), "x");

    const StringTableRead used =
        ReadStringTable(doctype + "<r><Translation><s name=\"a\">&ext;</s></Translation></r>");
    EXPECT_EQ(used.outcome, TableOutcome::NotWellFormed);
    EXPECT_EQ(used.problem, "a reference to the undeclared entity \"ext\"");
    // The content must not leak through the log either, for instance as part of an error message.
    for (const LogLine& line : used.log) EXPECT_EQ(line.text.find("SECRET"), std::string::npos);
    // A failed EXPECT does not leave the test, so the file is still removed after one.
    std::filesystem::remove(secret);
}

TEST(StringTable, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that a reader calling itself once for each level would risk running out of
    // stack, while the text stays under 1 MB: seven characters a level, or about 700,000.
    constexpr int depth = 100000;
    std::string text = "<r><Translation><s name=\"deep\">";
    for (int i = 0; i < depth; ++i) text += "<b>";
    text += "core";
    for (int i = 0; i < depth; ++i) text += "</b>";
    text += "</s></Translation></r>";
    const StringTableRead read = ReadStringTable(text);
    ASSERT_EQ(read.outcome, TableOutcome::Complete) << read.problem;
    // The one piece of text lies at the innermost level, so the walk has to reach the bottom and
    // come back out to finish the value.
    EXPECT_EQ(read.strings.at("deep"), "core");
}

// The reads hold their log lines in the result, and WriteLog passes them on to the log that the
// capture records. Three calls give two lines, because the last table is complete, though empty,
// and has nothing to log.
TEST(StringTable, WriteLogWritesTheLinesInOrder) {
    platform::LogCapture capture;
    WriteLog(ReadStringTable("<r/>"));
    WriteLog(ReadStringTable("<r><Translation><!-- c --></Translation></r>"));
    WriteLog(ReadStringTable("<r><Translation/></r>"));
    EXPECT_EQ(capture.lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info, "[MyLog] no Translation in file"},
                  {LogLevel::Error,
                   "String table read stopped at a comment (line 1, column 17); 0 strings read"}}));
}
