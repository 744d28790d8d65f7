// Look-ups in a read object graph.
#include "persist/nrbf_graph.h"

namespace numerate::persist {

// Looks things up in a finished graph without changing it: a value leads by id to an object, and a
// member name leads by a linear search to an index into that object's values. Failed look-ups give
// -1 or null.
int NrbfClassInfo::Find(const std::string& member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

const NrbfValue* NrbfObject::Member(const std::string& name) const {
    if (kind != Kind::Class || !classInfo) return nullptr;
    int index = classInfo->Find(name);
    // The bounds test covers an object whose values are fewer than its class's member names.
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return nullptr;
    return &values[static_cast<size_t>(index)];
}

const NrbfObject* NrbfGraph::Find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const NrbfObject* NrbfGraph::Resolve(const NrbfValue& value) const {
    if (value.kind != NrbfValue::Kind::Reference) return nullptr;
    return Find(value.objectId);
}

}  // namespace numerate::persist
