// numerate-history: reports on a player's practice history, its charts, its export, and its erase.
// Run with --help for the commands. Exit status: 0 done, 1 an output that could not be
// written, 2 bad usage or a database that cannot be read.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/operation_id.h"
#include "core/operations.h"
#include "history/history_store.h"
#include "history/progress.h"
#include "history/reports.h"
#include "platform/app_paths.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/players.h"
#include "platform/version.h"
#include "tools/numerate_history/chart.h"
#include "tools/numerate_history/report_commands.h"

using namespace numerate;
using history::Millis;

namespace {

// Reads one player's practice history from the command line and prints, exports, draws or erases
// it. main takes the global options and the command, finds the database file and has the command's
// arguments checked before it opens anything. Most commands get their arguments through one
// Options and share a database opened as a reader; erase opens its own, and class works without
// one. Each command's function returns the exit status, which main passes on. Messages about
// problems go to stderr, so an export on stdout holds nothing but data.
constexpr const char* kHelp =
    "usage: numerate-history [--db FILE | --player NAME] COMMAND [OPTIONS]\n"
    "\n"
    "Reports on the practice history the game keeps in history.sqlite3 in the folder of\n"
    "each player in its data directory: the player called NAME (a name or an id), or the\n"
    "one who played last (or FILE). Dates are local days of the time zone (TZ), written\n"
    "YYYY-MM-DD.\n"
    "\n"
    "commands:\n"
    "  players                     the players, one a line: id, a tab, the name, and a tab\n"
    "                              and 'last' after the one who played last\n"
    "  summary [--since DATE]      per operation: problems answered, accuracy, median and\n"
    "                              90th-percentile answer time, for all time (or since DATE)\n"
    "                              and the last 7 days; sessions by kind; days practised in a\n"
    "                              row up to today\n"
    "  facts OPERATION             the 100 basic facts of addition, subtraction,\n"
    "                              multiplication or division as 10 x 10 tables of accuracy\n"
    "                              and median answer time\n"
    "  export --format csv|json [--since DATE] [--force] [--player NAME] [FILE]\n"
    "                              every answer with its session's kind and start, to FILE or\n"
    "                              standard output; times in ISO 8601 UTC; FILE is a new name\n"
    "                              or, with --force, a regular file to replace; in JSON each\n"
    "                              answer also names the player (NAME, or null) and the\n"
    "                              version of the program that wrote it\n"
    "  erase [--yes]               empties the history; without --yes only says what it would\n"
    "                              erase\n"
    "  chart --out FILE.png [--days N] [--lang TAG] [--size WxH]\n"
    "                              the game's charts over time (accuracy and median answer\n"
    "                              time per operation over the last N practice days, 30 by\n"
    "                              default, 1 to 365; the timed game's last 30 scores; the\n"
    "                              figures above them) drawn without a window into FILE.png,\n"
    "                              1080x1920 unless --size says otherwise; in the language of\n"
    "                              TAG (en, de, ru, fr, es, pt, jp, cn) or the desktop's; days\n"
    "                              are local days of the time zone (TZ)\n"
    "  report --out FILE.pdf [--player NAME] [--lang TAG] [--days N] [--fluency S]\n"
    "                              the player's printable report, as the game's Report button\n"
    "                              writes it: the fluency map of each operation practised, the\n"
    "                              facts to work on next, the days and minutes of practice and\n"
    "                              the accuracy and answer-time charts of the last N days (30\n"
    "                              by default, 1 to 365), a summary in words; facts are fluent\n"
    "                              within S seconds (2, 3, 5 or 10; 3 by default); NAME heads\n"
    "                              it; in the language of TAG or the desktop's\n"
    "  class --out FILE.pdf [--operation OPERATION] [--lang TAG] [--fluency S] EXPORT...\n"
    "                              one PDF for a class from the JSON exports of its children\n"
    "                              (export --format json): a row per child, a column per table\n"
    "                              of OPERATION (multiplication by default) coloured by\n"
    "                              fluency, and the facts the class misses most; an export of\n"
    "                              a newer version is refused\n"
    "  --help                      this text\n"
    "  --version                   the version of the program\n"
    "\n"
    "Each option takes its value as the next argument or after '=' (--since=DATE).\n"
    "\n"
    "environment:\n"
    "  NUMERATE_HISTORY_NOW=MS     the time taken as now, in UTC milliseconds since 1970\n"
    "\n"
    "exit status: 0 done, 1 an output that could not be written, 2 bad usage or a database\n"
    "that cannot be read\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "numerate-history: %s\nRun numerate-history --help for the commands.\n",
                 problem.c_str());
    return 2;
}

