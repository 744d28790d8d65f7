// The object-graph reader: the record kinds it accepts and skips, references and null
// runs, what it ignores after the end, and the streams it refuses with a clear message.
#include "persist/nrbf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "persist/data_file_codec.h"
#include "persist/nrbf_writer.h"

using namespace numerate::persist;
using T = NrbfMemberType;
using P = NrbfPrimitiveType;

namespace {

// Without member types the stream carries names alone, and values match them by position. This
// order must agree with the bare values written after ClassWithMembers: three Booleans, three
// Int32s, then the string, the enum and the three units.
const std::vector<std::string> kMemberNames = {
    "sound",           "rated",    "tester",          "best_score", "best_level", "games_played",
    "custom_language", "language", "TotalAnswerTime", "TotalSums",  "CorrectSums"};

// The two library ids are parameters because the member types for the enum and the units name a
// library themselves, apart from the one that owns the DataFile class. Both libraries must already
// be in the stream when this list is written, or the reader refuses the class.
std::vector<NrbfMemberDecl> DataFileDecls(int32_t enumLibrary, int32_t unitLibrary) {
    return {{"sound", T::Primitive(P::Boolean)},
            {"rated", T::Primitive(P::Boolean)},
            {"tester", T::Primitive(P::Boolean)},
            {"best_score", T::Primitive(P::Int32)},
            {"best_level", T::Primitive(P::Int32)},
            {"games_played", T::Primitive(P::Int32)},
            {"custom_language", T::String()},
            {"language", T::Class("Lang", enumLibrary)},
            {"TotalAnswerTime", T::Class("StatisticUnit", unitLibrary)},
            {"TotalSums", T::Class("StatisticUnit", unitLibrary)},
            {"CorrectSums", T::Class("StatisticUnit", unitLibrary)}};
}

// The DataFile record with member types and its six primitive members.
void DataFileHead(NrbfWriter& w, int32_t id, int32_t library, int32_t enumLibrary,
                  int32_t unitLibrary) {
    // The record holds only names and types. The values follow in declaration order, and this
    // helper stops after games_played, so the caller must next write custom_language, language and
    // the three units, in that order.
    w.ClassWithMembersAndTypes(id, "DataController+DataFile",
                               DataFileDecls(enumLibrary, unitLibrary), library);
    w.Boolean(true);
    w.Boolean(false);
    w.Boolean(true);
    w.Int32(900);
    w.Int32(9);
    w.Int32(77);
}

// An enum value travels as an object of its own, with one Int32 member named value__. Written
// straight after the string member, it stands in the place of the language member.
void Enum(NrbfWriter& w, int32_t id, int32_t library, int32_t code) {
    w.ClassWithMembersAndTypes(id, "Lang", {{"value__", T::Primitive(P::Int32)}}, library);
    w.Int32(code);
}

std::vector<NrbfMemberDecl> UnitDecls() {
    std::vector<NrbfMemberDecl> m;
    for (auto n : {"add", "sub", "mult", "div"}) m.push_back({n, T::Primitive(P::Single)});
    return m;
}

// Only the first value varies, so a test can tell which unit landed in which member by looking at
// add; sub, mult and div are fixed at 2, 3 and 4.
void Unit(NrbfWriter& w, int32_t id, int32_t library, float first) {
    w.ClassWithMembersAndTypes(id, "StatisticUnit", UnitDecls(), library);
    for (float f : {first, 2.f, 3.f, 4.f}) w.Single(f);
}

// Writes a unit without repeating names and types: metadata is the id of an earlier object whose
// class layout is used again. That object must come first in the stream, as a ClassWithId naming
// an unknown id is refused.
void UnitWithId(NrbfWriter& w, int32_t id, int32_t metadata, float first) {
    w.ClassWithId(id, metadata);
    for (float f : {first, 2.f, 3.f, 4.f}) w.Single(f);
}

// The check is an EXPECT because a function that returns a value cannot use ASSERT. After a
// failure the caller goes on with a default DataFile, and the reader's message is already in the
// test log.
DataFile MustDecode(const std::string& bytes) {
    std::string error;
    auto file = DecodeDataFile(bytes, &error);
    EXPECT_TRUE(file) << error;
    return file.value_or(DataFile{});
}

}  // namespace

