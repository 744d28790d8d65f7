// The layout of the printed reports, written once: the player's report (numerate-history
// report and the Progress view's Report button) and the class sheet (numerate-history class).
#pragma once

#include <string>
#include <vector>

#include "report/class_data.h"
#include "report/document.h"
#include "report/report_data.h"
#include "report/report_text.h"

namespace numerate::report {

// The report's plain-language summary, a line per operation practised: "Knows 64 of 100
// multiplication facts; working on the 7s and 8s."
std::vector<std::string> SummaryLines(const ReportData& data, const Strings& strings);

// A fact as the report writes it: "7 × 8 = 56", "56 ÷ 8 = 7".
std::string FactText(int32_t operationId, int32_t x, int32_t y);

// One or two A4 pages: the header with the name, the date and the summary; the figures of the
// last days; the fluency map of each operation practised with its legend; the facts to work on
// next; the accuracy and answer-time charts. One page when nothing is practised yet.
Document BuildReport(const ReportData& data, const Strings& strings);

// One page (or more for a large class) in landscape: a row per child, a column per table.
Document BuildClassReport(const ClassData& data, const Strings& strings);

}  // namespace numerate::report
