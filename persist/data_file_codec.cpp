// Writing and reading the save record.
#include "persist/data_file_codec.h"

#include <unordered_map>
#include <vector>

#include "core/operations.h"
#include "persist/nrbf_reader.h"
#include "persist/nrbf_writer.h"

namespace numerate::persist {
namespace {

// A DataFile becomes one object-graph stream and comes back from it. EncodeDataFile makes its
// writer calls in a fixed order: the root's metadata, its member values, then the records those
// values refer to. DecodeDataFile lets ReadNrbf build a graph, with SaveSchema supplying member
// types a stream may omit, and a Decoder then looks members up by name, so their order in the
// stream does not matter to it. Both directions draw the operation fields from
// core::kOperationTable, so a change to that table changes the file format.
constexpr int32_t kRootId = 1;
constexpr int32_t kAppLibraryId = 2;
constexpr int32_t kPlatformLibraryId = 3;
constexpr int32_t kCustomLanguageId = 4;
constexpr int32_t kLanguageValueId = -5;  // inline value, never referenced
// Records count upwards from here, so three distinct ones get the ids 6, 7 and 8.
constexpr int32_t kFirstRecordId = 6;

// The order is part of the format: EncodeDataFile writes the values after this list without names,
// so each value must stand at the place its member has here. SaveSchema uses the same list, which
// keeps the declared types and the fallback types equal. The names must also match those the
// Decoder asks for.
std::vector<NrbfMemberDecl> DataFileMembers() {
    using T = NrbfMemberType;
    using P = NrbfPrimitiveType;
    const T unit = T::Class(std::string(kStatisticUnitClassName), kAppLibraryId);
    return {
        {"sound", T::Primitive(P::Boolean)},
        {"rated", T::Primitive(P::Boolean)},
        {"tester", T::Primitive(P::Boolean)},
        {"best_score", T::Primitive(P::Int32)},
        {"best_level", T::Primitive(P::Int32)},
        {"games_played", T::Primitive(P::Int32)},
        {"custom_language", T::String()},
        {"language", T::Class(std::string(kLanguageEnumName), kPlatformLibraryId)},
        {"TotalAnswerTime", unit},
        {"TotalSums", unit},
        {"CorrectSums", unit},
    };
}

// What a writer may leave out of typeless class records of the save.
const NrbfSchema& SaveSchema() {
    // Built on the first call and shared from then on; DecodeDataFile passes its address to the
    // reader.
    static const NrbfSchema schema = [] {
        NrbfSchema s;
        for (const auto& member : DataFileMembers()) {
            s.classes[std::string(kDataFileClassName)][member.name] = member.type;
        }
        for (const core::OperationInfo& op : core::kOperationTable) {
            s.classes[std::string(kStatisticUnitClassName)][op.member] =
                NrbfMemberType::Primitive(NrbfPrimitiveType::Single);
        }
        s.classes[std::string(kLanguageEnumName)]["value__"] =
            NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
        return s;
    }();
    return schema;
}

}  // namespace

std::string EncodeDataFile(const DataFile& file) {
    NrbfWriter w;
    w.Header(kRootId);
    w.Library(kAppLibraryId, kAppLibraryName);
    w.Library(kPlatformLibraryId, kPlatformLibraryName);
    w.ClassWithMembersAndTypes(kRootId, kDataFileClassName, DataFileMembers(), kAppLibraryId);
    // From here to the last record reference, the calls follow DataFileMembers one for one.
    // Moving, adding or dropping a call without the same change there would put values under the
    // wrong members.
    w.Boolean(file.sound);
    w.Boolean(file.rated);
    w.Boolean(file.tester);
    w.Int32(file.best_score);
    w.Int32(file.best_level);
    w.Int32(file.games_played);
    // Null and empty are kept apart: an empty string is still written as a string object with its
    // own id, and only nullopt becomes a null.
    if (file.custom_language) {
        w.ObjectString(kCustomLanguageId, *file.custom_language);
    } else {
        w.ObjectNull();
    }
    w.ClassWithMembersAndTypes(kLanguageValueId, kLanguageEnumName,
                               {{"value__", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)}},
                               kPlatformLibraryId);
    w.Int32(static_cast<int32_t>(file.language));

