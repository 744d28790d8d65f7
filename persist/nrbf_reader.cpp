// Reader of the binary object-graph format. Records are read in stream order; inline
// objects are read recursively up to a fixed depth; member references are checked once the
// whole stream is read, because real writers point forward.
#include "persist/nrbf_reader.h"

#include <string>
#include <utility>
#include <vector>

namespace numerate::persist {
namespace {

// Inline objects (value types, nested arrays) deeper than this are refused rather than
// risking the stack on a hostile file; real graphs nest a handful of levels.
constexpr int kMaxDepth = 64;

// Value slots (members and array elements) cost memory but, through null runs, not
// necessarily bytes; the whole stream may hold no more than one per byte plus this margin.
constexpr size_t kSlotMargin = 4096;

// Thrown by Fail from any depth of the recursion and caught in ReadNrbf, so the read methods need
// no error results of their own.
struct Failure {
    std::string message;
};

// Reads one stream in a single forward pass. Run takes the top-level records; ReadClass and
// ReadArray hand their slots to ReadSlots, which calls ReadValueRecord, which calls them again for
// inline objects. Each object goes into graph_ under its id, and the slot holding it gets just a
// Reference. All methods share pos_, so the order of the reads is the format's own layout and
// can't be rearranged.
class Reader {
public:
    Reader(std::string_view bytes, const NrbfSchema* schema)
        : data_(bytes), schema_(schema), slotBudget_(bytes.size() + kSlotMargin) {}

    // Meant for one call per Reader, since it moves graph_ out at the end. Reading stops at
    // MessageEnd, and bytes after that record are not looked at.
    NrbfGraph Run() {
        if (data_.empty()) Fail("The stream is empty", 0);
        ReadHeader();
        for (;;) {
            size_t at = pos_;
            if (Remaining() == 0) Fail("The stream ends before its MessageEnd record", at);
            uint8_t type = data_[pos_++];
            if (type == static_cast<uint8_t>(NrbfRecordType::MessageEnd)) break;
            switch (type) {
                case 12:
                    ReadLibrary();
                    break;
                case 1:
                case 2:
                case 3:
                case 4:
                case 5:
                    ReadClass(type, 0);
                    break;
                case 6:
                    ReadString();
                    break;
                case 7:
                case 15:
                case 16:
                case 17:
                    ReadArray(type, 0);
                    break;
                case 0:
                    // Fail is noreturn, so this case needs no break and can't fall through.
                    Fail("A second header record", at);
                case 21:
                case 22:
                    Fail(Article(NrbfRecordTypeName(type)) +
                             " record: remoting messages are not object graphs",
                         at);
                default:
                    FailRecord(type, "at the top level", at);
            }
        }
        // This has to wait until all records are read, as a reference may come before its object.
        // The saved offset lets the message point at the reference itself.
        for (const auto& [id, at] : references_) {
            if (!graph_.objects.contains(id)) {
                Fail("A MemberReference names object id " + std::to_string(id) +
                         ", which the stream never defines",
                     at);
            }
        }
        if (!graph_.objects.contains(graph_.rootId)) {
            Fail("The header's root id " + std::to_string(graph_.rootId) +
                     " names no object of the stream",
                 1);
        }
        return std::move(graph_);
    }

private:
    // "A MemberReference", "An ObjectNullMultiple": the name with its indefinite article.
    static std::string Article(const std::string& name) {
        const bool vowel =
            !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
        return (vowel ? "An " : "A ") + name;
    }
    // Throws, so code after a call may rely on the tested condition being false. The offset is
    // appended to the text, as in "The stream is empty (byte 0)".
    [[noreturn]] void Fail(std::string what, size_t at) {
        throw Failure{std::move(what) + " (byte " + std::to_string(at) + ")"};
    }
    [[noreturn]] void FailRecord(uint8_t type, const char* where, size_t at) {
        std::string name = NrbfRecordTypeName(type);
        if (name == "unknown") Fail("Unknown record type " + std::to_string(type), at);
        Fail(Article(name) + " record (type " + std::to_string(type) + ") cannot stand " + where,
             at);
    }

    size_t Remaining() const { return data_.size() - pos_; }