// Member types absent, as a writer leaves them out when the reader knows the classes: the
// save's primitive members stand bare, while a class the reader does not know carries each
// value as a record. The libraries appear just before the first record that needs them, one
// inside the members.
TEST(NrbfReader, AcceptsClassesWithoutMemberTypesAndLateLibraries) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "App");
    w.ClassWithMembers(1, "DataController+DataFile", kMemberNames, 2);
    w.Boolean(true);
    w.Boolean(false);
    w.Boolean(false);
    w.Int32(1234);
    w.Int32(5);
    w.Int32(6);
    w.ObjectString(3, "pt");
    w.Library(4, "Platform");
    // The enum record fills the language slot right after the library it needs. The library record
    // between the string and the enum takes up no member slot, so the count of values stays right.
    w.ClassWithMembers(-5, "Numerate.Platform.LanguageCode", {"value__"}, 4);
    w.Int32(30);
    // These references point forward to objects 7 and 8, which are written only after the root is
    // complete. The first and third share id 7, so TotalAnswerTime and CorrectSums must end up as
    // one object, which the pointer comparison at the end checks.
    w.MemberReference(7);
    w.MemberReference(8);
    w.MemberReference(7);
    w.Library(9, "Stats");
    w.ClassWithMembers(7, "StatisticUnit", {"add", "sub", "mult", "div"}, 9);
    for (float v : {1.5f, 0.f, 0.f, 4.f}) w.Single(v);
    // Object 8 takes its layout from object 7, including the fact that its members came without
    // types, so its four floats stand bare too.
    w.ClassWithId(8, 7);
    for (int i = 0; i < 4; ++i) w.Single(1);
    w.ClassWithMembers(10, "Notes", {"count", "when", "title"}, 2);
    // For a class the reader does not know and whose types are left out, a bare value could not be
    // measured. Each primitive therefore comes in a record that names its type, which tells the
    // reader how many bytes to pass over.
    w.MemberPrimitiveTyped(P::Int32, 3);
    w.MemberPrimitiveTyped(P::DateTime, 0x08d0000000000000ull);
    w.ObjectString(11, "n");
    w.MessageEnd();

    DataFile f = MustDecode(w.bytes());
    EXPECT_TRUE(f.sound);
    EXPECT_EQ(f.best_score, 1234);
    EXPECT_EQ(f.custom_language, "pt");
    EXPECT_EQ(f.language, numerate::core::LanguageCode::Russian);
    ASSERT_TRUE(f.TotalAnswerTime && f.TotalSums);
    EXPECT_EQ(*f.TotalAnswerTime, (numerate::core::StatisticUnit{1.5f, 0, 0, 4}));
    EXPECT_EQ(*f.TotalSums, (numerate::core::StatisticUnit{1, 1, 1, 1}));
    // Compares addresses, not values: two equal copies would fail here.
    EXPECT_EQ(f.TotalAnswerTime.get(), f.CorrectSums.get());
}

