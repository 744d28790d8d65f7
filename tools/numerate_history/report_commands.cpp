/*
 * Turns the arguments of two commands into PDF files: one player's report from an open database,
 * or one class sheet from several exported histories. Both commands follow the same path: parse
 * the options, check that PDFs can be written, settle the time and the language, read the input,
 * then build a document and write it. A step that fails prints one line to stderr and ends the
 * command with its exit status, so nothing is written unless all the steps before it succeeded.
 * The parser is shared, and a flag tells it which command's options to accept.
 */
#include "tools/numerate_history/report_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/operations.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/reports.h"
#include "i18n/languages.h"
#include "platform/system_language.h"
#include "platform/version.h"
#include "report/class_data.h"
#include "report/pdf_writer.h"
#include "report/report_data.h"
#include "report/report_layout.h"
#include "report/report_text.h"

namespace numerate::tools {

namespace {

// The latest time taken as now: the year 9999.
constexpr history::Millis kLatestNow = 253'402'300'799'000;

// Filled by Parse for both commands. A field whose option is not given keeps its default here; an
// empty `language` means that StringsFor chooses.
struct ReportOptions {
    std::string out;
    std::string player;
    std::string language;
    int32_t days = report::kDefaultDays;
    int32_t operationId = 3;
    double fluencySeconds = history::kDefaultFluencySeconds;
    std::vector<std::string> files;
};

// Hands back the status it was given, so a caller can print the problem and leave in a single
// return statement.
int Problem(int status, const std::string& line, bool usage = false) {
    std::fprintf(stderr, "numerate-history: %s\n", line.c_str());
    if (usage) std::fprintf(stderr, "Run numerate-history --help for the commands.\n");
    return status;
}

// Returns "" on success, else the first problem met, in which case `o` may be partly filled. A
// repeated option overrides the earlier one, while files add up in the order given.
std::string Parse(const std::vector<std::string>& args, size_t from, bool classSheet,
                  ReportOptions& o) {
    for (size_t i = from; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inline_ = false;
        // Splits at the first '=' only: "--out=a=b.pdf" gives "--out" and "a=b.pdf". Words without
        // the leading dashes stay whole, so a file name may contain '='.
        if (a.starts_with("--") && a.find('=') != std::string::npos) {
            value = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
            inline_ = true;
        }
        // Gives the inline value, or else consumes the next argument by advancing `i`, so that the
        // loop does not read it again as an option. The next word is taken whatever it looks like.
        // "--out=" yields an empty string, not nullopt, which is why callers that need text also
        // test for empty.
        auto take = [&](const char* what) -> std::optional<std::string> {
            if (inline_) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        if (a == "--out") {
            auto v = take("a file");
            if (!v || v->empty()) return "--out needs a file";
            o.out = *v;
        } else if (a == "--lang") {
            auto v = take("a tag");
            if (!v) return "--lang needs a language tag";
            o.language = *v;
        } else if (!classSheet && a == "--player") {
            auto v = take("a name");
            if (!v) return "--player needs a name";
            o.player = *v;
        } else if (!classSheet && a == "--days") {
            auto v = take("days");
            if (!v) return "--days needs a number of days (1 to 365)";
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old value
            // would look like a failure. The test on `*end` refuses "30x", where parsing stops at
            // the x, and the range test makes the narrowing cast lossless.
            errno = 0;
            const long n = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || errno != 0 || *end != '\0' || n < 1 || n > 365)
                return "--days takes 1 to 365, not " + *v;
            o.days = static_cast<int32_t>(n);
        } else if (classSheet && a == "--operation") {
            auto v = take("an operation");
            if (!v) return "--operation needs addition, subtraction, multiplication or division";
            // Clears the default so that 0 can mean "no name matched"; real ids start at 1.
            o.operationId = 0;
            for (int32_t op = 1; op <= core::kOperationCount; ++op)
                if (*v == history::OperationName(op)) o.operationId = op;
            if (o.operationId == 0)
                return "unknown operation: " + *v +
                       " (addition, subtraction, multiplication or division)";
        } else if (a == "--fluency") {
            auto v = take("seconds");
            if (!v || (*v != "2" && *v != "3" && *v != "5" && *v != "10"))
                return "--fluency takes 2, 3, 5 or 10 seconds";
            // The value was compared as text, so only those four spellings get here and atof
            // cannot fail; "5.0" has already been refused.
            o.fluencySeconds = std::atof(v->c_str());
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option: " + a;
        } else if (classSheet) {
            o.files.push_back(a);
        } else {
            return "report takes no argument: " + a;
        }
    }
    // Checked after the loop because options may come in any order.
    if (o.out.empty())
        return std::string(classSheet ? "class" : "report") + " needs --out FILE.pdf";
    if (classSheet && o.files.empty()) return "class needs the exported histories (FILE.json ...)";
    if (!o.language.empty() && !i18n::FindLanguage(o.language)) {
        std::string known;
        for (const i18n::LanguageInfo& l : i18n::Languages()) known += std::string(" ") + l.tag;
        return "unknown language: " + o.language + " (" + known + " )";
    }
    return "";
}

// The language of --lang, or the desktop's when it has a table, or English.
std::optional<report::Strings> StringsFor(const std::string& tag, std::string* error) {
    std::string chosen = tag;
    if (chosen.empty()) {
        chosen = "en";
        const platform::SystemLanguage system = platform::DetectSystemLanguage();
        for (const i18n::LanguageInfo& l : i18n::Languages())
            if (l.code == system) chosen = l.tag;
    }
    return report::Strings::Load(chosen, error);
}

// The one place that gives status 1; the commands return 2 for whatever fails before the writing.
int Write(const report::Document& doc, const std::string& out) {
    std::string error;
    if (!report::WritePdf(doc, out, &error)) return Problem(1, error);
    std::printf("Wrote %s (%zu %s).\n", out.c_str(), doc.pages.size(),
                doc.pages.size() == 1 ? "page" : "pages");
    return 0;
}

}  // namespace

std::optional<history::Millis> Now(std::string* problem) {
    if (const char* fixed = std::getenv("NUMERATE_HISTORY_NOW")) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(fixed, &end, 10);
        // `end == fixed` catches text with no digits, including a variable that is set but empty:
        // that is an error, not a fall back to the clock.
        if (errno != 0 || !end || *end != '\0' || end == fixed || v < 0 || v > kLatestNow) {
            *problem = std::string(
                           "NUMERATE_HISTORY_NOW is not a time in milliseconds from 1970 "
                           "to 9999: ") +
                       fixed;
            return std::nullopt;
        }
        return v;
    }
    return history::NowMillis();
}

