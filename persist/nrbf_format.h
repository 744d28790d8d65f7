// The numbers of the binary object-graph format (record types, binary types, primitive
// types) and the type information a class record carries for each member.
#pragma once

#include <cstdint>
#include <string>

namespace numerate::persist {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : uint8_t {
    None = 0,  // not a value of the format: "no primitive type"
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Bytes of a fixed-size primitive value; 0 for Char and Decimal (variable length) and for
// the codes that never stand for a stored value (None, 4, Null, String).
int NrbfPrimitiveSize(NrbfPrimitiveType type);

// True for the codes a member, an array element or a MemberPrimitiveTyped may carry.
bool NrbfIsValuePrimitive(uint8_t code);

// The declared type of one member: the BinaryTypeEnumeration and its additional
// information (a primitive type for Primitive and PrimitiveArray, a class name for
// SystemClass, a class name and library id for Class, nothing for the others).
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
    std::string className;
    int32_t libraryId = 0;

    static NrbfMemberType Primitive(NrbfPrimitiveType p) {
        return {NrbfBinaryType::Primitive, p, {}, 0};
    }
    static NrbfMemberType String() {
        return {NrbfBinaryType::String, NrbfPrimitiveType::None, {}, 0};
    }
    static NrbfMemberType Class(std::string name, int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(name), library};
    }
    bool operator==(const NrbfMemberType&) const = default;
};

const char* NrbfRecordTypeName(uint8_t code);
const char* NrbfPrimitiveTypeName(NrbfPrimitiveType type);

}  // namespace numerate::persist