// The same status as Usage, but without pointing to the help: here the command line was well
// formed and the database was the problem.
int Unreadable(const std::string& message) {
    std::fprintf(stderr, "numerate-history: %s\n", message.c_str());
    return 2;
}

// YYYY-MM-DD as the local midnight that starts it: exactly four digits, a dash, two digits,
// a dash, two digits, a day that exists.
std::optional<Millis> ParseDate(const std::string& text) {
    const std::optional<int64_t> day = history::ParseIsoDate(text);
    if (!day) return std::nullopt;
    return history::LocalDayStart(*day);
}

std::string Percent(int64_t right, int64_t answered) {
    // The dash avoids dividing zero by zero, and it keeps an operation never practised apart from
    // one with every answer wrong, which prints 0.0%. With 37 right of 40 the result is 92.5%.
    if (answered == 0) return "-";
    char out[32];
    std::snprintf(out, sizeof out, "%.1f%%",
                  100.0 * static_cast<double>(right) / static_cast<double>(answered));
    return out;
}

std::string Seconds(const std::optional<double>& s, int decimals = 2) {
    if (!s) return "-";
    char out[32];
    // The star takes the number of decimals from the argument, so 2.5 with the default prints as
    // 2.50s.
    std::snprintf(out, sizeof out, "%.*fs", decimals, *s);
    return out;
}

void PrintFigures(const char* title, const std::array<history::OperationFigures, 4>& figures) {
    std::printf("%s\n", title);
    std::printf("  %-15s %9s %8s %8s %8s\n", "operation", "answered", "right", "median", "90th");
    for (int32_t op = 1; op <= core::kOperationCount; ++op) {
        // Operation ids start at 1 and the array at 0. The array's fixed size of 4 has to keep up
        // with core::kOperationCount, or this index runs past its end.
        const history::OperationFigures& f = figures[static_cast<size_t>(op - 1)];
        std::printf("  %-15s %9" PRId64 " %8s %8s %8s\n", history::OperationName(op), f.answered,
                    Percent(f.right, f.answered).c_str(), Seconds(f.medianSeconds).c_str(),
                    Seconds(f.p90Seconds).c_str());
    }
}

// Filled by ParseOptions or ParseChartOptions and then only read by the command. A field keeps its
// default when its option was not given: an empty format means no --format, and an unset since
// means all time. The report and class commands parse their own arguments.
struct Options {
    std::optional<Millis> since;
    std::string sinceText;
    std::string format;
    bool yes = false;
    bool force = false;
    std::optional<std::string> player;  // the name export writes into each JSON answer
    std::vector<std::string> positional;
    tools::ChartOptions chart;
    size_t days = history::kSeriesLength;
};

// Parses the options a command allows; "" when they are fine, else the problem.
std::string ParseOptions(const std::vector<std::string>& args, size_t from, bool allowSince,
                         bool allowFormat, bool allowYes, Options& o) {
    // The allow flags decide which options this command knows; one that is switched off falls
    // through to the unknown option message. An option given twice keeps its last value.
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (allowSince && a == "--since") {
            if (i + 1 >= args.size()) return "--since needs a date (YYYY-MM-DD)";
            // The increment steps over the value so the loop does not read it again as an
            // argument. The reference a still points at the option itself. The text is kept beside
            // the parsed date for the error message and for the title of the summary.
            o.sinceText = args[++i];
            o.since = ParseDate(o.sinceText);
            if (!o.since) return "not a date (YYYY-MM-DD): " + o.sinceText;
        } else if (allowFormat && a == "--format") {
            if (i + 1 >= args.size()) return "--format needs csv or json";
            o.format = args[++i];
            if (o.format != "csv" && o.format != "json")
                return "unknown format: " + o.format + " (csv or json)";
        } else if (allowYes && a == "--yes") {
            o.yes = true;
        } else if (allowFormat && a == "--force") {
            o.force = true;
        } else if (allowFormat && (a == "--player" || a.starts_with("--player="))) {
            // "--player=" is nine characters long, so "--player=Ann" leaves "Ann". main has
            // already looked this option up to find the history and sets o.player again after
            // parsing; it is accepted here so that neither it nor its value is taken for an
            // unknown option or for FILE.
            if (a == "--player" && i + 1 >= args.size()) return "--player needs a name";
            o.player = a == "--player" ? args[++i] : a.substr(9);
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option: " + a;
        } else {
            // A single dash also lands here, because an option needs at least one character after
            // its dash. How many arguments are allowed is checked by each command.
            o.positional.push_back(a);
        }
    }
    return "";
}