// Parses into options that are thrown away; ReportCommand parses the same arguments again for its
// own use.
std::string ReportUsageProblem(const std::vector<std::string>& args, size_t from) {
    ReportOptions o;
    return Parse(args, from, false, o);
}

int ReportCommand(sqlite3* db, const std::vector<std::string>& args, size_t from,
                  const std::optional<std::string>& player) {
    ReportOptions o;
    if (std::string p = Parse(args, from, false, o); !p.empty()) return Problem(2, p, true);
    // Asked before the history is read, so a build without PDF support stops early.
    if (!report::CanWritePdf()) return Problem(2, "this build writes no PDF (it has no cairo)");
    std::string error;
    const std::optional<history::Millis> now = Now(&error);
    if (!now) return Problem(2, error);
    std::optional<report::Strings> strings = StringsFor(o.language, &error);
    if (!strings) return Problem(2, error);
    std::optional<report::ReportData> data =
        report::ReadReport(db, *now, o.days, o.fluencySeconds, &error);
    if (!data) return Problem(2, "cannot read the history: " + error);
    data->playerName = player.value_or("");
    return Write(report::BuildReport(*data, *strings), o.out);
}

int ClassCommand(const std::vector<std::string>& args, size_t from) {
    ReportOptions o;
    if (std::string p = Parse(args, from, true, o); !p.empty()) return Problem(2, p, true);
    if (!report::CanWritePdf()) return Problem(2, "this build writes no PDF (it has no cairo)");
    std::string error;
    const std::optional<history::Millis> now = Now(&error);
    if (!now) return Problem(2, error);
    std::optional<report::Strings> strings = StringsFor(o.language, &error);
    if (!strings) return Problem(2, error);
    std::vector<report::ChildHistory> children;
    for (const std::string& file : o.files) {
        // One export that cannot be read ends the command, so a sheet never silently lacks a
        // child.
        std::optional<report::ChildHistory> child =
            report::ReadExport(file, platform::ProjectVersion(), &error);
        if (!child) return Problem(2, error);
        children.push_back(std::move(*child));
    }
    // All children are judged against the same `now`, fixed before the first file was read.
    const report::ClassData data =
        report::JudgeClass(children, o.operationId, o.fluencySeconds, *now);
    return Write(report::BuildClassReport(data, *strings), o.out);
}

}  // namespace numerate::tools