    // Each distinct record once, numbered in order of first reference.
    std::vector<const core::StatisticUnit*> records;
    // Records are compared by address, not by content, so two equal but separate records stay
    // separate. If TotalSums and CorrectSums hold the same record, TotalAnswerTime refers to 6 and
    // both others to 7. A null member uses up no id: with TotalAnswerTime null, the next record
    // gets 6.
    for (const auto* member : {&file.TotalAnswerTime, &file.TotalSums, &file.CorrectSums}) {
        if (!*member) {
            w.ObjectNull();
            continue;
        }
        size_t index = 0;
        while (index < records.size() && records[index] != member->get()) ++index;
        if (index == records.size()) records.push_back(member->get());
        w.MemberReference(kFirstRecordId + static_cast<int32_t>(index));
    }
    // The objects come after the references to them, and must take the same ids: index 0 is again
    // 6, index 1 is 7.
    for (size_t i = 0; i < records.size(); ++i) {
        int32_t id = kFirstRecordId + static_cast<int32_t>(i);
        // The first record carries the member names and types; later ones point back to it by
        // kFirstRecordId, so it has to be written before them.
        if (i == 0) {
            std::vector<NrbfMemberDecl> members;
            for (const core::OperationInfo& op : core::kOperationTable) {
                members.push_back(
                    {op.member, NrbfMemberType::Primitive(NrbfPrimitiveType::Single)});
            }
            w.ClassWithMembersAndTypes(id, kStatisticUnitClassName, members, kAppLibraryId);
        } else {
            w.ClassWithId(id, kFirstRecordId);
        }
        // The same table gave the member list above, so the values fall in the declared order.
        for (const core::OperationInfo& op : core::kOperationTable)
            w.Single((*records[i]).*op.field);
    }
    w.MessageEnd();
    return w.Take();
}

namespace {

// Reads one graph into one DataFile. It keeps a reference to the graph, which must outlive it, and
// remembers the records already built, so an instance serves a single graph.
class Decoder {
public:
    explicit Decoder(const NrbfGraph& graph) : graph_(graph) {}

    bool Decode(DataFile& out, std::string* error) {
        const NrbfObject* root = graph_.Root();
        if (root->kind != NrbfObject::Kind::Class || root->classInfo->name != kDataFileClassName) {
            return Fail(error, "The root object is " + Describe(*root) + ", not a " +
                                   std::string(kDataFileClassName));
        }
        root_ = root;
        // The chain stops at the first member that fails, so `error` holds that member's message.
        // `out` may be partly filled by then; DecodeDataFile throws it away.
        return Boolean("sound", out.sound, error) && Boolean("rated", out.rated, error) &&
               Boolean("tester", out.tester, error) && Int32("best_score", out.best_score, error) &&
               Int32("best_level", out.best_level, error) &&
               Int32("games_played", out.games_played, error) &&
               String("custom_language", out.custom_language, error) &&
               Language(out.language, error) &&
               Record("TotalAnswerTime", out.TotalAnswerTime, error) &&
               Record("TotalSums", out.TotalSums, error) &&
               Record("CorrectSums", out.CorrectSums, error);
    }

private:
    static bool Fail(std::string* error, std::string message) {
        if (error) *error = std::move(message);
        return false;
    }

    static std::string Describe(const NrbfObject& object) {
        switch (object.kind) {
            case NrbfObject::Kind::String:
                return "a string";
            case NrbfObject::Kind::Array:
                return "an array";
            default:
                return "a " + object.classInfo->name;
        }
    }

    // On a missing member the message is set here, so callers only return false and must not put
    // another message over it.
    const NrbfValue* Member(const NrbfObject& object, const char* name, std::string* error) {
        const NrbfValue* value = object.Member(name);
        if (!value) Fail(error, "The " + object.classInfo->name + " has no member '" + name + "'");
        return value;
    }

    // Names the root's class in the message, so it fits members of the root only; the fields
    // inside a StatisticUnit get their own message in Record.
    bool WrongType(const char* name, const char* expected, std::string* error) {
        return Fail(error, "Member '" + std::string(name) + "' of the " + root_->classInfo->name +
                               " is not " + expected);
    }

