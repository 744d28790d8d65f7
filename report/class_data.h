// A class of children from the histories `numerate-history export --format json` wrote, one
// file per child: each child's fluency by table and the facts the class misses most.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operations.h"
#include "history/fluency.h"

namespace numerate::report {

// The largest export read (a child with about four million answers).
constexpr size_t kMaxExportBytes = size_t{1} << 30;

struct ChildHistory {
    std::string file;     // the path read
    std::string name;     // the player's name in the file; the file's name when it has none
    std::string version;  // the game's version that wrote it; empty for an older export
    // Every basic-fact answer of each operation, by operation id - 1 and fact number, oldest
    // first.
    std::array<std::array<std::vector<history::FactAnswer>, history::kFacts>, core::kOperationCount>
        answers;
    int64_t answered = 0;  // every answer in the file, basic fact or not
};

// Reads one export; nullopt with *error for a file that cannot be read, is not an export,
// is over kMaxExportBytes or was written by a newer version than `ownVersion`.
std::optional<ChildHistory> ReadExport(const std::string& path, std::string_view ownVersion,
                                       std::string* error);

// Whether version text a ("0.3.0", "0.2.0~git20261231.abcdef0") is of a later release than b:
// their MAJOR.MINOR.PATCH compared as numbers.
bool NewerRelease(std::string_view a, std::string_view b);

struct ClassCell {
    int32_t fluent = 0;                                  // of the table's ten facts
    int32_t answered = 0;                                // facts with any answer
    history::FactState state = history::FactState::New;  // the colour: see JudgeClass
};

struct ClassRow {
    std::string name;
    std::array<ClassCell, 10> tables;  // 1 .. 10
    int32_t fluent = 0;                // of the 100 facts
};

struct MissedFact {
    int32_t x = 0, y = 0;
    int32_t misses = 0;  // wrong answers and time-outs, all children
    int32_t answers = 0;
    int32_t children = 0;  // children with a miss
};

struct ClassData {
    int32_t operationId = 3;
    history::Millis now = 0;
    std::vector<ClassRow> rows;      // in the order of the files
    std::vector<MissedFact> missed;  // most missed first, at most 10
};

// A table is fluent when at least eight of its facts are, new when none is answered, slipping
// when any fact slips, learning otherwise. Tables are rows (7 x ?) for addition and
// multiplication, columns (? / 7) for subtraction and division.
ClassData JudgeClass(const std::vector<ChildHistory>& children, int32_t operationId,
                     double fluencySeconds, history::Millis now);

}  // namespace numerate::report
