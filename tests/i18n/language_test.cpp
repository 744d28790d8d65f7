// Language selection: the device's language through the locale, the codes served by another
// unit, the English fallback and its bound, two units with one code, the outcomes of a table
// read, GetString, the buttons and the shared instance.
#include "tests/i18n/language_fixture.h"

using namespace numerate;
using namespace numerate::i18n;
using namespace numerate::i18n::test;

namespace {

// One start-up of the scene: the device locale and the units go in, and the remaining fields are
// what must be seen after the first frame.
struct SelectionCase {
    const char* name;
    const char* locale;
    std::vector<UnitSetup> units;
    const char* unit;                // the tag chosen
    std::vector<bool> interactable;  // per unit button
    const char* hello;               // the value of "hello" afterwards
};

const std::string kChinese = Table({{"hello", "你好"}, {"bye", "再见"}});
// The same keys as the first Russian table but a different greeting, so the value of "hello" shows
// which of the two Russian units was loaded.
const std::string kRussian2 = Table({{"hello", "Здравствуйте"}, {"bye", "До свидания"}});

std::vector<SelectionCase> SelectionCases() {
    // Chinese is appended as the third unit, so its button is the last entry in the expected
    // lists.
    const auto withChinese = [] {
        auto units = EnglishAndRussian();
        units.push_back({"cn", LanguageCode::Chinese, kChinese});
        return units;
    };
    // In the button lists false marks the language in use. Buttons are compared by language code,
    // not by unit: with two Russian units the later one is loaded, yet both Russian buttons are
    // off, giving true, false, false.
    return {
        {"English", "en_US.UTF-8", EnglishAndRussian(), "en", {false, true}, "Hello"},
        {"Russian", "ru_RU.UTF-8", EnglishAndRussian(), "ru", {true, false}, "Привет"},
        {"UkrainianIsServedByRussian",
         "uk_UA.UTF-8",
         EnglishAndRussian(),
         "ru",
         {true, false},
         "Привет"},
        {"SimplifiedChinese", "zh_CN.UTF-8", withChinese(), "cn", {true, true, false}, "你好"},
        {"TraditionalChinese", "zh_TW.UTF-8", withChinese(), "cn", {true, true, false}, "你好"},
        {"LanguageWithoutAUnitFallsBackToEnglish",
         "fr_FR.UTF-8",
         EnglishAndRussian(),
         "en",
         {false, true},
         "Hello"},
        {"NoLocaleAtAllFallsBackToEnglish", "", EnglishAndRussian(), "en", {false, true}, "Hello"},
        {"EnglishNeedNotComeFirst",
         "it_IT.UTF-8",
         {{"ru", LanguageCode::Russian, kRussian}, {"en", LanguageCode::English, kEnglish}},
         "en",
         {true, false},
         "Hello"},
        {"OfTwoUnitsWithOneCodeTheLaterWins",
         "ru_RU.UTF-8",
         {{"en", LanguageCode::English, kEnglish},
          {"ru", LanguageCode::Russian, kRussian},
          {"ru2", LanguageCode::Russian, kRussian2}},
         "ru2",
         {true, false, false},
         "Здравствуйте"},
    };
}

class Selection : public LanguageFixture, public ::testing::WithParamInterface<SelectionCase> {};

}  // namespace

