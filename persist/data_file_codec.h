// The save file's bytes: a DataFile as the root of one object-graph stream, with its
// StatisticUnit records, and back. The writer emits one fixed record sequence; the reader
// takes any valid stream whose root is a DataFile, however a writer ordered it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persist/data_file.h"

namespace numerate::persist {

// Library names and the language enumeration's full name, as stored in the file. A save
// written with other library names still loads: the reader matches classes by name.
inline constexpr std::string_view kAppLibraryName =
    "Numerate, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kPlatformLibraryName =
    "Numerate.Platform, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kLanguageEnumName = "Numerate.Platform.LanguageCode";
inline constexpr std::string_view kDataFileClassName = "DataController+DataFile";
inline constexpr std::string_view kStatisticUnitClassName = "StatisticUnit";

// The records, in order: header (root 1); BinaryLibrary 2 (the app's library) and 3 (the
// platform's); the DataFile as ClassWithMembersAndTypes 1 with its members inline:
// custom_language as BinaryObjectString 4 (ObjectNull when null), language as a nested
// ClassWithMembersAndTypes -5 of the enumeration with its "value__", the three records as
// MemberReferences (ObjectNull when null); then each distinct StatisticUnit once, ids from 6
// in order of first reference, the first as ClassWithMembersAndTypes, the others as
// ClassWithId on its metadata; MessageEnd.
std::string EncodeDataFile(const DataFile& file);

// Reads a save file. Fails with a message on a stream the reader rejects, a root that is
// not a DataFile, or a member that is missing or of the wrong type. Records shared in the
// file come back as one shared record; null records and a null custom_language stay null.
std::optional<DataFile> DecodeDataFile(std::string_view bytes, std::string* error);

}  // namespace numerate::persist
