// Member types a reader knows in advance, by class name and member name. A class record
// without member types leaves them to the receiving side, and real writers then write its
// primitive members bare, with nothing in the stream saying their type or size; the reader
// takes the types of such members from here.
#pragma once

#include <string>
#include <unordered_map>

#include "persist/nrbf_format.h"

namespace numerate::persist {

struct NrbfSchema {
    std::unordered_map<std::string, std::unordered_map<std::string, NrbfMemberType>> classes;

    // The declared type of a member, or null when the class or the member is not known.
    const NrbfMemberType* Find(const std::string& className, const std::string& member) const {
        auto c = classes.find(className);
        if (c == classes.end()) return nullptr;
        auto m = c->second.find(member);
        return m == c->second.end() ? nullptr : &m->second;
    }
};

}  // namespace numerate::persist
