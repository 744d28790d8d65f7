// Reader of the binary object-graph format: turns one stream into an NrbfGraph.
// It accepts any record order a real writer produces (libraries anywhere before their first
// use, strings inline or by reference, forward references, shared objects, single and
// multiple nulls, class records with or without member types, objects of any class and
// arrays) and rejects everything else with a message naming the fault and its byte offset.
// On hostile input it never reads out of bounds, never recurses without bound, and sizes
// every allocation by what is left of the stream.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persist/nrbf_graph.h"
#include "persist/nrbf_schema.h"

namespace numerate::persist {

// Reads the stream's first graph (bytes after its MessageEnd record are not looked at).
// On failure returns nullopt and puts a one-line message into *error. Class records without
// member types take the types of their primitive members from `schema`; the members of
// classes it does not know must then each be a record.
std::optional<NrbfGraph> ReadNrbf(std::string_view bytes, std::string* error,
                                  const NrbfSchema* schema = nullptr);

}  // namespace numerate::persist