// Text as valid UTF-8: a byte that starts no well-formed sequence becomes U+FFFD.
std::string ValidUtf8(const std::string& s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xxxxxxx is one byte, 110xxxxx two,
        // 1110xxxx three, 11110xxx four. A stray continuation byte (10xxxxxx) or one from 0xF8 up
        // gives 0, which counts as malformed.
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 0;
        // A sequence cut off by the end of the text fails here, before the loop below could read
        // past it.
        bool ok = n > 0 && i + n <= s.size();
        // Keeps the payload bits of the first byte; each continuation byte then adds six more. For
        // C3 A9 that is 0x03, then 0x03 << 6 | 0x29 = 0xE9, an e with an acute accent.
        uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = cp << 6 | (cc & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if (ok && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character right after a broken one survives: E2
            // followed by A gives U+FFFD and then A. The overlong pair C0 80 gives two U+FFFD, one
            // for each byte.
            ++i;
        }
    }
    return out;
}

std::string CsvField(const std::string& raw) {
    const std::string s = ValidUtf8(raw);
    // Quotes go only around a field that needs them, one with a comma, a quote or a line break.
    // Quotes inside are doubled, so a"b,c becomes "a""b,c".
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string JsonString(const std::string& raw) {
    const std::string s = ValidUtf8(raw);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Seconds with three decimals; a value too large for that in full precision; "" for one
// that is no number at all (JSON has no infinity).
std::string SecondsText(double s) {
    if (!std::isfinite(s)) return "";
    char out[64];
    // Below 1e15 the fixed form stays near twenty characters. A value such as 1e300 would need
    // over three hundred and be cut off by the buffer, so it is written with an exponent; 17
    // significant digits are enough to read the same double back.
    if (std::fabs(s) < 1e15)
        std::snprintf(out, sizeof out, "%.3f", s);
    else
        std::snprintf(out, sizeof out, "%.17g", s);
    return out;
}

const char* InputName(const std::optional<bool>& typed) {
    // Unset is a third state beside typed and buttons: the CSV field stays empty, and the JSON
    // writes null.
    if (!typed) return "";
    return *typed ? "typed" : "buttons";
}

// Where export may write: a new name, or a regular file it may replace (with --force). A
// device, a FIFO, a folder or a link to one is refused.
std::string ExportTargetProblem(const std::string& target, bool force) {
    struct stat st {};
    // Only ENOENT means the name is free. Any other failure is reported, since something may be
    // there that cannot be looked at. A missing parent folder also gives ENOENT and passes;
    // creating the temporary file then fails and reports it.
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return "cannot write " + target + ": " + std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode)) {
        if (::stat(target.c_str(), &st) != 0)
            return errno == ENOENT ? "" : "cannot write " + target + ": " + std::strerror(errno);
    }
    // For a link, st by now describes what it leads to, so a link to a device is refused like the
    // device. This comes before the test of force, so --force replaces regular files and nothing
    // else.
    if (!S_ISREG(st.st_mode)) return "cannot write " + target + ": it is not a regular file";
    if (!force) return "cannot write " + target + ": it exists (--force replaces it)";
    return "";
}

