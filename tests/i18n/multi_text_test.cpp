// Localized labels: text between the fixed strings, the font of the language, a missing key,
// an empty key, and the subscription that lasts exactly while the label is enabled.
#include "tests/i18n/language_fixture.h"

using namespace numerate;
using namespace numerate::i18n;
using namespace numerate::i18n::test;

using MultiTextTest = LanguageFixture;

TEST_F(MultiTextTest, ShowsTheValueBetweenTheFixedStrings) {
    // Each row gives a label's name, its scene text, its key and the strings put before and after
    // the value.
    BuildAndStart(EnglishAndRussian(), {{"Paren", "x", "hello", "(", ")"},
                                        {"Plain", "x", "hello", "", ""},
                                        {"Rich", "x", "bye", "<color=#00C336>", ":</color> "}});
    EXPECT_EQ(label("Paren").text(), "(Hello)");
    EXPECT_EQ(label("Plain").text(), "Hello");
    // The three parts are joined as they are: "<color=#00C336>" + "Goodbye" + ":</color> ", so the
    // trailing space must survive.
    EXPECT_EQ(label("Rich").text(), "<color=#00C336>Goodbye:</color> ");
    button(1).onClick.Invoke();
    EXPECT_EQ(label("Paren").text(), "(Привет)");
    EXPECT_EQ(label("Plain").text(), "Привет");
    EXPECT_EQ(label("Paren").font(), font(1));
}

TEST_F(MultiTextTest, AMissingKeyKeepsTheSceneTextWhileTheFontFollows) {
    // The brackets are there to catch wrapping of the kept text: "(Scene text)" would fail below.
    BuildAndStart(EnglishAndRussian(), {{"Label", "Scene text", "nope", "(", ")"}});
    EXPECT_EQ(label("Label").text(), "Scene text");
    EXPECT_EQ(label("Label").font(), font(0));
    // One failed lookup logs these two lines in this order. The whole log is compared, so a second
    // refresh during the start would fail with four lines.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"[MyLog] ContainsKey null - nope",
                                        "[MyLog] getString nope is null! Using default text"}));
    log.Clear();
    button(1).onClick.Invoke();
    EXPECT_EQ(label("Label").text(), "Scene text");
    EXPECT_EQ(label("Label").font(), font(1));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"[MyLog] ContainsKey null - nope",
                                        "[MyLog] getString nope is null! Using default text"}));
}

TEST_F(MultiTextTest, AnEmptyKeyOnlyFollowsTheFont) {
    // With brackets around an empty key, a label that was still rewritten would read "()" or
    // "(42)" instead of "42".
    BuildAndStart(EnglishAndRussian(), {{"Label", "42", "", "(", ")"}});
    button(1).onClick.Invoke();
    EXPECT_EQ(label("Label").text(), "42");
    EXPECT_EQ(label("Label").font(), font(1));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MultiTextTest, TheLogFlagLogsEachRefreshThatLooksUp) {
    Build(EnglishAndRussian(), {{"Logged", "x", "hello", "", ""}, {"Quiet", "x", "", "", ""}});
    // The labels exist only once the scene has loaded, so the flags are set in its callback, ahead
    // of the refresh that the start is expected to log.
    engine.OnSceneLoaded([&](platform::Scene&) {
        multiText("Logged").log = true;
        multiText("Quiet").log = true;  // an empty key returns before the log line
    });
    Start();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[MyLog] RefreshText"}));
    button(1).onClick.Invoke();
    // The log is not cleared in between, so 2 is one line from the start plus one from the switch,
    // both from "Logged".
    EXPECT_EQ(log.Count("[MyLog] RefreshText"), 2u);
}

TEST_F(MultiTextTest, BeforeTheLanguageStartsARefreshDoesNothing) {
    Build(EnglishAndRussian(), {{"Label", "Scene text", "hello", "", ""}});
    engine.LoadScene(0);  // enabled, refreshed, but the language has not started
    EXPECT_TRUE(multiText("Label").subscribed());
    EXPECT_EQ(label("Label").text(), "Scene text");
    EXPECT_NE(label("Label").font(), font(0));  // not yet the language's font
    EXPECT_TRUE(log.lines().empty());
    engine.Step();  // the first selection raises the event
    EXPECT_EQ(label("Label").text(), "Hello");
}

TEST_F(MultiTextTest, SubscribedExactlyWhileEnabled) {
    BuildAndStart(EnglishAndRussian(), {{"Label", "x", "hello", "", ""}});
    // Taken while the label is enabled, so the count includes its own listener; hiding it must
    // give exactly one less.
    const size_t listeners = Language::OnChangeLanguage.listenerCount();
    MultiText& text = multiText("Label");
    EXPECT_TRUE(text.subscribed());

    text.gameObject().SetActive(false);  // its panel is hidden
    EXPECT_FALSE(text.subscribed());
    EXPECT_EQ(Language::OnChangeLanguage.listenerCount(), listeners - 1);
    button(1).onClick.Invoke();
    EXPECT_EQ(label("Label").text(), "Hello");  // not following while hidden
    text.gameObject().SetActive(true);
    EXPECT_TRUE(text.subscribed());
    // The change event was raised while the label was not listening, so being enabled has to
    // refresh the text and font as well as subscribe.
    EXPECT_EQ(label("Label").text(), "Привет");  // catches up when shown
    EXPECT_EQ(label("Label").font(), font(1));

    // This disables only the component and leaves its object active; the subscription must end
    // this way too.
    text.SetEnabled(false);
    EXPECT_FALSE(text.subscribed());
    text.SetEnabled(true);
    text.SetEnabled(true);  // no second subscription
    EXPECT_EQ(Language::OnChangeLanguage.listenerCount(), listeners);
}

TEST_F(MultiTextTest, NoListenerOutlivesTheScene) {
    // The event is static and outlives any scene, so the count is taken before the labels exist
    // and compared relatively.
    const size_t before = Language::OnChangeLanguage.listenerCount();
    BuildAndStart(EnglishAndRussian(), {{"A", "x", "hello", "", ""}, {"B", "x", "bye", "", ""}});
    EXPECT_EQ(Language::OnChangeLanguage.listenerCount(), before + 2);
    engine.LoadScene(0);  // the reload destroys the old labels and makes new ones
    // Listeners left behind by the two destroyed labels would make this before + 4.
    EXPECT_EQ(Language::OnChangeLanguage.listenerCount(), before + 2);
    // The language starts again in this step and raises the event, which would also call any
    // listener left from the old scene.
    engine.Step();
    EXPECT_EQ(label("A").text(), "Hello");
}
