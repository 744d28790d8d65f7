// The printed reports of numerate-history: `report` (one player's PDF, as the game's Report
// button writes it) and `class` (one PDF of the exports of several children).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace numerate::tools {

// The time taken as now, in UTC milliseconds: NUMERATE_HISTORY_NOW when it is a time from
// 1970 to 9999, else the clock; nullopt with the reason in `problem` when it is set but not
// such a time.
std::optional<int64_t> Now(std::string* problem);

// Each parses its arguments (from `from` on) and returns the command's exit status: 0 done,
// 1 the file could not be written, 2 bad usage or an input that cannot be read.
// `player`: the name the report is headed with (none: no name line).
int ReportCommand(sqlite3* db, const std::vector<std::string>& args, size_t from,
                  const std::optional<std::string>& player);
int ClassCommand(const std::vector<std::string>& args, size_t from);
// Whether the arguments of `report` parse; "" when they do, else the problem (checked before
// the history is opened, so bad usage never reads it).
std::string ReportUsageProblem(const std::vector<std::string>& args, size_t from);

}  // namespace numerate::tools
