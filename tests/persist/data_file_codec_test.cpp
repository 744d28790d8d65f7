// The save file's object-graph encoding: the exact record sequence written, shared and
// null records, round trips of every field, and every truncated or malformed stream refused.
#include "persist/data_file_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "persist/nrbf_writer.h"

using namespace numerate;
using namespace numerate::persist;

namespace {

// Byte-level builder independent of NrbfWriter, so the golden file checks the writer.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Little-endian, lowest byte first; the cast to unsigned keeps the shift of a negative value
    // well defined. -5 gives FB FF FF FF.
    Bytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) u8((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // Writes the bits of the float, not its value rounded to an integer: 1.5f is 0x3FC00000 and
    // comes out as 00 00 C0 3F.
    Bytes& f32(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return i32(static_cast<int32_t>(b));
    }
    // Lengths from 128 up would need a second length byte.
    Bytes& str(std::string_view t) {  // short strings only: one length byte
        u8(static_cast<int>(t.size()));
        s.append(t);
        return *this;
    }
};

std::shared_ptr<core::StatisticUnit> Unit(float a, float s, float m, float d) {
    return std::make_shared<core::StatisticUnit>(core::StatisticUnit{a, s, m, d});
}

DataFile Defaults() {
    DataFile f;
    f.sound = true;
    f.custom_language = "";
    f.TotalAnswerTime = Unit(0, 0, 0, 0);
    f.TotalSums = Unit(0, 0, 0, 0);
    f.CorrectSums = Unit(0, 0, 0, 0);
    return f;
}

}  // namespace

// The chains below spell the format out by hand. Id 1 is the root, 2 and 3 are the libraries, 4 is
// the string, -5 the enum nested in place, and 6 to 8 are the records. Changing the order of
// fields, the ids or the types breaks this test.
TEST(DataFileCodec, WritesTheExactRecordSequence) {
    DataFile f = Defaults();
    f.best_score = 7;
    f.TotalAnswerTime = Unit(1.5f, 0.25f, 0, 3);

    Bytes b;
    b.u8(0).i32(1).i32(-1).i32(1).i32(0);
    b.u8(12).i32(2).str(kAppLibraryName);
    b.u8(12).i32(3).str(kPlatformLibraryName);
    b.u8(5).i32(1).str("DataController+DataFile").i32(11);
    for (auto name :
         {"sound", "rated", "tester", "best_score", "best_level", "games_played", "custom_language",
          "language", "TotalAnswerTime", "TotalSums", "CorrectSums"}) {
        b.str(name);
    }
    // One kind for each of the 11 members: six primitives, a string, four classes. The details
    // follow in the same order: a type code for each primitive, nothing for the string, a name and
    // library id for each class.
    for (int t : {0, 0, 0, 0, 0, 0, 1, 4, 4, 4, 4}) b.u8(t);
    b.u8(1).u8(1).u8(1).u8(8).u8(8).u8(8);
    b.str(kLanguageEnumName).i32(3);
    for (int i = 0; i < 3; ++i) b.str("StatisticUnit").i32(2);
    b.i32(2);
    b.u8(1).u8(0).u8(0).i32(7).i32(0).i32(0);
    b.u8(6).i32(4).str("");
    b.u8(5).i32(-5).str(kLanguageEnumName).i32(1).str("value__").u8(0).u8(8).i32(3).i32(43);
    // The records are referred to here and written after the root, so a reader has to accept ids
    // that it has not met yet.
    b.u8(9).i32(6).u8(9).i32(7).u8(9).i32(8);
    b.u8(5).i32(6).str("StatisticUnit").i32(4).str("add").str("sub").str("mult").str("div");
    b.u8(0).u8(0).u8(0).u8(0).u8(11).u8(11).u8(11).u8(11).i32(2);
    b.f32(1.5f).f32(0.25f).f32(0).f32(3);
    // Records 7 and 8 take over the class description of object 6 and hold just their id, that
    // reference and four values.
    b.u8(1).i32(7).i32(6).f32(0).f32(0).f32(0).f32(0);
    b.u8(1).i32(8).i32(6).f32(0).f32(0).f32(0).f32(0);
    b.u8(11);

    EXPECT_EQ(EncodeDataFile(f), b.s);
}