int Export(sqlite3* db, const Options& o) {
    // The parser sees only the options that are there, so one left out has to be caught here,
    // before a file is created.
    if (o.format.empty()) return Usage("export needs --format csv or --format json");
    if (o.positional.size() > 1) return Usage("export takes one FILE at most");
    const bool csv = o.format == "csv";
    // Rows go out as they are read, through a temporary file beside the target that takes
    // its name at the end, so memory stays the same at any size and a failed export leaves
    // the old file as it was.
    FILE* out = stdout;
    std::string target, temporary;
    if (!o.positional.empty()) {
        target = o.positional[0];
        const std::string problem = ExportTargetProblem(target, o.force);
        if (!problem.empty()) {
            std::fprintf(stderr, "numerate-history: %s\n", problem.c_str());
            return 1;
        }
        // The temporary name lies in the target's own folder because rename cannot move a file
        // from one file system to another. mkstemp needs the six X at the end and overwrites them
        // in place, so from then on temporary holds the real name.
        temporary = target + ".tmp-XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0 || !(out = ::fdopen(fd, "w"))) {
            std::fprintf(stderr, "numerate-history: cannot write %s: %s\n", target.c_str(),
                         std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return 1;
        }
    }
    // Who and which program, so that exports of several devices can be read together.
    const std::string player = o.player ? JsonString(*o.player) : "null";
    const std::string version = JsonString(std::string(platform::ProjectVersion()));
    std::string line;
    // Results of fwrite are not looked at row by row: the stream remembers an error, and ferror
    // finds it once at the end. The lambda writes whatever line holds at the time, so line is set
    // before each call.
    auto put = [&] { std::fwrite(line.data(), 1, line.size(), out); };
    line = csv ? "session,session_kind,session_start,asked,operation,left,right,result,answer,"
                 "correct,seconds,input\r\n"
               : "[";
    put();
    bool first = true;
    std::string error;
    // Rows are written while the database is still being read, so a read error can come after some
    // have gone out. The code after this call therefore treats a file and stdout differently.
    const bool ok = history::ForEachAnswer(
        db, o.since,
        [&](const history::ExportRow& r) {
            // A time that is no finite number gives an empty text here, which stays an empty CSV
            // field and becomes null in the JSON.
            const std::string seconds = SecondsText(r.seconds);
            const std::string given = r.given ? std::to_string(*r.given) : "";
            if (csv) {
                line = std::to_string(r.session) + "," + CsvField(r.kind) + "," +
                       history::IsoUtc(r.sessionStart) + "," + history::IsoUtc(r.asked) + "," +
                       history::OperationName(r.operationId) + "," + std::to_string(r.left) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.result) + "," + given +
                       "," + (r.correct ? "1" : "0") + "," + seconds + "," + InputName(r.typed) +
                       "\r\n";
            } else {
                // The separator goes before a row and not after it, because at the time of writing
                // nobody knows whether another follows. JSON allows no comma after the last
                // element.
                line = first ? "\n" : ",\n";
                first = false;
                line += "{\"session\":" + std::to_string(r.session) +
                        ",\"session_kind\":" + JsonString(r.kind) + ",\"session_start\":\"" +
                        history::IsoUtc(r.sessionStart) + "\",\"asked\":\"" +
                        history::IsoUtc(r.asked) + "\",\"operation\":\"" +
                        history::OperationName(r.operationId) +
                        "\",\"left\":" + std::to_string(r.left) +
                        ",\"right\":" + std::to_string(r.right) +
                        ",\"result\":" + std::to_string(r.result) +
                        ",\"answer\":" + (r.given ? given : "null") +
                        ",\"correct\":" + (r.correct ? "true" : "false") +
                        ",\"seconds\":" + (seconds.empty() ? "null" : seconds) + ",\"input\":" +
                        (r.typed ? std::string("\"") + InputName(r.typed) + "\"" : "null") +
                        ",\"player\":" + player + ",\"version\":" + version + "}";
            }
            put();
        },
        &error);
    if (ok && !csv) {
        // With no rows the bracket closes on the same line and the output is [], still a valid
        // array. After a failed read it is left out, so half an export on stdout does not pass for
        // a whole one.
        line = first ? "]\n" : "\n]\n";
        put();
    }
    if (target.empty()) {
        if (!ok) return Unreadable("cannot read the history: " + error);
        // stdout is buffered, so a full disk or a closed pipe may show up only at this flush.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // fsync comes after the flush, which first hands the buffered rows to the system, and before
    // the rename, so that the new name does not point at contents still on their way to the disk.
    const bool written = std::fflush(out) == 0 && !std::ferror(out) && ::fsync(fileno(out)) == 0;
    // Saved at once, since fclose and the calls after it may change errno.
    const int writeErrno = errno;
    std::fclose(out);
    // The order of the tests matters: the rename runs only when both the reading and the writing
    // went well. In the other cases the target is not touched and the temporary file is removed.
    if (!ok || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int why = written ? errno : writeErrno;
        std::remove(temporary.c_str());
        // A read error goes first and ends with status 2; a write or rename error ends with 1.
        if (!ok) return Unreadable("cannot read the history: " + error);
        std::fprintf(stderr, "numerate-history: cannot write %s: %s\n", target.c_str(),
                     std::strerror(why));
        return 1;
    }
    return 0;
}

