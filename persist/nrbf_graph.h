// The object graph a binary object-graph stream holds, as the reader hands it out: every
// object by id (classes, strings, arrays), libraries by id, and the root's id. Member values
// are nulls, primitives, or references to objects of the table (inline objects included).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "persist/nrbf_format.h"

namespace numerate::persist {

struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
    uint64_t bits = 0;     // fixed-size primitives: the little-endian bytes, zero-extended
    std::string text;      // Char (its UTF-8 bytes) and Decimal (its decimal text)
    int32_t objectId = 0;  // Reference: the id in NrbfGraph::objects

    bool IsNull() const { return kind == Kind::Null; }
    bool Is(NrbfPrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
    bool AsBoolean() const { return bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    float AsSingle() const {
        uint32_t raw = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &raw, sizeof f);
        return f;
    }
};

// Names and declared types of a class's members; shared by every object of the class
// (ClassWithId records reuse the metadata of an earlier class record).
struct NrbfClassInfo {
    std::string name;
    int32_t libraryId = 0;  // 0 for the system classes, which name no library
    bool systemClass = false;
    bool hasMemberTypes = false;  // the stream carried them
    std::vector<std::string> memberNames;
    // From the stream, or else from the reader's schema (members it does not know are
    // Object, each value a record); empty when neither has them.
    std::vector<NrbfMemberType> memberTypes;

    // Index of the member with this name, or -1.
    int Find(const std::string& member) const;
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    int32_t id = 0;
    std::shared_ptr<const NrbfClassInfo> classInfo;  // Class
    std::vector<NrbfValue>
        values;          // Class: members in order; Array: elements (not for primitive arrays)
    std::string text;    // String: the UTF-8 bytes as stored
    int64_t length = 0;  // Array: element count

    // A class object's member by name; null when absent or not a class object.
    const NrbfValue* Member(const std::string& name) const;
};

struct NrbfGraph {
    int32_t rootId = 0;
    std::unordered_map<int32_t, NrbfObject> objects;
    std::unordered_map<int32_t, std::string> libraries;

    const NrbfObject* Find(int32_t id) const;
    const NrbfObject* Root() const { return Find(rootId); }
    // The object a value refers to, or null for null values, primitives and unknown ids.
    const NrbfObject* Resolve(const NrbfValue& value) const;
};

}  // namespace numerate::persist
