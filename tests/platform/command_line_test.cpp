// Program arguments: "--name=value" reaches the parsers as "--name" "value".
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using numerate::platform::CommandLineArguments;

namespace {

struct Case {
    std::vector<const char*> argv;  // without the program's name
    std::vector<std::string> args;
};

TEST(CommandLineArguments, SplitsLongOptionsAtTheFirstEqualsSign) {
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--out", "a.png"}, {"--out", "a.png"}},
        {{"--out=a.png"}, {"--out", "a.png"}},
        {{"--out=a=b.png"}, {"--out", "a=b.png"}},  // the value keeps its own signs
        {{"--out="}, {"--out", ""}},                // an empty value stays a value
        {{"set", "f", "best_score=3"}, {"set", "f", "best_score=3"}},  // not an option
        {{"-o=x"}, {"-o=x"}},                                          // short options take no '='
        {{"--=x"}, {"--=x"}},
        {{"--", "--out=a"}, {"--", "--out=a"}},  // after "--" nothing is an option
        {{"--db=h.sqlite3", "summary", "--since=2026-12-01"},
         {"--db", "h.sqlite3", "summary", "--since", "2026-12-01"}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"program"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        EXPECT_EQ(CommandLineArguments(static_cast<int>(argv.size()), argv.data()), c.args)
            << (c.argv.empty() ? "(none)" : c.argv[0]);
    }
}

}  // namespace