int Summary(sqlite3* db, const Options& o) {
    if (!o.positional.empty()) return Usage("summary takes no argument: " + o.positional[0]);
    std::string error;
    const std::optional<Millis> now = tools::Now(&error);
    if (!now) return Usage(error);
    std::optional<history::Summary> s = history::Summarize(db, o.since, *now, &error);
    if (!s) return Unreadable("cannot read the history: " + error);
    // The joined title is a temporary string. It lives until the end of this full statement, so
    // the pointer from c_str() stays valid during the call but must not be kept after it.
    PrintFigures(o.since ? ("Since " + o.sinceText).c_str() : "All time", s->overall);
    std::printf("\n");
    PrintFigures("Last 7 days", s->lastWeek);
    std::printf("\nSessions:");
    if (s->sessionsByKind.empty()) std::printf(" none");
    for (size_t i = 0; i < s->sessionsByKind.size(); ++i)
        std::printf("%s %s %" PRId64, i ? "," : "", s->sessionsByKind[i].first.c_str(),
                    s->sessionsByKind[i].second);
    std::printf("\nDays practised in a row: %d\n", s->daysInARow);
    return 0;
}

int Facts(sqlite3* db, const Options& o) {
    if (o.positional.size() != 1)
        return Usage(
            "facts needs one operation: addition, subtraction, multiplication or division");
    // Ids start at 1, so 0 is free to mean that no name matched. The match is exact, so "Addition"
    // with a capital is unknown.
    int32_t op = 0;
    for (int32_t id = 1; id <= core::kOperationCount; ++id)
        if (o.positional[0] == history::OperationName(id)) op = id;
    if (op == 0)
        return Usage("unknown operation: " + o.positional[0] +
                     " (addition, subtraction, multiplication or division)");
    std::string error;
    std::optional<history::FactTable> t = history::Facts(db, op, &error);
    if (!t) return Unreadable("cannot read the history: " + error);
    // Indexed by op - 1, so the order has to follow the operation ids. Subtraction and division
    // are shown as the reverse of a sum or a product: the cell x = 3, y = 4 stands for 7 - 4 or 12
    // / 4.
    static const char* const kForms[] = {"x + y", "(x + y) - y", "x * y", "(x * y) / y"};
    // Raises the first letter by arithmetic, which works because the names begin with a lower-case
    // ASCII letter; the rest is printed from the second character on.
    std::printf("%c%s facts, %s, for x and y from 1 to 10 (- never answered)\n",
                history::OperationName(op)[0] - 'a' + 'A', history::OperationName(op) + 1,
                kForms[op - 1]);
    for (int table = 0; table < 2; ++table) {
        std::printf("\n%s\n  x\\y", table == 0 ? "Accuracy" : "Median answer time, seconds");
        for (int y = 1; y <= 10; ++y) std::printf("%6d", y);
        std::printf("\n");
        for (int x = 1; x <= 10; ++x) {
            std::printf("  %3d", x);
            for (int y = 1; y <= 10; ++y) {
                const history::FactFigures& f =
                    (*t)[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)];
                // The dash stays when neither branch below has a figure, so a fact never answered
                // is not mistaken for 0%.
                char cell[16] = "-";
                // Adding 0.5 before the cast rounds to the nearest whole percent: 2 right of 3 is
                // 66.67, then 67.17, printed as 67%. The test for answers also keeps the division
                // from a zero.
                if (table == 0 && f.answered > 0)
                    std::snprintf(cell, sizeof cell, "%d%%",
                                  static_cast<int>(100.0 * f.right / f.answered + 0.5));
                if (table == 1 && f.medianSeconds)
                    std::snprintf(cell, sizeof cell, "%.1f", *f.medianSeconds);
                std::printf("%6s", cell);
            }
            std::printf("\n");
        }
    }
    return 0;
}