    bool Boolean(const char* name, bool& out, std::string* error) {
        const NrbfValue* v = Member(*root_, name, error);
        if (!v) return false;
        if (!v->Is(NrbfPrimitiveType::Boolean)) return WrongType(name, "a Boolean", error);
        out = v->AsBoolean();
        return true;
    }

    bool Int32(const char* name, int32_t& out, std::string* error) {
        const NrbfValue* v = Member(*root_, name, error);
        if (!v) return false;
        if (!v->Is(NrbfPrimitiveType::Int32)) return WrongType(name, "an Int32", error);
        out = v->AsInt32();
        return true;
    }

    bool String(const char* name, std::optional<std::string>& out, std::string* error) {
        const NrbfValue* v = Member(*root_, name, error);
        if (!v) return false;
        // Null is a valid value here and is tested before resolving, because a failed Resolve
        // below counts as a wrong type.
        if (v->IsNull()) {
            out.reset();
            return true;
        }
        const NrbfObject* s = graph_.Resolve(*v);
        if (!s || s->kind != NrbfObject::Kind::String) return WrongType(name, "a string", error);
        out = s->text;
        return true;
    }

    // An enumeration value: a boxed object whose one member "value__" holds the code.
    bool Language(core::LanguageCode& out, std::string* error) {
        const NrbfValue* v = Member(*root_, "language", error);
        if (!v) return false;
        const NrbfObject* e = graph_.Resolve(*v);
        const NrbfValue* code = e ? e->Member("value__") : nullptr;
        if (!code || !code->Is(NrbfPrimitiveType::Int32)) {
            return WrongType("language", "an enumeration of Int32", error);
        }
        // The number is not matched against the known codes. In the store it has no effect, since
        // DataController::Take sets the language to Unknown.
        out = static_cast<core::LanguageCode>(code->AsInt32());
        return true;
    }

    bool Record(const char* name, std::shared_ptr<core::StatisticUnit>& out, std::string* error) {
        const NrbfValue* v = Member(*root_, name, error);
        if (!v) return false;
        if (v->IsNull()) {
            out.reset();
            return true;
        }
        const NrbfObject* o = graph_.Resolve(*v);
        if (!o || o->kind != NrbfObject::Kind::Class ||
            o->classInfo->name != kStatisticUnitClassName) {
            return WrongType(name, "a StatisticUnit", error);
        }
        // Keeps sharing intact: if TotalSums and CorrectSums both refer to object 7, the second
        // finds 7 here and gets the same pointer, not a copy with equal numbers.
        if (auto it = records_.find(o->id); it != records_.end()) {
            out = it->second;
            return true;
        }
        auto unit = std::make_shared<core::StatisticUnit>();
        for (const core::OperationInfo& op : core::kOperationTable) {
            // Every operation in the table is required; a record that lacks one makes the whole
            // decode fail rather than leaving that field at zero.
            const NrbfValue* f = Member(*o, op.member, error);
            if (!f) return false;
            if (!f->Is(NrbfPrimitiveType::Single)) {
                return Fail(error, std::string("Member '") + op.member +
                                       "' of a StatisticUnit is not a Single");
            }
            (*unit).*op.field = f->AsSingle();
        }
        // Entered only once all its fields are read, so the map never holds a half-filled record.
        records_.emplace(o->id, unit);
        out = std::move(unit);
        return true;
    }

    const NrbfGraph& graph_;
    const NrbfObject* root_ = nullptr;
    std::unordered_map<int32_t, std::shared_ptr<core::StatisticUnit>> records_;
};

}  // namespace

std::optional<DataFile> DecodeDataFile(std::string_view bytes, std::string* error) {
    std::optional<NrbfGraph> graph = ReadNrbf(bytes, error, &SaveSchema());
    if (!graph) return std::nullopt;
    DataFile file;
    // The Decoder is a temporary that ends with this statement, while the graph it refers to lives
    // until the function returns. The result shares nothing with the graph.
    if (!Decoder(*graph).Decode(file, error)) return std::nullopt;
    return file;
}

}  // namespace numerate::persist