TEST_P(Selection, ChoosesTheUnitSwitchesTheButtonsAndLoadsTheTable) {
    const SelectionCase& c = GetParam();
    // The locale has to be set before the scene starts, because the device's language is read
    // during the first frame.
    locale.Set(c.locale);
    BuildAndStart(c.units);
    ASSERT_EQ(Language::instance, &language());
    EXPECT_EQ(language().currentLanguageUnit.name, c.unit);
    EXPECT_EQ(Interactable(), c.interactable);
    EXPECT_EQ(language().GetString("hello"), c.hello);
    // Even when the device's language has no unit and English steps in, listeners hear of one
    // change, not two.
    EXPECT_EQ(events, 1);
    // Falling back to English is normal and logs nothing. The message after the check is evaluated
    // only on failure, when there is a line for front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

INSTANTIATE_TEST_SUITE_P(DeviceLanguage, Selection, ::testing::ValuesIn(SelectionCases()),
                         [](const ::testing::TestParamInfo<SelectionCase>& tp) {
                             // GoogleTest makes this part of the test's name, so case names must
                             // be unique and hold only letters, digits and underscores.
                             return tp.param.name;
                         });

using LanguageTest = LanguageFixture;

TEST_F(LanguageTest, InstanceIsSetWhenTheComponentStartsAndClearedWithItsScene) {
    Build(EnglishAndRussian());
    engine.LoadScene(0);
    EXPECT_EQ(Language::instance, nullptr);  // created and enabled, not started
    engine.Step();
    EXPECT_EQ(Language::instance, &language());
    engine.LoadScene(0);  // a reload makes a new component, which starts in the next frame
    // Between the load and the next frame there is no instance at all, not the old one, so code
    // that runs in that gap has to expect null.
    EXPECT_EQ(Language::instance, nullptr);
    engine.Step();
    EXPECT_EQ(Language::instance, &language());  // the component of the new scene
}

TEST_F(LanguageTest, AButtonSwitchesTheLanguageAndTheButtons) {
    BuildAndStart(EnglishAndRussian());
    ASSERT_EQ(events, 1);
    // Invoking the event calls the listeners directly, without any input. Start-up counted one
    // event and each of the two clicks adds one, which gives the 3 at the end.
    button(1).onClick.Invoke();
    EXPECT_EQ(language().currentLanguageUnit.name, "ru");
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false}));
    EXPECT_EQ(language().GetString("bye"), "Пока");
    EXPECT_EQ(events, 2);
    button(0).onClick.Invoke();
    EXPECT_EQ(language().currentLanguageUnit.name, "en");
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true}));
    EXPECT_EQ(events, 3);
}

TEST_F(LanguageTest, TheButtonsAreWiredOnceAfterTheFirstSelection) {
    BuildAndStart(EnglishAndRussian());
    // One listener per button: a second would load the table twice per click.
    EXPECT_EQ(button(0).onClick.listenerCount(), 1u);
    EXPECT_EQ(button(1).onClick.listenerCount(), 1u);
}

TEST_F(LanguageTest, ACodeWithoutAUnitKeepsTheUnitInUse) {
    BuildAndStart(EnglishAndRussian());
    button(1).onClick.Invoke();
    // English does not step in here, because the unit in use has a table of its own. The fallback
    // is for a unit without one, as the tests with a missing table show.
    language().SetLanguage(LanguageCode::German);
    EXPECT_EQ(language().currentLanguageUnit.name, "ru");
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true}));  // no button has the code
    EXPECT_EQ(language().GetString("hello"), "Привет");
    EXPECT_EQ(events, 3);  // the Russian table was loaded again
}

// An empty Translation element is a complete read: the event is raised although there is nothing
// to look up. A table without that element ends differently, with a log line and no event.
TEST_F(LanguageTest, AnEmptyTranslationGivesAnEmptyTableAndStillRaisesTheEvent) {
    BuildAndStart({{"en", LanguageCode::English, "<root><Translation></Translation></root>"}});
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(language().GetString("hello"), std::nullopt);
    EXPECT_EQ(language().GetString(""), std::nullopt);
    // Each failed lookup logs one line, the empty key included, whose line ends after the dash.
    // The log was not cleared, so this also shows that loading the empty table logged nothing.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] ContainsKey null - hello",
                                                     "[MyLog] ContainsKey null - "}));
}

// An element without a name attribute is stored under the empty key, so that key is an ordinary
// entry here. Only the failed lookup is logged.
TEST_F(LanguageTest, GetStringOfTheEmptyKeyIsTheElementWithoutAName) {
    BuildAndStart(EnglishAndRussian());
    EXPECT_EQ(language().GetString(""), "unnamed");
    EXPECT_EQ(language().GetString("Hello"), std::nullopt);  // keys compare case-sensitively
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] ContainsKey null - Hello"}));
}

