// The save record as text lines "name=value", for the maintainer's command: every member in
// member order, and assignments of the same form that change one member.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persist/data_file.h"

namespace numerate::persist {

// Booleans print as true/false, integers and the language code in decimal, custom_language
// quoted ("\"" and "\\" escaped, control bytes as \xHH, UTF-8 as it is) or null. A record
// prints as four lines "TotalSums.add=1.5" (floats in their shortest exact form), as
// "TotalSums=null", or as "CorrectSums=@TotalSums" when an earlier member holds the same one.
std::vector<std::string> DataFileLines(const DataFile& file);

// Applies one "name=value" in the printed form. custom_language also takes bare text;
// "Rec=null" and "Rec=new" (a record of zeros) replace a record; "Rec.add=2" changes one
// member, making a record of zeros first when there is none (a shared record changes for
// every member that holds it). False, with a message, for an unknown name or a bad value.
bool SetDataFileField(DataFile& file, std::string_view assignment, std::string* error);

}  // namespace numerate::persist
