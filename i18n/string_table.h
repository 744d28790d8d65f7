// The string-table reader: turns the UTF-8 text of one language's XML table into its key to
// value pairs, with the outcome of the read and the log lines that describe it. It never
// throws, never logs by itself and never touches a file, so `Language` decides what to keep.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log.h"

namespace numerate::i18n {

using StringMap = std::unordered_map<std::string, std::string>;

// How a read ended. Only Complete means every child of "Translation" was read; only
// NotWellFormed means the text was rejected before anything was read.
enum class TableOutcome {
    Complete,              // every child read
    NotWellFormed,         // not an XML document: nothing read, the caller keeps its old table
    NoTranslation,         // the document element has no "Translation" child: the table is empty
    StoppedAtComment,      // a comment child of "Translation": the pairs before it are kept
    StoppedAtInstruction,  // a processing-instruction child: likewise
    StoppedAtText,         // a text or CDATA child (white space between elements does not count)
    StoppedAtRepeatedKey,  // an element whose key was read before: the first value stays
};

struct StringTableRead {
    TableOutcome outcome = TableOutcome::NotWellFormed;
    StringMap strings;                   // the pairs read, all of them unless the read stopped
    std::vector<std::string> keys;       // the same keys in document order
    std::string problem;                 // what was wrong (parser message, the repeated key, ...)
    int line = 0;                        // where it was, 1-based; 0 when the read was complete
    int column = 0;                      // in characters, 1-based
    std::vector<platform::LogLine> log;  // the lines that describe the read, for WriteLog

    bool WellFormed() const { return outcome != TableOutcome::NotWellFormed; }
    bool Complete() const { return outcome == TableOutcome::Complete; }
};

// Reads one table. The document element may have any name; the table is its first child
// element named exactly "Translation". Each child element of it is one pair: the key is its
// "name" attribute (the empty string without one), the value all text inside it, nested
// elements included, with character references and the five predefined entities resolved.
// Document type declarations are skipped and never applied: a reference to any other entity
// makes the text not well-formed, and nothing outside the text is ever read.
StringTableRead ReadStringTable(std::string_view xmlText);

// Writes the lines of `read.log` to the log, in order.
void WriteLog(const StringTableRead& read);

}  // namespace numerate::i18n
