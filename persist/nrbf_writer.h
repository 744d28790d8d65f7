// Writer of the binary object-graph format, record by record. It knows the layout of each
// record, not the graph: the caller emits records in a valid order and picks the ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/nrbf_format.h"

namespace numerate::persist {

struct NrbfMemberDecl {
    std::string name;
    NrbfMemberType type;
};

class NrbfWriter {
public:
    const std::string& bytes() const { return out_; }
    std::string Take() { return std::move(out_); }

    // SerializationHeaderRecord, format version 1.0.
    void Header(int32_t rootId, int32_t headerId = -1);
    void Library(int32_t libraryId, std::string_view name);
    // The member values follow the class records, written by the caller in member order:
    // primitives through the value writers below, everything else as records.
    void ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                  const std::vector<NrbfMemberDecl>& members, int32_t libraryId);
    void SystemClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                        const std::vector<NrbfMemberDecl>& members);
    void ClassWithMembers(int32_t objectId, std::string_view className,
                          const std::vector<std::string>& memberNames, int32_t libraryId);
    void SystemClassWithMembers(int32_t objectId, std::string_view className,
                                const std::vector<std::string>& memberNames);
    void ClassWithId(int32_t objectId, int32_t metadataId);
    void ObjectString(int32_t objectId, std::string_view value);
    void MemberReference(int32_t idRef);
    void ObjectNull();
    // Either multiple-null record: the short one for counts up to 255.
    void ObjectNullMultiple(int32_t count);
    // Fixed-size primitives only (not Char or Decimal).
    void MemberPrimitiveTyped(NrbfPrimitiveType type, uint64_t bits);
    // The header of an ArraySinglePrimitive; its elements follow as raw values.
    void ArraySinglePrimitive(int32_t objectId, int32_t length, NrbfPrimitiveType type);
    // The header of an ArraySingleObject or ArraySingleString; its elements follow as records.
    void ArraySingleObject(int32_t objectId, int32_t length);
    void ArraySingleString(int32_t objectId, int32_t length);
    void MessageEnd();

    // Values that stand inline (primitive members, array elements).
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    void Byte(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void Int32(int32_t value);
    void Single(float value);
    void Raw(uint64_t bits, int size);
    // LengthPrefixedString: byte count in 7-bit groups, then the bytes.
    void LengthPrefixedString(std::string_view text);

private:
    void ClassInfo(int32_t objectId, std::string_view className, size_t memberCount);
    void MemberTypeInfo(const std::vector<NrbfMemberDecl>& members);

    std::string out_;
};

}  // namespace numerate::persist