// The chart command's options; "" when they are fine, else the problem.
std::string ParseChartOptions(const std::vector<std::string>& args, size_t from, Options& o) {
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out") {
            if (!hasValue) return "--out needs a file";
            o.chart.out = args[++i];
        } else if (a == "--days") {
            if (!hasValue) return "--days needs a number of days (1 to 365)";
            const std::string& v = args[++i];
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // strtol stops at the first character that is no digit, so "30d" is caught by *end. A
            // number too large for a long comes back as the largest or smallest long and fails the
            // range test.
            if (v.empty() || !end || *end != '\0' || n < 1 || n > 365)
                return "--days takes 1 to 365, not " + v;
            o.days = static_cast<size_t>(n);
        } else if (a == "--lang") {
            if (!hasValue) return "--lang needs a language tag";
            o.chart.language = args[++i];
        } else if (a == "--size") {
            if (!hasValue) return "--size needs WIDTHxHEIGHT";
            const std::string& v = args[++i];
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c is there to catch trailing text: "1080x1920" fills two fields and is
            // accepted, "1080x1920p" fills three and is refused.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192)
                return "--size takes WIDTHxHEIGHT from 64 to 8192, not " + v;
            o.chart.width = w;
            o.chart.height = h;
        } else {
            return a.size() > 1 && a[0] == '-' ? "unknown option: " + a
                                               : "chart takes no argument: " + a;
        }
    }
    // Checked after the loop because --out may stand anywhere among the options.
    if (o.chart.out.empty()) return "chart needs --out FILE.png";
    return "";
}

int Chart(sqlite3* db, const Options& o) {
    std::string error;
    const std::optional<Millis> nowOrNot = tools::Now(&error);
    if (!nowOrNot) return Usage(error);
    // One now serves both the reading and the drawing. Asking for the time twice could put them on
    // two different days around midnight.
    const Millis now = *nowOrNot;
    const auto progress = history::ReadProgress(db, now, &error, o.days);
    if (!progress) return Unreadable("cannot read the history: " + error);
    return tools::DrawChart(*progress, now, o.chart);
}