// The root is not the first object; an object of another class comes first and owns the
// string that the DataFile refers back to; the records are defined after the root.
TEST(NrbfReader, ResolvesStringsByReferenceAndSkipsOtherObjects) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "App");
    w.ClassWithMembersAndTypes(20, "Unrelated",
                               {{"name", T::String()}, {"n", T::Primitive(P::Double)}}, 2);
    // The string is defined inside the unrelated object under id 21, and the DataFile later refers
    // to that id. Skipping the unrelated object must therefore still register what it contains.
    w.ObjectString(21, "custom");
    // The Double 1.0 as its eight raw bytes, lowest first. Its value is not checked, but a wrong
    // width would shift everything after it.
    w.Raw(0x3ff0000000000000ull, 8);
    // Must precede the DataFile record, whose member type for language already names library 3.
    w.Library(3, "Platform");
    DataFileHead(w, 1, 2, 3, 2);
    w.MemberReference(21);
    Enum(w, -4, 3, 10);
    w.MemberReference(5);
    w.MemberReference(6);
    w.MemberReference(7);
    // Unit 5 spells out the class, and units 6 and 7 borrow it by id, so it has to be written
    // first. Their first values 1, 2 and 3 show that each reference reached its own object.
    Unit(w, 5, 2, 1);
    UnitWithId(w, 6, 5, 2);
    UnitWithId(w, 7, 5, 3);
    w.MessageEnd();

    DataFile f = MustDecode(w.bytes());
    EXPECT_EQ(f.custom_language, "custom");
    EXPECT_EQ(f.best_level, 9);
    EXPECT_EQ(f.games_played, 77);
    EXPECT_EQ(f.TotalAnswerTime->add, 1);
    EXPECT_EQ(f.TotalSums->add, 2);
    EXPECT_EQ(f.CorrectSums->add, 3);
    EXPECT_EQ(f.CorrectSums->div, 4);
}

TEST(NrbfReader, NullRunsCoverSeveralMembers) {
    // Each case writes three nulls, one for each unit member, in a different split of records. The
    // reader must take them all as the same thing.
    struct Case {
        std::function<void(NrbfWriter&)> nulls;
    };
    const Case cases[] = {
        {[](NrbfWriter& w) { w.ObjectNullMultiple(3); }},
        {[](NrbfWriter& w) {
            w.ObjectNull();
            w.ObjectNullMultiple(2);
        }},
        {[](NrbfWriter& w) {
            // Written by hand because ObjectNullMultiple picks the one-byte count for a run as
            // short as 3.
            w.Raw(14, 1);
            w.Int32(3);
        }},  // the long form, even for a short run
    };
    for (const auto& c : cases) {
        NrbfWriter w;
        w.Header(1);
        w.Library(2, "App");
        w.Library(3, "Platform");
        DataFileHead(w, 1, 2, 3, 2);
        // The string's null cannot join the run for the units, because the language record stands
        // between them.
        w.ObjectNull();
        Enum(w, -4, 3, 43);
        c.nulls(w);
        w.MessageEnd();
        DataFile f = MustDecode(w.bytes());
        EXPECT_FALSE(f.custom_language);
        EXPECT_FALSE(f.TotalAnswerTime);
        EXPECT_FALSE(f.TotalSums);
        EXPECT_FALSE(f.CorrectSums);
    }
}

