// URL opening: the installed handler gets the URL; without one an information line.
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log.h"

using namespace numerate::platform;

namespace {

// Exercises the one handler that SetUrlOpener installs and OpenUrl calls, shared by both tests.
// The first test needs to start with none installed, and each ends by installing an empty one,
// since the lambdas hold references to its locals.
TEST(UrlOpener, InstalledHandlerGetsTheUrlOtherwiseALogLine) {
    LogCapture capture;
    EXPECT_FALSE(OpenUrl("market://details?id=app.numerate.trainer"));
    EXPECT_EQ(capture.texts(),
              std::vector<std::string>{
                  "OpenUrl: no URL opener installed for market://details?id=app.numerate.trainer"});
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);

    std::vector<std::string> opened;
    SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return url.starts_with("https:");  // the handler's answer is the caller's
    });
    EXPECT_TRUE(OpenUrl("https://example.org/a?b=c"));
    EXPECT_FALSE(OpenUrl("market://x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b=c", "market://x"}));
    // Still the one line from before: a handler that returns false has answered, so nothing is
    // logged.
    EXPECT_EQ(capture.lines().size(), 1u);

    SetUrlOpener({});
    OpenUrl("x");
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(UrlOpener, HandlerMayReplaceItselfWhileRunning) {
    int calls = 0;
    SetUrlOpener([&](const std::string&) {
        ++calls;
        // The first call adds 1 and swaps the handler, the second adds 10, giving 11; without the
        // swap the total would be 2.
        SetUrlOpener([&](const std::string&) {
            calls += 10;
            return true;
        });
        return true;
    });
    OpenUrl("a");
    OpenUrl("b");
    EXPECT_EQ(calls, 11);
    SetUrlOpener({});
}

}  // namespace