TEST(DataFileCodec, SharedAndNullRecordsAreWrittenOnceOrAsNull) {
    DataFile f = Defaults();
    f.custom_language.reset();
    f.TotalAnswerTime.reset();
    f.CorrectSums = f.TotalSums;
    std::string bytes = EncodeDataFile(f);
    // custom_language and TotalAnswerTime are ObjectNull; both others refer to id 6, written once.
    EXPECT_NE(bytes.find(std::string("\x0a\x05", 2)), std::string::npos);  // null, then nested enum
    // The lengths are given because the patterns contain zero bytes, at which a plain literal
    // would end. The null TotalAnswerTime is followed by two references to 6: a null record takes
    // no id, and the records start at 6 even with no string object 4.
    EXPECT_NE(bytes.find(std::string("\x0a\x09\x06\0\0\0\x09\x06\0\0\0", 11)), std::string::npos);
    EXPECT_EQ(bytes.find(std::string("\x01\x07\0\0\0", 5)), std::string::npos);  // no ClassWithId

    std::string error;
    auto back = DecodeDataFile(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->custom_language);
    EXPECT_FALSE(back->TotalAnswerTime);
    ASSERT_TRUE(back->TotalSums);
    EXPECT_EQ(back->TotalSums.get(), back->CorrectSums.get());
}

TEST(DataFileCodec, RoundTripsEveryField) {
    DataFile f;
    f.sound = false;
    f.rated = true;
    f.tester = true;
    // The smallest int32, written as a difference because 2147483648 does not fit an int.
    f.best_score = -2147483647 - 1;
    f.best_level = 2147483647;
    f.games_played = 12345;
    // 300 + 14 + 1 + 6 = 321 bytes in UTF-8, more than one length byte can express: 321 = 2 * 128
    // + 65 is written as C1 02.
    f.custom_language = std::string(300, 'x') + "русский 中文";
    f.language = core::LanguageCode::English;
    f.TotalAnswerTime = Unit(0.1f, 1e-7f, 12345.678f, -0.0f);
    f.TotalSums = Unit(1, 2, 3, 4);
    f.CorrectSums = Unit(1, 1, 2, 0.5f);

    std::string error;
    auto back = DecodeDataFile(EncodeDataFile(f), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sound, false);
    EXPECT_EQ(back->rated, true);
    EXPECT_EQ(back->tester, true);
    EXPECT_EQ(back->best_score, f.best_score);
    EXPECT_EQ(back->best_level, f.best_level);
    EXPECT_EQ(back->games_played, 12345);
    EXPECT_EQ(back->custom_language, f.custom_language);
    EXPECT_EQ(back->language, core::LanguageCode::English);
    EXPECT_EQ(*back->TotalAnswerTime, *f.TotalAnswerTime);
    // -0.0 compares equal to 0.0, so the comparison above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(back->TotalAnswerTime->div));
    EXPECT_EQ(*back->TotalSums, *f.TotalSums);
    EXPECT_EQ(*back->CorrectSums, *f.CorrectSums);
    EXPECT_NE(back->TotalSums.get(), back->CorrectSums.get());
}