// A DataFile with one more member than ours, holding a system collection with arrays of
// every kind; the unknown member and everything it holds are read and left alone.
TEST(NrbfReader, ReadsArraysAndSystemClassesItDoesNotUse) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "App");
    w.Library(3, "Platform");
    auto decls = DataFileDecls(3, 2);
    // Declared as plain Object, so the type gives no hint of what follows and the reader must go
    // by the record found in the slot. It is the last member, so its value comes after the three
    // unit nulls.
    decls.push_back({"extra", T{NrbfBinaryType::Object, P::None, {}, 0}});
    w.ClassWithMembersAndTypes(1, "DataController+DataFile", decls, 2);
    w.Boolean(false);
    w.Boolean(true);
    w.Boolean(false);
    w.Int32(1);
    w.Int32(2);
    w.Int32(3);
    w.ObjectString(4, "de");
    Enum(w, -5, 3, 43);
    w.ObjectNull();
    w.ObjectNull();
    w.ObjectNull();
    w.MemberReference(10);
    // A system class record carries no library id, unlike the other class records here.
    w.SystemClassWithMembersAndTypes(
        10, "System.Collections.Generic.List`1[[System.Int32]]",
        {{"_items", T{NrbfBinaryType::PrimitiveArray, P::Int32, {}, 0}},
         {"_size", T::Primitive(P::Int32)},
         {"_version", T::Primitive(P::Int32)},
         {"_syncRoot", T{NrbfBinaryType::SystemClass, P::None, "System.Object", 0}}});
    // Although _items is declared as a primitive array, its value is a reference to array 11,
    // which follows as a record of its own at the top level.
    w.MemberReference(11);
    w.Int32(2);
    w.Int32(2);
    w.ObjectNull();
    // The elements of a primitive array stand bare, with no record around each one: four Int32s
    // take 16 bytes.
    w.ArraySinglePrimitive(11, 4, P::Int32);
    for (int i = 0; i < 4; ++i) w.Int32(i);
    // Five slots are filled by two Chars, one Decimal and a run of two nulls. No object refers to
    // this array, yet it must be read through to find where the next record starts.
    w.ArraySingleObject(12, 5);
    // The three bytes are the record type for a typed primitive (8), the primitive type Char (3)
    // and the character itself.
    w.Raw(8, 1);
    w.Raw(3, 1);
    w.Raw('a', 1);  // Char 'a'
    w.Raw(8, 1);
    w.Raw(3, 1);
    w.Raw(0xA4B0E2, 3);  // Char U+2C24 as UTF-8
    w.Raw(8, 1);
    w.Raw(5, 1);
    w.LengthPrefixedString("12.50");  // Decimal
    w.ObjectNullMultiple(2);
    w.ArraySingleString(13, 3);
    w.ObjectString(14, "a");
    // An element of a string array may be a reference; this one names the string "de" defined
    // inside the DataFile.
    w.MemberReference(4);
    w.ObjectNull();
    w.Raw(7, 1);  // BinaryArray: rectangular 2x3 of Int16 with lower bounds
    // After the id come the array kind, the rank 2, the lengths 2 and 3, the lower bounds 1 and 1,
    // and then the element type as two bytes, primitive and Int16. Six elements of two bytes
    // follow.
    w.Int32(15);
    w.Raw(5, 1);
    w.Int32(2);
    w.Int32(2);
    w.Int32(3);
    w.Int32(1);
    w.Int32(1);
    w.Raw(0, 1);
    w.Raw(7, 1);
    for (int i = 0; i < 6; ++i) w.Raw(0xFFFF, 2);
    // The length counts characters, not bytes: 'x' takes one byte and the second character two (C3
    // A5), so two elements occupy three bytes.
    w.ArraySinglePrimitive(16, 2, P::Char);
    w.Raw('x', 1);
    w.Raw(0xA5C3, 2);
    w.MessageEnd();

    DataFile f = MustDecode(w.bytes());
    EXPECT_EQ(f.custom_language, "de");
    EXPECT_EQ(f.games_played, 3);

    // Decoding to a DataFile drops the extra objects, so the graph is read again on its own to
    // show that they were parsed with the right values and not merely passed over.
    std::string error;
    auto graph = ReadNrbf(w.bytes(), &error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(graph->Find(12)->values[1].text, "\xE2\xB0\xA4");
    EXPECT_EQ(graph->Find(12)->values[2].text, "12.50");
    // The length is the product 2 * 3; the lower bounds do not enter into it.
    EXPECT_EQ(graph->Find(15)->length, 6);
}

TEST(NrbfReader, IgnoresBytesAfterMessageEnd) {
    DataFile f;
    f.custom_language = "x";
    std::string bytes = EncodeDataFile(f) + "trailing";
    EXPECT_EQ(MustDecode(bytes).custom_language, "x");
}

namespace {

struct BadStream {
    // Used as the suffix of the test's name, so it must be unique in the list and made of letters
    // and digits only.
    const char* label;
    std::function<void(NrbfWriter&)> body;  // after a header with root 1 and library 2
    // Matched as a prefix, so a case may leave out the byte offset or the tail of the message when
    // they do not matter.
    const char* message;
};
// GoogleTest finds this overload through the argument's type and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const BadStream& c, std::ostream* os) {
    *os << c.label;
}

