// Enumeration names: the declared identifier out, and exact, case-sensitive parsing back.
#include "platform/enum_names.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sample {
// Checks the mapping between enumerators and their text, using a small enum whose EnumNames
// specialization supplies the table. EnumName turns a value into text and TryParseEnum reads it
// back. The values have gaps, so a lookup cannot use them as table indices.
enum class Screen : int32_t { MenuMain = 0, Statisctics = 4, Results = 7 };
}  // namespace sample

template <>
struct numerate::platform::EnumNames<sample::Screen> {
    static constexpr EnumEntry<sample::Screen> table[] = {
        {sample::Screen::MenuMain, "MenuMain"},
        {sample::Screen::Statisctics, "Statisctics"},
        {sample::Screen::Results, "Results"},
    };
};

using namespace numerate::platform;
using sample::Screen;

namespace {

static_assert(NamedEnum<Screen>);
static_assert(!NamedEnum<int>);

TEST(EnumNames, NameIsTheDeclaredIdentifier) {
    EXPECT_EQ(EnumName(Screen::Statisctics), "Statisctics");
    EXPECT_EQ(EnumName(Screen::MenuMain), "MenuMain");
    // A value absent from the table comes out as its decimal number, sign included.
    EXPECT_EQ(EnumName(static_cast<Screen>(57)), "57");
    EXPECT_EQ(EnumName(static_cast<Screen>(-3)), "-3");
}

TEST(EnumNames, ParsingAcceptsTheExactNameOnly) {
    // "4" is the number of Statisctics, yet it is refused: numbers are written but not parsed.
    const std::pair<const char*, bool> cases[] = {
        {"Statisctics", true},  {"Results", true},      {"Statistics", false},
        {"statisctics", false}, {"STATISCTICS", false}, {" Results", false},
        {"Results ", false},    {"4", false},           {"", false},
        {"Result", false},      {"ResultsX", false},
    };
    for (const auto& [text, ok] : cases) {
        // No accepted text names MenuMain, so a successful parse has to change this value.
        Screen out = Screen::MenuMain;
        EXPECT_EQ(TryParseEnum(text, out), ok) << text;
        if (ok) {
            EXPECT_EQ(EnumName(out), text);
        } else {
            EXPECT_EQ(out, Screen::MenuMain) << "left unchanged: " << text;
        }
    }
}

}  // namespace
