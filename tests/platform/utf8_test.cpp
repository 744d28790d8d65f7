// The one UTF-8 decoder: well-formed sequences of every length decode to their code point;
// overlong forms, surrogates, code points past U+10FFFF, stray and missing continuation
// bytes are refused with the length of their longest well-formed prefix.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using numerate::platform::DecodeUtf8;

// Feeds byte sequences to the decoder and checks validity, code point and length, then sends code
// points through AppendUtf8 and back. For refused input the length tells how many bytes belong
// together, and it is at least 1 in every row of the table.
struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    char32_t code;  // when valid
    size_t length;
};

// The second byte often decides. After E0 it must be A0 or higher, after ED at most 9F and after
// F4 at most 8F, so those rows stop at length 1, while E2 82 is a sound beginning and counts 2.
TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRestByTheirLongestPrefix) {
    const Case cases[] = {
        {"ascii", "A", true, U'A', 1},
        {"two bytes", "\xC3\xA9", true, U'\u00E9', 2},
        {"three bytes", "\xE2\x82\xAC", true, U'\u20AC', 3},
        {"four bytes", "\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
        {"private use icon", "\xEF\x94\xA9", true, U'\uF529', 3},
        {"last code point", "\xF4\x8F\xBF\xBF", true, U'\U0010FFFF', 4},
        {"overlong two", "\xC0\x80", false, 0, 1},
        {"overlong three", "\xE0\x80\x80", false, 0, 1},
        {"overlong four", "\xF0\x80\x80\x80", false, 0, 1},
        {"surrogate", "\xED\xA0\x80", false, 0, 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0, 1},
        {"no such lead byte", "\xF8\x88\x80\x80\x80", false, 0, 1},
        {"stray continuation",
         "\x80"
         "A",
         false, 0, 1},
        {"cut short by the end", "\xE2\x82", false, 0, 2},
        {"cut short by a letter",
         "\xE2\x82"
         "A",
         false, 0, 2},
        {"four cut after three",
         "\xF0\x9F\x98"
         "A",
         false, 0, 3},
    };
    for (const Case& c : cases) {
        const auto seq = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(seq.valid, c.valid) << c.name;
        EXPECT_EQ(seq.length, c.length) << c.name;
        // The code column of refused rows is only a filler.
        if (c.valid) {
            EXPECT_EQ(seq.code, c.code) << c.name;
        }
    }
}

TEST(Utf8, EncodingThenDecodingGivesTheCodePointBack) {
    // The values sit at the edges where the encoded length changes, such as 7F and 80, and on both
    // sides of the surrogate gap.
    for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000',
                       U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string bytes;
        numerate::platform::AppendUtf8(bytes, c);
        const auto seq = DecodeUtf8(bytes, 0);
        EXPECT_TRUE(seq.valid) << static_cast<uint32_t>(c);
        EXPECT_EQ(seq.code, c);
        EXPECT_EQ(seq.length, bytes.size());
    }
}

}  // namespace