// The header takes 17 bytes (a type byte and four Int32s) and the library record 7 (type, Int32
// id, length byte, "L"), so the body starts at byte 24, the offset expected in several messages. A
// longer library name would shift them all. No MessageEnd is added; a body that needs one writes
// it.
std::string WithHeader(const std::function<void(NrbfWriter&)>& body) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "L");
    body(w);
    return w.Take();
}

// A complete object, value included, that relies on library 2 from WithHeader.
void Int32Class(NrbfWriter& w, int32_t id) {
    w.ClassWithMembersAndTypes(id, "C", {{"v", T::Primitive(P::Int32)}}, 2);
    w.Int32(0);
}

// Writes only the class record and leaves count slots open, so whatever the caller writes next is
// read as member values. The String type lets references and nulls stand there.
void ObjectsClass(NrbfWriter& w, int32_t id, int count) {
    std::vector<NrbfMemberDecl> decls;
    for (int i = 0; i < count; ++i) decls.push_back({"m" + std::to_string(i), T::String()});
    w.ClassWithMembersAndTypes(id, "C", decls, 2);
}

}  // namespace

class NrbfReaderRejects : public ::testing::TestWithParam<BadStream> {};

// Calls ReadNrbf rather than DecodeDataFile, so the refusal must come from the graph reader itself
// and not from a check for a DataFile.
TEST_P(NrbfReaderRejects, WithAClearMessage) {
    std::string error;
    EXPECT_FALSE(ReadNrbf(WithHeader(GetParam().body), &error));
    EXPECT_THAT(error, ::testing::StartsWith(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NrbfReaderRejects,
    ::testing::Values(
        BadStream{"NoMessageEnd", [](NrbfWriter& w) { Int32Class(w, 1); },
                  "The stream ends before its MessageEnd record"},
        BadStream{"UnknownRecord", [](NrbfWriter& w) { w.Byte(99); },
                  "Unknown record type 99 (byte 24)"},
        BadStream{"ReferenceAtTopLevel", [](NrbfWriter& w) { w.MemberReference(1); },
                  "A MemberReference record (type 9) cannot stand at the top level (byte 24)"},
        BadStream{"NullRunAtTopLevel", [](NrbfWriter& w) { w.Byte(14); },
                  "An ObjectNullMultiple record (type 14) cannot stand at the top level (byte 24)"},
        BadStream{"NullAtTopLevel", [](NrbfWriter& w) { w.Byte(10); },
                  "An ObjectNull record (type 10) cannot stand at the top level (byte 24)"},
        BadStream{"SecondHeader", [](NrbfWriter& w) { w.Header(1); }, "A second header record"},
        BadStream{"RemotingRecord", [](NrbfWriter& w) { w.Byte(21); },
                  "A MethodCall record: remoting messages"},
        BadStream{"DanglingReference",
                  [](NrbfWriter& w) {
                      // A reference may point forward, so id 9 can be called missing only once the
                      // stream is complete; hence the MessageEnd.
                      ObjectsClass(w, 1, 1);
                      w.MemberReference(9);
                      w.MessageEnd();
                  },
                  "A MemberReference names object id 9, which the stream never defines"},
        BadStream{"NoRoot",
                  [](NrbfWriter& w) {
                      Int32Class(w, 2);
                      w.MessageEnd();
                  },
                  "The header's root id 1 names no object"},
        BadStream{"DuplicateObject",
                  [](NrbfWriter& w) {
                      Int32Class(w, 1);
                      w.ObjectString(1, "x");
                  },
                  "Object id 1 is defined twice"},
        BadStream{"DuplicateNestedObject",
                  [](NrbfWriter& w) {
                      // The string sits in a member of object 1 and claims the id of the object
                      // around it, so an id must count as taken before its object's members have
                      // been read.
                      ObjectsClass(w, 1, 1);
                      w.ObjectString(1, "x");
                  },
                  "Object id 1 is defined twice"},
        BadStream{"DuplicateLibrary", [](NrbfWriter& w) { w.Library(2, "again"); },
                  "Library id 2 is defined twice"},
        BadStream{
            "UnknownMetadata", [](NrbfWriter& w) { w.ClassWithId(1, 5); },
            "A ClassWithId record refers to metadata id 5, which no earlier class record defines"},
        BadStream{"UnknownLibrary",
                  [](NrbfWriter& w) { w.ClassWithMembersAndTypes(1, "C", {}, 7); },
                  "Class C names library id 7, which no earlier BinaryLibrary record defines"},
        BadStream{"LibraryOfAMemberTypeLater",
                  [](NrbfWriter& w) {
                      // The class's own library 2 is known; only the library of its member type D
                      // is missing.
                      w.ClassWithMembersAndTypes(1, "C", {{"x", T::Class("D", 3)}}, 2);
                  },
                  "Class C names library id 3, which no earlier BinaryLibrary record defines"},
        BadStream{"HugeMemberCount",
                  [](NrbfWriter& w) {
                      // Written by hand because the typed helper takes its count from the list.
                      // Nothing follows the count, so it has to be weighed against the bytes left
                      // before any names are read.
                      w.Byte(5);
                      w.Int32(1);
                      w.LengthPrefixedString("C");
                      w.Int32(1000000);
                  },
                  "The member count 1000000 is more than the rest of the stream holds"},
        BadStream{"NegativeMemberCount",
                  [](NrbfWriter& w) {
                      w.Byte(3);
                      w.Int32(1);
                      w.LengthPrefixedString("C");
                      w.Int32(-1);
                  },
                  "Negative member count -1"},
        BadStream{"StringPastTheEnd",
                  [](NrbfWriter& w) {
                      w.Byte(6);
                      w.Int32(1);
                      // The high bit is clear, so this one byte is the whole length, 127, with a
                      // single byte of text behind it.
                      w.Byte(0x7F);
                      w.Byte('a');
                  },
                  "The length 127 of a string value runs past the end of the stream"},
        BadStream{"StringLengthOver31Bits",
                  [](NrbfWriter& w) {
                      w.Byte(6);
                      w.Int32(1);
                      // Each byte gives seven bits, lowest first: four times 0xFF make 28 one bits
                      // and 0x0F adds four more, giving 0xFFFFFFFF, which is over the limit of
                      // 2147483647.
                      for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) w.Byte(static_cast<uint8_t>(b));
                  },
                  "The length of a string value does not fit in 31 bits"},
        BadStream{"NullRunTooLong",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 2);
                      w.ObjectNullMultiple(3);
                  },
                  "A run of 3 nulls is longer than the 2 slots left"},
        BadStream{"NullRunOverAPrimitive",
                  [](NrbfWriter& w) {
                      w.ClassWithMembersAndTypes(
                          1, "C", {{"s", T::String()}, {"i", T::Primitive(P::Int32)}}, 2);
                      // The run is exactly as long as the slots left, so its length is fine; it
                      // fails because the second slot is an Int32, which cannot be null.
                      w.ObjectNullMultiple(2);
                  },
                  "A run of nulls covers a primitive member"},
        BadStream{"EmptyNullRun",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 1);
                      w.ObjectNullMultiple(0);
                  },
                  "A run of 0 nulls"},
        BadStream{"PrimitiveTypeString",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 1);
                      // A typed primitive record followed by type code 18, which is String;
                      // strings have their own record and are not allowed here.
                      w.Byte(8);
                      w.Byte(18);
                  },
                  "Invalid primitive type 18"},
        BadStream{"PrimitiveTypeFour",
                  [](NrbfWriter& w) {
                      w.ClassWithMembersAndTypes(1, "C", {{"x", T::Primitive(P{4})}}, 2);
                  },
                  "Invalid primitive type 4"},
        BadStream{"BinaryTypeNine",
                  [](NrbfWriter& w) {
                      w.Byte(5);
                      w.Int32(1);
                      w.LengthPrefixedString("C");
                      w.Int32(1);
                      w.LengthPrefixedString("x");
                      w.Byte(9);
                  },
                  "Invalid binary type 9"},
        BadStream{"HeaderInsideMembers",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 1);
                      w.Header(1);
                  },
                  "A SerializationHeaderRecord record (type 0) cannot stand for a member value"},
        BadStream{"MessageEndInsideMembers",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 1);
                      w.MessageEnd();
                  },
                  "A MessageEnd record (type 11) cannot stand for a member value"},
        BadStream{"BadUtf8Char",
                  [](NrbfWriter& w) {
                      ObjectsClass(w, 1, 1);
                      w.Byte(8);
                      w.Byte(3);
                      // 0xFF cannot begin a UTF-8 sequence, so the reader cannot tell how long the
                      // character is.
                      w.Byte(0xFF);
                  },
                  "Invalid UTF-8 in a Char value"},
        BadStream{"DeepNesting",
                  [](NrbfWriter& w) {
                      // Each array has one slot, filled by the next array, so the 199 records nest
                      // instead of standing side by side. The depth limit is hit long before the
                      // unfilled innermost slot matters.
                      for (int i = 1; i < 200; ++i) w.ArraySingleObject(i, 1);
                  },
                  "Objects nest more than 64 deep"},
        BadStream{"NullsBeyondTheFileSize",
                  [](NrbfWriter& w) {
                      // The array and the null run agree with each other, so no slot check fails.
                      // Only comparing the declared total with the stream, 38 bytes here, stops
                      // two small records from asking for two billion elements.
                      w.ArraySingleObject(1, 2147483647);
                      w.ObjectNullMultiple(2147483647);
                  },
                  "The stream declares more members and elements than its size can hold"},
        BadStream{"ManyObjectsOfAWideClass",
                  [](NrbfWriter& w) {
                      // A single object's 3000 members fit, as their names alone fill about 20 KB.
                      // Each further object costs only 14 bytes, though, so 99 objects declare
                      // 297,000 members in about 21 KB. The total over the whole stream must be
                      // limited, not just the count in one object.
                      ObjectsClass(w, 1, 3000);
                      w.ObjectNullMultiple(3000);
                      for (int i = 2; i < 100; ++i) {
                          w.ClassWithId(i, 1);
                          w.ObjectNullMultiple(3000);
                      }
                  },
                  "The stream declares more members and elements than its size can hold"},
        BadStream{"PrimitiveArrayPastTheEnd",
                  [](NrbfWriter& w) { w.ArraySinglePrimitive(1, 1000, P::Int64); },
                  "The array's elements run past the end of the stream"},
        BadStream{"BinaryArrayOverflow",
                  [](NrbfWriter& w) {
                      w.Byte(7);
                      w.Int32(1);
                      w.Byte(2);
                      w.Int32(3);
                      // The product is 2 to the 48th. In 32 bits, 65536 * 65536 already wraps to
                      // 0, which would make the array look empty, so the size must be checked
                      // without wrapping.
                      w.Int32(65536);
                      w.Int32(65536);
                      w.Int32(65536);
                  },
                  "The array is larger than the rest of the stream can hold"},
        BadStream{"BinaryArrayHugeRank",
                  [](NrbfWriter& w) {
                      w.Byte(7);
                      w.Int32(1);
                      w.Byte(2);
                      // No lengths follow; the rank itself must be checked before room is made for
                      // that many of them.
                      w.Int32(100000);
                  },
                  "The array rank 100000 is more than the rest of the stream holds"}),
    [](const auto& tp) { return std::string(tp.param.label); });

