// Record layouts of the binary object-graph format. All integers little-endian.
#include "persist/nrbf_writer.h"

#include <cstring>

namespace numerate::persist {

namespace {
// Builds the stream by appending to one growing buffer and goes back over nothing already written.
// The record methods put down their type code first and then their fields in wire order, through
// Raw, Byte and LengthPrefixedString. A class or array record announces how many values come after
// it, so the caller must write exactly those values next, or a reader takes the following bytes
// for something else.
uint8_t Code(NrbfRecordType type) {
    return static_cast<uint8_t>(type);
}
}  // namespace

// Shifting instead of copying memory gives little-endian output on a host of either byte order:
// Raw(0x0102, 4) appends 02 01 00 00. The size must not exceed 8, because shifting a 64-bit value
// by 64 or more is undefined.
void NrbfWriter::Raw(uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// The cast to unsigned keeps the two's-complement bits and stops sign extension on widening, so -1
// becomes FF FF FF FF.
void NrbfWriter::Int32(int32_t value) {
    Raw(static_cast<uint32_t>(value), 4);
}

void NrbfWriter::Single(float value) {
    uint32_t bits;
    // Copies the bits, since reading a float through an integer pointer would break the aliasing
    // rules. With IEEE floats 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    Raw(bits, 4);
}

void NrbfWriter::LengthPrefixedString(std::string_view text) {
    // Counts bytes, not characters, so text with multi-byte characters has a larger length than it
    // shows.
    uint32_t length = static_cast<uint32_t>(text.size());
    // The low seven bits go first, and the high bit says that another group follows: 300 is
    // written as AC 02. The test stands at the end so that empty text still gets its single zero
    // byte.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        Byte(length ? group | 0x80 : group);
    } while (length);
    out_.append(text);
}

void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
    Byte(Code(NrbfRecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    Byte(Code(NrbfRecordType::BinaryLibrary));
    Int32(libraryId);
    LengthPrefixedString(name);
}

// The count must equal the number of names the caller writes right after it, since nothing else
// marks where the names end.
void NrbfWriter::ClassInfo(int32_t objectId, std::string_view className, size_t memberCount) {
    Int32(objectId);
    LengthPrefixedString(className);
    Int32(static_cast<int32_t>(memberCount));
}

void NrbfWriter::MemberTypeInfo(const std::vector<NrbfMemberDecl>& members) {
    // Two passes, because the type bytes of all members stand together before any details. For a
    // primitive, a string and a class member, three type bytes are followed by one primitive code,
    // then the class name and its library id.
    for (const auto& m : members) Byte(static_cast<uint8_t>(m.type.binaryType));
    for (const auto& m : members) {
        switch (m.type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(m.type.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                LengthPrefixedString(m.type.className);
                break;
            case NrbfBinaryType::Class:
                LengthPrefixedString(m.type.className);
                Int32(m.type.libraryId);
                break;
            // The other types have no details; a byte written here would shift everything after
            // it.
            default:
                break;
        }
    }
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                          const std::vector<NrbfMemberDecl>& members,
                                          int32_t libraryId) {
    Byte(Code(NrbfRecordType::ClassWithMembersAndTypes));
    ClassInfo(objectId, className, members.size());
    for (const auto& m : members) LengthPrefixedString(m.name);
    MemberTypeInfo(members);
    // The library id comes after all the member types, not beside the class name.
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                                const std::vector<NrbfMemberDecl>& members) {
    Byte(Code(NrbfRecordType::SystemClassWithMembersAndTypes));
    ClassInfo(objectId, className, members.size());
    for (const auto& m : members) LengthPrefixedString(m.name);
    MemberTypeInfo(members);
}

void NrbfWriter::ClassWithMembers(int32_t objectId, std::string_view className,
                                  const std::vector<std::string>& memberNames, int32_t libraryId) {
    Byte(Code(NrbfRecordType::ClassWithMembers));
    ClassInfo(objectId, className, memberNames.size());
    for (const auto& name : memberNames) LengthPrefixedString(name);
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembers(int32_t objectId, std::string_view className,
                                        const std::vector<std::string>& memberNames) {
    Byte(Code(NrbfRecordType::SystemClassWithMembers));
    ClassInfo(objectId, className, memberNames.size());
    for (const auto& name : memberNames) LengthPrefixedString(name);
}

// Reuses the names and types of the class record whose object id is `metadataId`, so the member
// values follow at once, in that record's order.
void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
    Byte(Code(NrbfRecordType::ClassWithId));
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::ObjectString(int32_t objectId, std::string_view value) {
    Byte(Code(NrbfRecordType::BinaryObjectString));
    Int32(objectId);
    LengthPrefixedString(value);
}

void NrbfWriter::MemberReference(int32_t idRef) {
    Byte(Code(NrbfRecordType::MemberReference));
    Int32(idRef);
}

void NrbfWriter::ObjectNull() {
    Byte(Code(NrbfRecordType::ObjectNull));
}

void NrbfWriter::ObjectNullMultiple(int32_t count) {
    // The short record holds its count in one byte, so 255 takes two bytes in all and 256 takes
    // five. Without the lower bound, -1 would be cut to a byte and pass for 255.
    if (count >= 0 && count <= 255) {
        Byte(Code(NrbfRecordType::ObjectNullMultiple256));
        Byte(static_cast<uint8_t>(count));
    } else {
        Byte(Code(NrbfRecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void NrbfWriter::MemberPrimitiveTyped(NrbfPrimitiveType type, uint64_t bits) {
    Byte(Code(NrbfRecordType::MemberPrimitiveTyped));
    Byte(static_cast<uint8_t>(type));
    // The type alone fixes how many low bytes of `bits` are written; higher ones are dropped.
    Raw(bits, NrbfPrimitiveSize(type));
}

void NrbfWriter::ArraySinglePrimitive(int32_t objectId, int32_t length, NrbfPrimitiveType type) {
    Byte(Code(NrbfRecordType::ArraySinglePrimitive));
    Int32(objectId);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

// The length counts elements, not records: a length of 5 can be met by one object record and
// ObjectNullMultiple(4).
void NrbfWriter::ArraySingleObject(int32_t objectId, int32_t length) {
    Byte(Code(NrbfRecordType::ArraySingleObject));
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::ArraySingleString(int32_t objectId, int32_t length) {
    Byte(Code(NrbfRecordType::ArraySingleString));
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::MessageEnd() {
    Byte(Code(NrbfRecordType::MessageEnd));
}

}  // namespace numerate::persist