    // Comparing with Remaining() instead of adding n to pos_ can't overflow, and it keeps pos_
    // from passing the end, which Remaining's subtraction depends on.
    void Need(size_t n, const char* what) {
        if (n > Remaining()) Fail(std::string("The stream ends inside ") + what, pos_);
    }

    uint8_t U8(const char* what) {
        Need(1, what);
        return static_cast<uint8_t>(data_[pos_++]);
    }

    // Builds the number from little-endian bytes whatever the host's byte order: 2C 01 00 00 gives
    // 0x2C + (0x01 << 8) = 300. The size must be at most 8. Smaller values are zero-extended, so
    // an Int16 of -1 comes back as 0xFFFF and its sign is left to whoever narrows it.
    uint64_t Raw(int size, const char* what) {
        Need(static_cast<size_t>(size), what);
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_ + static_cast<size_t>(i)]))
                 << (8 * i);
        }
        pos_ += static_cast<size_t>(size);
        return v;
    }

    int32_t I32(const char* what) {
        return static_cast<int32_t>(static_cast<uint32_t>(Raw(4, what)));
    }

    // A count that is followed by at least minBytesEach bytes per item.
    size_t Count(const char* what, size_t minBytesEach) {
        size_t at = pos_;
        int32_t n = I32(what);
        if (n < 0) Fail(std::string("Negative ") + what + " " + std::to_string(n), at);
        // Refuses an impossible count before the caller reserves memory for it; with 40 bytes left
        // and at least 4 per item, 11 items fail. Dividing avoids the overflow a multiplication
        // could have. A minBytesEach of 0 turns the test off, and the caller must then limit the
        // count itself.
        if (minBytesEach > 0 && static_cast<size_t>(n) > Remaining() / minBytesEach) {
            Fail(std::string("The ") + what + " " + std::to_string(n) +
                     " is more than the rest of the stream holds",
                 at);
        }
        return static_cast<size_t>(n);
    }

    // LengthPrefixedString: the byte count in 7-bit groups, low group first, at most five
    // bytes and 31 bits, then that many UTF-8 bytes (kept as stored).
    std::string Text(const char* what) {
        size_t at = pos_;
        uint32_t length = 0;
        // For example, AC 02 gives 0x2C + (2 << 7) = 300: the top bit of each byte says that
        // another follows.
        for (int i = 0;; ++i) {
            uint8_t b = U8(what);
            if (i == 4) {
                // The fifth byte supplies bits 28 to 30, so 7 is its largest value. The same test
                // refuses a continuation bit, which ends the loop after five bytes at the latest.
                if (b > 0x07)
                    Fail(std::string("The length of ") + what + " does not fit in 31 bits", at);
                length |= static_cast<uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > Remaining()) {
            Fail(std::string("The length ") + std::to_string(length) + " of " + what +
                     " runs past the end of the stream",
                 at);
        }
        std::string s(data_.substr(pos_, length));
        pos_ += length;
        return s;
    }

    // Must run before the slots are allocated. A null run of a few bytes can cover a huge number
    // of slots, so the bytes left are no limit by themselves. The budget is shared by the whole
    // stream: one of 100 bytes may hold 100 + 4096 = 4196 slots in total. Testing first keeps the
    // unsigned subtraction from wrapping.
    void Charge(size_t slots, size_t at) {
        if (slots > slotBudget_) {
            Fail("The stream declares more members and elements than its size can hold", at);
        }
        slotBudget_ -= slots;
    }

    void ReadHeader() {
        uint8_t type = U8("the header");
        if (type != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
            Fail("Not a binary object-graph stream: it begins with record type " +
                     std::to_string(type) + ", not a header",
                 0);
        }
        graph_.rootId = I32("the header");
        // The value is dropped, but the read is needed to move pos_ on to the version numbers.
        I32("the header");  // HeaderId: carries nothing for an object graph
        int32_t major = I32("the header");
        int32_t minor = I32("the header");
        if (major != 1 || minor != 0) {
            Fail(
                "Unsupported format version " + std::to_string(major) + "." + std::to_string(minor),
                9);
        }
    }

    // Classes, strings and arrays share one id space, so a repeated id fails whatever the two
    // kinds are. Library ids have a table of their own and may equal an object's id.
    NrbfObject& Register(int32_t id, size_t at) {
        auto [it, inserted] = graph_.objects.try_emplace(id);
        if (!inserted) Fail("Object id " + std::to_string(id) + " is defined twice", at);
        it->second.id = id;
        return it->second;  // nodes of the table stay put while more objects are added
    }

    // Libraries, unlike object references, must be defined before use, so this can be tested at
    // once. When a member's type is checked, className is the class that declares the member, not
    // the member's own class.
    void RequireLibrary(int32_t id, const std::string& className, size_t at) {
        if (!graph_.libraries.contains(id)) {
            Fail("Class " + className + " names library id " + std::to_string(id) +
                     ", which no earlier BinaryLibrary record defines",
                 at);
        }
    }

    void ReadLibrary() {
        size_t at = pos_;
        int32_t id = I32("a BinaryLibrary record");
        std::string name = Text("a library name");
        if (!graph_.libraries.emplace(id, std::move(name)).second) {
            Fail("Library id " + std::to_string(id) + " is defined twice", at);
        }
    }

    // Returns the id so that ReadValueRecord can make a reference to the string; the top-level
    // loop ignores it.
    int32_t ReadString() {
        size_t at = pos_;
        int32_t id = I32("a BinaryObjectString record");
        std::string text = Text("a string value");
        NrbfObject& object = Register(id, at);
        object.kind = NrbfObject::Kind::String;
        object.text = std::move(text);
        return id;
    }

    // The code must already be known to be at most 7, as it is cast unchecked. String, Object,
    // ObjectArray and StringArray have no additional information, so for them no byte is read.
    NrbfMemberType ReadTypeInfo(uint8_t code, const std::string& className) {
        NrbfMemberType t;
        t.binaryType = static_cast<NrbfBinaryType>(code);
        switch (t.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: {
                size_t at = pos_;
                uint8_t p = U8("a member's primitive type");
                if (!NrbfIsValuePrimitive(p))
                    Fail("Invalid primitive type " + std::to_string(p), at);
                t.primitive = static_cast<NrbfPrimitiveType>(p);
                break;
            }
            case NrbfBinaryType::SystemClass:
                t.className = Text("a member's class name");
                break;
            case NrbfBinaryType::Class: {
                t.className = Text("a member's class name");
                size_t at = pos_;
                t.libraryId = I32("a member's library id");
                RequireLibrary(t.libraryId, className, at);
                break;
            }
            default:
                break;
        }
        return t;
    }

    std::vector<NrbfMemberType> ReadMemberTypes(size_t count, const std::string& className) {
        // The stream holds all the codes first and then the additional information in the same
        // order, so the two loops can't be merged. An Int32 member followed by a string member is
        // 00 01 08: two codes, then the Int32's primitive type, and nothing for the string.
        std::vector<uint8_t> codes(count);
        for (auto& code : codes) {
            size_t at = pos_;
            code = U8("the member types");
            if (code > 7) Fail("Invalid binary type " + std::to_string(code), at);
        }
        std::vector<NrbfMemberType> types;
        types.reserve(count);
        for (uint8_t code : codes) types.push_back(ReadTypeInfo(code, className));
        return types;
    }

    int32_t ReadClass(uint8_t type, int depth) {
        size_t at = pos_;
        int32_t id = I32("a class record");
        std::shared_ptr<const NrbfClassInfo> info;
        if (type == static_cast<uint8_t>(NrbfRecordType::ClassWithId)) {
            size_t metaAt = pos_;
            int32_t metadataId = I32("a ClassWithId record");
            auto it = classes_.find(metadataId);
            // The metadata id is the object id of the record that spelled the class out.
            // ClassWithId records add nothing to classes_, so the id of an object read from one
            // can't serve as metadata.
            if (it == classes_.end()) {
                Fail("A ClassWithId record refers to metadata id " + std::to_string(metadataId) +
                         ", which no earlier class record defines",
                     metaAt);
            }
            info = it->second;
        }
        NrbfObject& object = Register(id, at);
        // Only a full class record gets here without info. Its parts follow in a fixed order:
        // name, member count, names, types when the record has them, and the library id unless it
        // is a system class.
        if (!info) {
            auto ci = std::make_shared<NrbfClassInfo>();
            ci->name = Text("a class name");
            // Each member name takes at least its one length byte, hence the minimum of 1.
            size_t count = Count("member count", 1);
            ci->memberNames.reserve(count);
            for (size_t i = 0; i < count; ++i) ci->memberNames.push_back(Text("a member name"));
            ci->systemClass = type == 2 || type == 4;
            ci->hasMemberTypes = type == 4 || type == 5;
            if (ci->hasMemberTypes) {
                ci->memberTypes = ReadMemberTypes(count, ci->name);
            } else if (schema_ && schema_->classes.contains(ci->name)) {
                ci->memberTypes.reserve(count);
                for (const std::string& member : ci->memberNames) {
                    const NrbfMemberType* known = schema_->Find(ci->name, member);
                    // Unknown members get the default type, Object, which keeps memberTypes the
                    // same length as memberNames; ReadSlots indexes both by slot.
                    ci->memberTypes.push_back(known ? *known : NrbfMemberType{});
                }
            }
            if (!ci->systemClass) {
                size_t libAt = pos_;
                ci->libraryId = I32("a class record's library id");
                RequireLibrary(ci->libraryId, ci->name, libAt);
            }
            info = ci;
            // Stored before the values are read, because an inline object among them may already
            // reuse this class by id. Register has proved the id new, so the emplace can't meet an
            // older entry.
            classes_.emplace(id, info);
        }
        object.kind = NrbfObject::Kind::Class;
        object.classInfo = info;
        // A ClassWithId record is only nine bytes but may stand for a class of many members, so
        // reused classes are charged again for every object.
        Charge(info->memberNames.size(), at);
        object.values.resize(info->memberNames.size());
        ReadSlots(object.values, info->memberTypes.empty() ? nullptr : &info->memberTypes, depth);
        return id;
    }

    int32_t ReadArray(uint8_t type, int depth) {
        size_t at = pos_;
        int32_t id = I32("an array record");
        NrbfObject& object = Register(id, at);
        object.kind = NrbfObject::Kind::Array;
        NrbfMemberType element;
        size_t count = 0;
        if (type == static_cast<uint8_t>(NrbfRecordType::BinaryArray)) {
            size_t typeAt = pos_;
            uint8_t arrayType = U8("a BinaryArray record");
            if (arrayType > 5) Fail("Invalid array type " + std::to_string(arrayType), typeAt);
            size_t rank = Count("array rank", 4);
            // The lengths multiply to the element count: rank 2 with lengths 3 and 4 gives 12.
            // Rank 0 is taken as an empty array.
            uint64_t product = rank == 0 ? 0 : 1;
            for (size_t i = 0; i < rank; ++i) {
                size_t lengthAt = pos_;
                int32_t length = I32("the array lengths");
                if (length < 0) Fail("Negative array length " + std::to_string(length), lengthAt);
                product *= static_cast<uint64_t>(length);
                // A loose limit, tested after each factor so that the product stays small before
                // the next multiplication. Slots draw on the budget and primitive elements take at
                // least a byte each, hence the sum; the exact tests come below.
                if (product > slotBudget_ + Remaining()) {
                    Fail("The array is larger than the rest of the stream can hold", lengthAt);
                }
            }
            // Array types 3 to 5 are the forms with lower bounds, one Int32 per dimension. They
            // are not kept, but must be read to reach the element type.
            if (arrayType >= 3) {
                if (rank > Remaining() / 4)
                    Fail("The stream ends inside the array lower bounds", pos_);
                for (size_t i = 0; i < rank; ++i) I32("the array lower bounds");
            }
            size_t codeAt = pos_;
            uint8_t code = U8("a BinaryArray record");
            if (code > 7) Fail("Invalid binary type " + std::to_string(code), codeAt);
            element = ReadTypeInfo(code, "of an array");
            count = static_cast<size_t>(product);
        } else {
            // No minimum size per element here, since a null run can cover many. The division or
            // Charge below sets the limit once the element type is known.
            count = Count("array length", 0);
            if (type == static_cast<uint8_t>(NrbfRecordType::ArraySinglePrimitive)) {
                size_t pAt = pos_;
                uint8_t p = U8("an ArraySinglePrimitive record");
                if (!NrbfIsValuePrimitive(p))
                    Fail("Invalid primitive type " + std::to_string(p), pAt);
                element = NrbfMemberType::Primitive(static_cast<NrbfPrimitiveType>(p));
            } else {
                element.binaryType = type == 17 ? NrbfBinaryType::String : NrbfBinaryType::Object;
            }
        }
        object.length = static_cast<int64_t>(count);
        if (element.binaryType == NrbfBinaryType::Primitive) {
            // Primitive elements stand inline without records; nothing needs them, so they
            // are checked and skipped rather than kept.
            int size = NrbfPrimitiveSize(element.primitive);
            if (size > 0) {
                // Ten Int32 elements need 40 bytes; dividing the bytes left by the size tests this
                // without overflow.
                if (count > Remaining() / static_cast<size_t>(size)) {
                    Fail("The array's elements run past the end of the stream", at);
                }
                pos_ += count * static_cast<size_t>(size);
            } else {
                // Char and Decimal elements differ in length, so each has to be parsed to find
                // where the next begins. The results are thrown away, leaving values empty while
                // length keeps the count.
                Charge(count, at);
                for (size_t i = 0; i < count; ++i) ReadPrimitive(element.primitive);
            }
            return id;
        }
        Charge(count, at);
        object.values.resize(count);
        // No types are passed, so each element is read as a record and its kind isn't compared
        // with the declared element type.
        ReadSlots(object.values, nullptr, depth);
        return id;
    }

    NrbfValue ReadPrimitive(NrbfPrimitiveType p) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Primitive;
        v.primitive = p;
        int size = NrbfPrimitiveSize(p);
        if (size > 0) {
            v.bits = Raw(size, "a primitive value");
        } else if (p == NrbfPrimitiveType::Char) {
            size_t at = pos_;
            uint8_t lead = U8("a Char value");
            // A Char has no length prefix; the high bits of its first byte tell how many more
            // follow. C3 >> 5 is 6, so C3 A9 has one extra byte. A stray continuation byte such as
            // 80 matches no pattern and gives 4, the mark for invalid.
            size_t extra = lead < 0x80           ? 0
                           : (lead >> 5) == 0x6  ? 1
                           : (lead >> 4) == 0xE  ? 2
                           : (lead >> 3) == 0x1E ? 3
                                                 : 4;
            if (extra == 4) Fail("Invalid UTF-8 in a Char value", at);
            v.text.push_back(static_cast<char>(lead));
            for (size_t i = 0; i < extra; ++i) {
                uint8_t b = U8("a Char value");
                if ((b & 0xC0) != 0x80) Fail("Invalid UTF-8 in a Char value", at);
                v.text.push_back(static_cast<char>(b));
            }
        } else {
            // Decimal is the only variable-length type left at this point, and it is stored as
            // length-prefixed text.
            v.text = Text("a Decimal value");
        }
        return v;
    }

    // Fills a class's members or an array's elements. Primitive-typed members stand inline;
    // every other slot is a record, and a null run covers that many slots.
    void ReadSlots(std::vector<NrbfValue>& slots, const std::vector<NrbfMemberType>* types,
                   int depth) {
        size_t i = 0;
        // ReadValueRecord returns at least 1, so the loop moves on each time. The vector must
        // already have its final size, because slots[i] is held by reference while nested objects
        // are read.
        while (i < slots.size()) {
            if (types && (*types)[i].binaryType == NrbfBinaryType::Primitive) {
                slots[i] = ReadPrimitive((*types)[i].primitive);
                ++i;
                continue;
            }
            size_t at = pos_;
            size_t covered = ReadValueRecord(slots[i], depth);
            // With 5 slots and i at 3, a run of 3 nulls exceeds the 2 left and fails. Without this
            // test, the type check below would index past the end of types.
            if (covered > slots.size() - i) {
                Fail("A run of " + std::to_string(covered) + " nulls is longer than the " +
                         std::to_string(slots.size() - i) + " slots left",
                     at);
            }
            if (types) {
                // Starts at i + 1 because slot i was found not to be primitive above. A primitive
                // member's bytes stand inline, so a null can't take its place.
                for (size_t k = i + 1; k < i + covered; ++k) {
                    if ((*types)[k].binaryType == NrbfBinaryType::Primitive) {
                        Fail("A run of nulls covers a primitive member", at);
                    }
                }
            }
            // The other slots of a run need no assignment: they are still default values, and
            // those are null.
            i += covered;
        }
    }

    // Reads one value record (libraries before it included) into *out; returns the number
    // of slots it covers (more than one for a multiple-null record).
    size_t ReadValueRecord(NrbfValue& out, int depth) {
        // Loops only for library records, which may stand before a value and fill no slot
        // themselves.
        for (;;) {
            size_t at = pos_;
            uint8_t type = U8("a member value");
            switch (type) {
                case 12:
                    ReadLibrary();
                    continue;
                case 10:
                    out = NrbfValue{};
                    return 1;
                case 13:
                case 14: {
                    int64_t n = type == 13 ? U8("an ObjectNullMultiple256 record")
                                           : I32("an ObjectNullMultiple record");
                    // A run of 0 would leave ReadSlots on the same slot, and a negative count
                    // would turn into a huge size_t. The signed 64-bit n holds both count forms,
                    // so one test serves them.
                    if (n < 1) Fail("A run of " + std::to_string(n) + " nulls", at);
                    out = NrbfValue{};
                    return static_cast<size_t>(n);
                }
                case 9: {
                    out = Reference(I32("a MemberReference record"));
                    // The target may not have been read yet, so the id is only noted here and Run
                    // checks it at the end.
                    references_.emplace_back(out.objectId, at);
                    return 1;
                }
                case 8: {
                    size_t pAt = pos_;
                    uint8_t p = U8("a MemberPrimitiveTyped record");
                    if (!NrbfIsValuePrimitive(p))
                        Fail("Invalid primitive type " + std::to_string(p), pAt);
                    out = ReadPrimitive(static_cast<NrbfPrimitiveType>(p));
                    return 1;
                }
                case 6:
                    out = Reference(ReadString());
                    return 1;
                case 1:
                case 2:
                case 3:
                case 4:
                case 5:
                    // Tested before the recursive call. Top-level objects have depth 0, so an
                    // inline object at depth 64 is still read and one inside it is refused.
                    Deeper(depth, at);
                    out = Reference(ReadClass(type, depth + 1));
                    return 1;
                case 7:
                case 15:
                case 16:
                case 17:
                    Deeper(depth, at);
                    out = Reference(ReadArray(type, depth + 1));
                    return 1;
                default:
                    FailRecord(type, "for a member value", at);
            }
        }
    }

    void Deeper(int depth, size_t at) {
        if (depth >= kMaxDepth)
            Fail("Objects nest more than " + std::to_string(kMaxDepth) + " deep", at);
    }

    static NrbfValue Reference(int32_t id) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Reference;
        v.objectId = id;
        return v;
    }

    // A view, not a copy: the caller's bytes must stay alive until Run returns.
    std::string_view data_;
    // May be null, which means that classes without types in the stream get none.
    const NrbfSchema* schema_;
    size_t pos_ = 0;
    size_t slotBudget_;
    NrbfGraph graph_;
    // Class metadata by the id of the object whose record defined it; the objects of that class
    // share the same info.
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClassInfo>> classes_;
    // Referenced object id and the offset of the MemberReference record, in stream order, so the
    // first bad reference is the one reported.
    std::vector<std::pair<int32_t, size_t>> references_;
};

}  // namespace

// Turns a Failure into nullopt and an optional message; error may be null and is left alone on
// success. Other exceptions, such as a failed allocation, pass through to the caller. The partly
// filled graph goes away with the Reader, so a caller gets a complete graph or none.
std::optional<NrbfGraph> ReadNrbf(std::string_view bytes, std::string* error,
                                  const NrbfSchema* schema) {
    try {
        return Reader(bytes, schema).Run();
    } catch (const Failure& failure) {
        if (error) *error = failure.message;
        return std::nullopt;
    }
}

}  // namespace numerate::persist