TEST(NrbfReader, RejectsStreamsThatAreNotObjectGraphs) {
    std::string error;
    EXPECT_FALSE(ReadNrbf("", &error));
    EXPECT_EQ(error, "The stream is empty (byte 0)");
    EXPECT_FALSE(ReadNrbf("<xml/>", &error));
    EXPECT_EQ(
        error,
        "Not a binary object-graph stream: it begins with record type 60, not a header (byte 0)");
    NrbfWriter w;
    // A header by hand: record type, root id 1, header id -1, then major version 2 and minor 0.
    // The major version starts at 1 + 4 + 4 = 9, the offset in the message.
    w.Byte(0);
    w.Int32(1);
    w.Int32(-1);
    w.Int32(2);
    w.Int32(0);
    EXPECT_FALSE(ReadNrbf(w.bytes(), &error));
    EXPECT_EQ(error, "Unsupported format version 2.0 (byte 9)");
    // The explicit length keeps the zero bytes, at which a plain literal would end. The root id
    // starts at byte 1 and has only two of its four bytes, and the message names where that field
    // starts.
    EXPECT_FALSE(ReadNrbf(std::string("\0\1\0", 3), &error));
    EXPECT_EQ(error, "The stream ends inside the header (byte 1)");
}

// The fuzzer's seeds are real save files (ours and BinaryFormatter's) and a stream of mixed
// records; each must read as a save.
TEST(NrbfReader, ReadsEveryFuzzSeed) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NUMERATE_FUZZ_CORPUS_DIR)) {
        // Binary mode matters on platforms where text mode would translate line endings and alter
        // the save.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        EXPECT_TRUE(DecodeDataFile(bytes, &error)) << entry.path() << ": " << error;
        ++seeds;
    }
    // Keeps the test from passing on an empty or half-filled directory, where the loop would check
    // little or nothing.
    EXPECT_GE(seeds, 5);
}

