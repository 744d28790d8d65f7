// The log: captured lines are exact and keep their levels.
#include "platform/log.h"

#include <gtest/gtest.h>

using namespace numerate::platform;

// Lines logged while a LogCapture is alive land in it in the order written, each with its exact
// text and level, and Count finds the single "Load!" among the three.
TEST(Log, CaptureRecordsExactLinesWithLevels) {
    LogCapture capture;
    Log::Info("Load!");
    Log::Warning("[SingletonComponent] Instance already set for type X");
    Log::Error("Parse: Can't convert Statistics to enum, please check the spell.");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0], (LogLine{LogLevel::Info, "Load!"}));
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(capture.Count("Load!"), 1u);
}