TEST_F(LanguageTest, NoTranslationElementLogsAndEmptiesTheTableWithoutTheEvent) {
    // The Russian table spells the element in lower case, and element names compare
    // case-sensitively, so it counts as having no Translation.
    BuildAndStart({{"en", LanguageCode::English, kEnglish},
                   {"ru", LanguageCode::Russian,
                    "<root><translation><s name=\"a\">A</s></translation></root>"}});
    log.Clear();
    button(1).onClick.Invoke();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] no Translation in file"}));
    // The English strings are gone although the new table gave none, and as no event is raised,
    // listeners are not told. The one event counted is the English load at start-up.
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 1);
}

namespace {

// A table that is well-formed XML but has something inside Translation at which the reader stops.
struct PartialCase {
    const char* name;
    std::string table;
    std::vector<std::pair<std::string, std::string>> kept;  // exactly what Strings holds after
};

// Reading ends at the first item that is not an element with a new key, and nothing after it is
// taken. With a repeated key, "a" keeps "A", the second "a" is the stop, and "b" is not reached.
// If the first item is the stop, nothing is kept.
std::vector<PartialCase> PartialCases() {
    return {
        {"CommentHalfway",
         "<r><Translation><s name=\"a\">A</s><!-- later --><s name=\"b\">B</s></Translation></r>",
         {{"a", "A"}}},
        {"InstructionHalfway",
         "<r><Translation><s name=\"a\">A</s><?note x?><s name=\"b\">B</s></Translation></r>",
         {{"a", "A"}}},
        {"TextHalfway",
         "<r><Translation><s name=\"a\">A</s>loose<s name=\"b\">B</s></Translation></r>",
         {{"a", "A"}}},
        {"RepeatedKeyKeepsTheFirstValue",
         "<r><Translation><s name=\"a\">A</s><s name=\"a\">again</s><s "
         "name=\"b\">B</s></Translation></r>",
         {{"a", "A"}}},
        {"CommentFirst", "<r><Translation><!-- x --><s name=\"a\">A</s></Translation></r>", {}},
    };
}

class PartialTable : public LanguageFixture, public ::testing::WithParamInterface<PartialCase> {};

}  // namespace

TEST_P(PartialTable, KeepsThePairsBeforeTheStopAndRaisesNoEvent) {
    // English loads at start-up and the partial table only on the click, so the test also shows
    // what becomes of the strings loaded before.
    BuildAndStart(
        {{"en", LanguageCode::English, kEnglish}, {"ru", LanguageCode::Russian, GetParam().table}});
    log.Clear();
    button(1).onClick.Invoke();
    EXPECT_EQ(language().currentLanguageUnit.name, "ru");
    EXPECT_EQ(events, 1);  // only the English load at start-up
    const StringMap expected(GetParam().kept.begin(), GetParam().kept.end());
    // Comparing the whole map proves two things: the pairs before the stop are there, and none of
    // the English ones are left among them.
    EXPECT_EQ(language().Strings, expected);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(Stops, PartialTable, ::testing::ValuesIn(PartialCases()),
                         [](const ::testing::TestParamInfo<PartialCase>& tp) {
                             return tp.param.name;
                         });

// A malformed table is the one failure that leaves the old strings in place. The unit and the
// buttons have already moved on, so the name says "ru" while "hello" still gives the English
// "Hello".
TEST_F(LanguageTest, AMalformedTableKeepsThePreviousStringsButSwitchesUnitAndButtons) {
    BuildAndStart(
        {{"en", LanguageCode::English, kEnglish},
         {"ru", LanguageCode::Russian, "<r><Translation><s name=\"a\">A</Translation></r>"}});
    log.Clear();
    button(1).onClick.Invoke();
    EXPECT_EQ(language().currentLanguageUnit.name, "ru");
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false}));
    EXPECT_EQ(language().GetString("hello"), "Hello");
    EXPECT_EQ(events, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Error);
    // Only the phrase is looked for, so the rest of the message may change without breaking this
    // test.
    EXPECT_NE(log.lines()[0].text.find("not well-formed"), std::string::npos)
        << log.lines()[0].text;
}