namespace {

// Arrays nested `levels` deep, the innermost holding a null, in a whole stream.
std::string NestedArrays(int levels) {
    // The null fills the innermost slot and MessageEnd closes the stream, so the result is valid
    // in all but depth, and a refusal can only come from the nesting limit.
    return WithHeader([levels](NrbfWriter& w) {
        for (int i = 1; i <= levels; ++i) w.ArraySingleObject(i, 1);
        w.ObjectNull();
        w.MessageEnd();
    });
}

}  // namespace

TEST(NrbfReader, NestingUpToTheLimitIsReadAndOneLevelMoreIsRefused) {
    // The root array is the first level; 64 levels below it are read, 65 are not.
    std::string error;
    EXPECT_TRUE(ReadNrbf(NestedArrays(65), &error)) << error;
    EXPECT_FALSE(ReadNrbf(NestedArrays(66), &error));
    EXPECT_THAT(error, ::testing::StartsWith("Objects nest more than 64 deep"));
}

TEST(NrbfWriter, ANullRunOfUpTo255IsTheShortRecord) {
    struct Case {
        int32_t count;
        size_t bytes;  // the record's size: type and a byte, or type and an Int32
        uint8_t type;
    };
    // 255 is the largest count that fits in one byte, so 255 and 256 lie on either side of the
    // switch from record type 13 to type 14.
    for (const Case& c : {Case{1, 2, 13}, Case{255, 2, 13}, Case{256, 5, 14}, Case{300, 5, 14}}) {
        NrbfWriter w;
        w.ObjectNullMultiple(c.count);
        // An ASSERT, because the next line reads the first byte and needs the record to be there.
        ASSERT_EQ(w.bytes().size(), c.bytes) << c.count;
        EXPECT_EQ(static_cast<uint8_t>(w.bytes()[0]), c.type) << c.count;
        // And the reader takes each back as that many nulls.
        std::string error;
        const auto graph = ReadNrbf(WithHeader([&](NrbfWriter& s) {
                                        // The array has exactly as many slots as the run has
                                        // nulls, since a longer run is refused and a shorter one
                                        // leaves slots open. With 300 nulls the whole stream is
                                        // only 39 bytes, so the reader's limit on declared
                                        // elements must leave room for more elements than bytes.
                                        s.ArraySingleObject(1, c.count);
                                        s.ObjectNullMultiple(c.count);
                                        s.MessageEnd();
                                    }),
                                    &error);
        EXPECT_TRUE(graph) << c.count << ": " << error;
    }
}