int Erase(const std::string& path, const Options& o) {
    if (!o.positional.empty()) return Usage("erase takes no argument: " + o.positional[0]);
    // A missing file is no error for erase, so a second run, or one for a player who has no
    // history yet, still ends with 0.
    if (!platform::FileSystem::Real().Exists(path)) {
        std::printf("There is no history at %s; nothing to erase.\n", path.c_str());
        return 0;
    }
    history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::Existing);
    if (!opened.store) return Unreadable(opened.message);
    sqlite3* db = opened.store->db();
    auto count = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        // Stays at -1 when the statement cannot be prepared or gives no row, which tells a table
        // that cannot be read from an empty one with 0. Finalizing is harmless even when the
        // preparation failed, as SQLite ignores a null statement.
        int64_t n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    // Counted before the erase, because the last message reports what was there and afterwards the
    // tables no longer can.
    const int64_t sessions = count("SELECT count(*) FROM sessions");
    const int64_t answers = count("SELECT count(*) FROM answers");
    if (sessions < 0 || answers < 0)
        return Unreadable(std::string("cannot read the history: ") + sqlite3_errmsg(db));
    // Without --yes the command ends here, with the counts shown and nothing erased.
    if (!o.yes) {
        std::printf("This would erase %" PRId64 " sessions and %" PRId64
                    " answers from %s.\nRun numerate-history erase --yes to erase them.\n",
                    sessions, answers, path.c_str());
        return 0;
    }
    std::string error;
    if (!opened.store->Erase(&error)) {
        std::fprintf(stderr, "numerate-history: cannot erase the history: %s\n", error.c_str());
        return 1;
    }
    std::printf("Erased %" PRId64 " sessions and %" PRId64 " answers from %s.\n", sessions, answers,
                path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
    std::string path;
    std::string player;
    bool playerGiven = false;
    size_t i = 0;
    // Global options are read only before the command; the first argument that is neither of them
    // ends the loop and is taken as the command. They come in pairs, hence the step of two.
    while (i < args.size() && (args[i] == "--db" || args[i] == "--player")) {
        if (i + 1 >= args.size())
            return Usage(args[i] == "--db" ? "--db needs a file" : "--player needs a name");
        if (args[i] == "--db")
            path = args[i + 1];
        else {
            player = args[i + 1];
            playerGiven = true;
            if (player.empty()) return Usage("--player needs a name");
        }
        i += 2;
    }
    // --db names a file and --player finds one, so together they could point to two different
    // histories. A --player after report or export is another matter: with --db it only gives the
    // name to write.
    if (!path.empty() && playerGiven) return Usage("--db and --player name two histories");
    if (i >= args.size()) return Usage("no command given");
    const std::string command = args[i++];
    // Help and version are answered before any folder is looked up, so they work where no player
    // exists.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version" || command == "-V") {
        std::printf("numerate-history %s\n", std::string(platform::ProjectVersion()).c_str());
        return 0;
    }
    const std::string dataDirectory = platform::DefaultPersistentDataPath();
    if (command == "players") {
        if (i < args.size()) return Usage("players takes no argument: " + args[i]);
        std::fputs(platform::Players::ListText(dataDirectory).c_str(), stdout);
        return 0;
    }
    // The report and the export also take the player after the command, as their own option.
    std::optional<std::string> commandPlayer;
    // Only a first look for the name, needed now because it decides which database to open. The
    // parsers go over the same arguments again and report what is wrong with them, such as a
    // --player without its value.
    if (command == "report" || command == "export")
        for (size_t k = i; k < args.size(); ++k) {
            if (args[k] == "--player" && k + 1 < args.size()) commandPlayer = args[k + 1];
            if (args[k].starts_with("--player=")) commandPlayer = args[k].substr(9);
        }
    if (playerGiven && commandPlayer) return Usage("--player given twice");
    // The name the report and the export write: the player's whose history it is, or with
    // --db the name given.
    std::optional<std::string> playerName = commandPlayer;
    if (path.empty()) {
        // An empty name stands for the player who played last.
        const std::string who = playerGiven ? player : commandPlayer.value_or("");
        std::string error;
        const std::string folder = platform::Players::FolderOf(dataDirectory, who, &error);
        if (folder.empty()) return Usage(error);
        path = folder + "/history.sqlite3";
        // The option may hold an id instead of a name, so the player is looked up and the stored
        // name is what gets written. When there is none, playerName stays unset and the JSON says
        // null.
        const std::optional<platform::Player> found = platform::Players::Find(
            dataDirectory, who.empty() ? platform::Players::Last(dataDirectory) : who);
        playerName.reset();
        if (found && !found->name.empty()) playerName = found->name;
    }

    Options o;
    std::string problem;
    if (command == "summary")
        problem = ParseOptions(args, i, true, false, false, o);
    else if (command == "facts")
        problem = ParseOptions(args, i, false, false, false, o);
    else if (command == "export")
        problem = ParseOptions(args, i, true, true, false, o);
    else if (command == "erase")
        problem = ParseOptions(args, i, false, false, true, o);
    else if (command == "chart")
        problem = ParseChartOptions(args, i, o);
    else if (command == "report")
        problem = tools::ReportUsageProblem(args, i);
    else if (command == "class")
        return tools::ClassCommand(args, i);
    else
        return Usage("unknown command: " + command);
    // A mistake in the arguments ends the run here, before a database is opened.
    if (!problem.empty()) return Usage(problem);
    // Replaces what ParseOptions stored, which may be an id, with the name found above.
    o.player = playerName;
    // Has to come before the reader is opened, since erasing needs a store it can write to and
    // Erase opens that itself.
    if (command == "erase") return Erase(path, o);

    // Reports only read: never a migration, a checkpoint or a file left behind.
    history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::Reader);
    // No store means failure. A message that comes along with a store is only a notice, printed to
    // stderr while the command goes on.
    if (!opened.store) return Unreadable(opened.message);
    if (!opened.message.empty())
        std::fprintf(stderr, "numerate-history: %s\n", opened.message.c_str());
    sqlite3* db = opened.store->db();
    if (command == "summary") return Summary(db, o);
    if (command == "facts") return Facts(db, o);
    if (command == "chart") return Chart(db, o);
    if (command == "report") return tools::ReportCommand(db, args, i, playerName);
    // Only export is left at this point: erase and class returned earlier, an unknown command was
    // refused, and the other four are handled just above.
    return Export(db, o);
}