// At start-up there are no earlier strings to keep, so the table stays empty. English does not
// step in, although its unit has a good table: the fallback is for a missing table, not for one
// that cannot be read.
TEST_F(LanguageTest, AMalformedTableAtStartUpLeavesNoTableAndTheGameGoesOn) {
    locale.Set("ru_RU.UTF-8");
    BuildAndStart({{"en", LanguageCode::English, kEnglish},
                   {"ru", LanguageCode::Russian, "<r><Translation>"}});
    EXPECT_EQ(Language::instance, &language());
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 0);
    // A further frame must run without trouble before the click, which then replaces the empty
    // table with the English one.
    engine.Step();
    button(0).onClick.Invoke();  // the buttons work: English loads
    EXPECT_EQ(language().GetString("hello"), "Hello");
}

TEST_F(LanguageTest, AnExternalEntityIsNeverFetched) {
    // The value of "hello" is a reference to a file outside the table. The load must end with no
    // strings and no event, so neither the file's content nor the text of the reference turns up
    // as a translation.
    const std::string table =
        "<!DOCTYPE r [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
        "<r><Translation><s name=\"hello\">&secret;</s></Translation></r>";
    BuildAndStart({{"en", LanguageCode::English, table}});
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 0);
}

// English without a table (its file missing on a desktop): the fallback is tried once, then
// the game goes on with an empty table, logged once.
TEST_F(LanguageTest, EnglishWithoutATableEndsTheFallbackWithAnEmptyTable) {
    locale.Set("fr_FR.UTF-8");
    BuildAndStart(
        {{"en", LanguageCode::English, std::nullopt}, {"ru", LanguageCode::Russian, kRussian}},
        {{"Caption", "Start", "hello", "", ""}});
    EXPECT_EQ(language().currentLanguageUnit.name, "en");
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(language().Strings.empty());
    // The event is raised even for the empty table; the label has to take the font of the new
    // language although its text has no translation.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(label("Caption").text(), "Start");  // the scene's own text stays
    EXPECT_EQ(label("Caption").font(), font(0));  // and the font follows the language
    EXPECT_EQ(log.Count("[MyLog] no string table for English; going on with an empty table"), 1u);
    button(1).onClick.Invoke();  // Russian still loads
    EXPECT_EQ(label("Caption").text(), "Привет");
}

// Here the device's own language is already English, so falling back would choose the same unit
// without a table again. One event and one log line show that the selection is not repeated.
// English is the second unit, so its position plays no part.
TEST_F(LanguageTest, EnglishDeviceWithoutAnEnglishTableStopsAfterOnePass) {
    locale.Set("en_GB.UTF-8");
    BuildAndStart(
        {{"ru", LanguageCode::Russian, kRussian}, {"en", LanguageCode::English, std::nullopt}});
    EXPECT_EQ(language().currentLanguageUnit.name, "en");
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "[MyLog] no string table for English; going on with an empty table"}));
}

TEST_F(LanguageTest, NoEnglishUnitAtAllKeepsThePresetAndGoesOn) {
    locale.Set("fr_FR.UTF-8");
    BuildAndStart({{"ru", LanguageCode::Russian, kRussian}});
    // The only unit there is, Russian, is not taken as a substitute: the component keeps the unit
    // it was created with, which has no name and no table.
    EXPECT_EQ(language().currentLanguageUnit.name, "");  // the scene's preset
    // No code was matched, so the Russian button stays usable and the player can still choose that
    // language.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true}));
    EXPECT_TRUE(language().Strings.empty());
    EXPECT_EQ(events, 1);
}

TEST_F(LanguageTest, APresetWithATableIsUsedWhenNoUnitServesTheDevice) {
    locale.Set("fr_FR.UTF-8");
    Build(EnglishAndRussian());
    TextAsset preset{"preset.xml", Table({{"hello", "Salut"}}), ""};
    // The hook must be registered before Start. It runs once the scene is populated, when the
    // component exists, and before the first frame, when the language is selected; a preset set
    // later would miss that selection.
    engine.OnSceneLoaded([&](platform::Scene&) {
        languageComponent->currentLanguageUnit.name = "preset";
        languageComponent->currentLanguageUnit.xml_file = &preset;
    });
    Start();
    EXPECT_EQ(language().currentLanguageUnit.name, "preset");
    EXPECT_EQ(language().GetString("hello"), "Salut");
    // Neither unit is in use, so both buttons stay on. English is not chosen either, although it
    // has a table, because the preset already supplies one.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true}));
}