TEST(DataFileCodec, EveryTruncationFailsWithAMessage) {
    std::string bytes = EncodeDataFile(Defaults());
    // Runs over all proper prefixes, from the empty stream to the one that lacks just the
    // MessageEnd byte.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(DecodeDataFile(std::string_view(bytes).substr(0, n), &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

namespace {

struct RejectCase {
    const char* label;
    // Writes the objects alone; the test adds the header with root id 1, library 2 and the end
    // record. Cases therefore have to use id 1 for the root and 2 for the library.
    std::function<void(NrbfWriter&)> write;
    const char* message;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RejectCase.
void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.label;
}

// Writes one zero for each declared member, since the values follow the class description without
// any marks between them.
void WriteUnitClass(NrbfWriter& w, int32_t id) {
    std::vector<NrbfMemberDecl> m;
    for (auto n : {"add", "sub", "mult", "div"})
        m.push_back({n, NrbfMemberType::Primitive(NrbfPrimitiveType::Single)});
    w.ClassWithMembersAndTypes(id, "StatisticUnit", m, 2);
    for (int i = 0; i < 4; ++i) w.Single(0);
}

}  // namespace

class DataFileCodecRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(DataFileCodecRejects, WithItsMessage) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Lib");
    GetParam().write(w);
    w.MessageEnd();
    std::string error;
    EXPECT_FALSE(DecodeDataFile(w.bytes(), &error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileCodecRejects,
    ::testing::Values(
        RejectCase{"RootOfAnotherClass",
                   [](NrbfWriter& w) {
                       w.ClassWithMembersAndTypes(
                           1, "Highscores",
                           {{"best", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)}}, 2);
                       w.Int32(5);
                   },
                   "The root object is a Highscores, not a DataController+DataFile"},
        RejectCase{"RootIsAString", [](NrbfWriter& w) { w.ObjectString(1, "hello"); },
                   "The root object is a string, not a DataController+DataFile"},
        RejectCase{"MissingMember",
                   [](NrbfWriter& w) {
                       // Members are looked up in order: sound is there with the right type, so
                       // rated is the first one missed.
                       w.ClassWithMembersAndTypes(
                           1, "DataController+DataFile",
                           {{"sound", NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean)}}, 2);
                       w.Boolean(true);
                   },
                   "The DataController+DataFile has no member 'rated'"},
        RejectCase{"WrongPrimitiveType",
                   [](NrbfWriter& w) {
                       // rated is missing here too, but the type of sound is checked before the
                       // next member is looked up.
                       w.ClassWithMembersAndTypes(
                           1, "DataController+DataFile",
                           {{"sound", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)}}, 2);
                       w.Int32(1);
                   },
                   "Member 'sound' of the DataController+DataFile is not a Boolean"},
        RejectCase{
            "RecordOfAnotherClass",
            [](NrbfWriter& w) {
                using T = NrbfMemberType;
                using P = NrbfPrimitiveType;
                // The declaration fits, with TotalSums announced as a StatisticUnit. The mismatch
                // lies in the object it refers to, so this message appears only if the class of
                // the object itself is checked.
                w.ClassWithMembersAndTypes(1, "DataController+DataFile",
                                           {{"sound", T::Primitive(P::Boolean)},
                                            {"rated", T::Primitive(P::Boolean)},
                                            {"tester", T::Primitive(P::Boolean)},
                                            {"best_score", T::Primitive(P::Int32)},
                                            {"best_level", T::Primitive(P::Int32)},
                                            {"games_played", T::Primitive(P::Int32)},
                                            {"custom_language", T::String()},
                                            {"language", T::Class("L", 2)},
                                            {"TotalAnswerTime", T::Class("StatisticUnit", 2)},
                                            {"TotalSums", T::Class("StatisticUnit", 2)},
                                            {"CorrectSums", T::Class("StatisticUnit", 2)}},
                                           2);
                w.Boolean(true);
                w.Boolean(false);
                w.Boolean(false);
                w.Int32(0);
                w.Int32(0);
                w.Int32(0);
                w.ObjectNull();
                w.ClassWithMembersAndTypes(-3, "L", {{"value__", T::Primitive(P::Int32)}}, 2);
                w.Int32(43);
                w.MemberReference(4);
                w.MemberReference(5);
                w.ObjectNull();
                WriteUnitClass(w, 4);
                // Id 5 is what TotalSums refers to. TotalAnswerTime refers to a proper
                // StatisticUnit with id 4 and CorrectSums is null, so TotalSums is the member to
                // be refused.
                w.ClassWithMembersAndTypes(5, "Other", {{"x", T::Primitive(P::Int32)}}, 2);
                w.Int32(0);
            },
            "Member 'TotalSums' of the DataController+DataFile is not a StatisticUnit"}),
    [](const auto& tp) { return std::string(tp.param.label); });
