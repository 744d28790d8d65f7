// The history command, run as a program on a fixture database in a temporary directory:
// each command's output to the character, the CSV read back by Python's csv module, and the
// errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "history/history_store.h"
#include "platform/players.h"
#include "platform/version.h"
#include "tests/history/history_db.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

// Kept as text because it is pasted into the command's environment and never computed with here.
// The "Last 7 days" tables and the count of days in a row hang on it, so a new value changes the
// expected outputs below.
constexpr const char* kNow = "1798113600000";  // 2026-12-24T12:00:00Z

// What one run of the program left behind. The status stays -1 unless the program exits by itself,
// so a crash cannot pass for one of the exit codes 0, 1 or 2 that the tests expect.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that the CRLF line ends and raw bytes compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// JSON answers as export writes them: each ends with the player's name (null without
// --player) and the version of the program.
std::string WithWriter(std::string rows, const std::string& player = "null") {
    // The tail takes the place of a closing brace and brings its own: {"a":1} becomes
    // {"a":1,"player":null,"version":"..."}. The player argument is pasted in as JSON text, so a
    // name must come already quoted and escaped.
    const std::string tail = ",\"player\":" + player + ",\"version\":\"" +
                             std::string(numerate::platform::ProjectVersion()) + "\"}";
    // The search goes on behind the inserted tail, since the tail itself ends in a brace and would
    // otherwise be found again without end. This needs flat objects with no closing brace inside a
    // string.
    for (size_t at = rows.find('}'); at != std::string::npos; at = rows.find('}', at + tail.size()))
        rows.replace(at, 1, tail);
    return rows;
}

// GoogleTest builds a new object of this class for each test, so each one gets its own directory
// and freshly filled database, and an erase or a hand edit in one cannot reach another.
class NumerateHistory : public ::testing::Test {
protected:
    // Opening in Game mode makes the database first, then the fixture's SQL fills it. If the open
    // fails, the fatal assertion returns here and GoogleTest skips the test's body.
    void SetUp() override {
        auto store = history::HistoryStore::Open(db, history::OpenMode::Game).store;
        ASSERT_TRUE(store);
        Db fixture(db);
        fixture.Exec(Slurp(std::string(NUMERATE_HISTORY_FIXTURES) + "/history_report.sql"));
    }
    // Runs the tool through the shell with the zone and the time fixed, and collects exit code,
    // output and errors. The arguments are shell text: a value with spaces or quotes needs its own
    // quoting, and the paths put in here must have none. Pass withDb as false when the arguments
    // name a database themselves or need none.
    Result Run(const std::string& args, bool withDb = true, const std::string& now = kNow) {
        // popen hands back standard output only, so the errors go to a file. Each run overwrites
        // it, which is why its text is copied into the result.
        const std::string err = dir.File("stderr");
        const std::string command =
            "TZ=" + tz + " NUMERATE_HISTORY_NOW=" + now + " " + NUMERATE_HISTORY_TOOL +
            (withDb ? " --db " + db : std::string()) + " " + args + " 2>" + err;
        Result r;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        size_t n;
        // Reading to the end before pclose matters: a program with more output than the pipe holds
        // would otherwise be left writing into it while the test waits.
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            r.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
        // and WEXITSTATUS makes it 2 again. A program ended by a signal gives -1.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose has waited for the program, so the error text is complete.
        r.err = Slurp(err);
        return r;
    }

    // Must stand before db: members are initialised in the order they are declared, and db's path
    // is made from this directory.
    TempDir dir;
    std::string db = dir.File("history.sqlite3");
    // Run reads this on each call, so a test changes the zone by assigning it beforehand. It is a
    // POSIX zone rule, in which a minus sign means east of UTC.
    std::string tz = "UTC0";  // days are local days: the tests fix the zone
};

// The subtraction row can be worked out by hand: its times are 1.25, 2.25 and 5.00 seconds, so the
// median is 2.25, the 90th is 5.00 (a time that occurred, not one in between), and two right of
// three make 66.7%. Multiplication's 90th stays at 8.00 although a time-out of 10 seconds is
// stored, as time-outs give no answer time.
TEST_F(NumerateHistory, SummaryOfAllTimeAndSinceADate) {
    Result r = Run("summary");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "All time\n"
              "  operation        answered    right   median     90th\n"
              "  addition                4    75.0%    1.62s    3.00s\n"
              "  subtraction             3    66.7%    2.25s    5.00s\n"
              "  multiplication          6    66.7%    2.00s    8.00s\n"
              "  division                2    50.0%    2.50s    2.50s\n"
              "\n"
              "Last 7 days\n"
              "  operation        answered    right   median     90th\n"
              "  addition                1   100.0%    0.75s    0.75s\n"
              "  subtraction             3    66.7%    2.25s    5.00s\n"
              "  multiplication          5    60.0%    3.00s    8.00s\n"
              "  division                2    50.0%    2.50s    2.50s\n"
              "\n"
              "Sessions: game 1, later, \"quoted\" 1, learn 2, table 1\n"
              "Days practised in a row: 3\n");
    EXPECT_EQ(r.err, "");

    // The date limits the whole report, not just the first table: multiplication in the last seven
    // days drops from 5 answers to 1, and the days in a row from 3 to 2, because the 22nd is cut
    // off.
    r = Run("summary --since 2026-12-23");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Since 2026-12-23\n"
              "  operation        answered    right   median     90th\n"
              "  addition                1   100.0%    0.75s    0.75s\n"
              "  subtraction             3    66.7%    2.25s    5.00s\n"
              "  multiplication          1   100.0%    4.00s    4.00s\n"
              "  division                2    50.0%    2.50s    2.50s\n"
              "\n"
              "Last 7 days\n"
              "  operation        answered    right   median     90th\n"
              "  addition                1   100.0%    0.75s    0.75s\n"
              "  subtraction             3    66.7%    2.25s    5.00s\n"
              "  multiplication          1   100.0%    4.00s    4.00s\n"
              "  division                2    50.0%    2.50s    2.50s\n"
              "\n"
              "Sessions: later, \"quoted\" 1, learn 1, table 1\n"
              "Days practised in a row: 2\n");
}

TEST_F(NumerateHistory, DaysInARowAreThePlayersLocalDays) {
    // Nine hours east of UTC the answers of 12-23T18:00Z fall on the 24th: the 23rd was missed.
    tz = "JST-9";
    // The fixed time is 21:00 on the 24th in this zone. Counting back from there stops at the
    // missed 23rd and gives 1, where the same answers give 3 in UTC.
    Result r = Run("summary");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nDays practised in a row: 1\n"), std::string::npos) << r.out;
    // --since takes local midnight: 2026-12-24 in that zone begins at 12-23T15:00Z.
    r = Run("export --format csv --since 2026-12-24");
    // Seven, where UTC midnight would keep four: the three answers of the 23rd in UTC already
    // belong to the 24th here. Counting line feeds counts rows only while no field holds a line
    // break.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
              8);  // the header and seven answers (the table drill's too)
}

// The expected tables are built cell by cell and compared whole, so a fact in the wrong cell, a
// shifted column or an extra line all show.
TEST_F(NumerateHistory, FactsOfMultiplicationAndSubtraction) {
    Result r = Run("facts multiplication");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string dash = "     -";
    // Builds one table line: a head of five characters, then ten cells of six, each set to the
    // right. "67%" gets three spaces before it. A cell's text may have at most six characters,
    // since the unsigned subtraction for the padding would wrap round below zero.
    auto row = [&](int x, const std::map<int, std::string>& cells) {
        char head[8];
        std::snprintf(head, sizeof head, "  %3d", x);
        std::string line = head;
        for (int y = 1; y <= 10; ++y) {
            auto c = cells.find(y);
            line += c == cells.end() ? dash : std::string(6 - c->second.size(), ' ') + c->second;
        }
        return line + "\n";
    };
    const std::string columns =
        "  x\\y     1     2     3     4     5     6     7     8     9    10\n";
    std::string expected =
        "Multiplication facts, x * y, for x and y from 1 to 10 (- never answered)\n\nAccuracy\n" +
        columns;
    // Accuracy has three filled cells. 7 * 8 was answered three times, twice correctly, hence 67%,
    // and 9 * 9 shows 0%, which is not the same as the dash of a fact never answered.
    for (int x = 1; x <= 10; ++x)
        expected += row(x, x == 6   ? std::map<int, std::string>{{4, "100%"}}
                           : x == 7 ? std::map<int, std::string>{{8, "67%"}}
                           : x == 9 ? std::map<int, std::string>{{9, "0%"}}
                                    : std::map<int, std::string>{});
    expected += "\nMedian answer time, seconds\n" + columns;
    // 9 * 9 is a dash here though it has an accuracy above: its answer was a time-out, which
    // counts as wrong but has no answer time to take a median of.
    for (int x = 1; x <= 10; ++x)
        expected += row(x, x == 6   ? std::map<int, std::string>{{4, "1.1"}}
                           : x == 7 ? std::map<int, std::string>{{8, "4.0"}}
                                    : std::map<int, std::string>{});
    EXPECT_EQ(r.out, expected);

    // (x + y) - y: 15 - 8 is the fact 7, 8; 30 - 8 is no basic fact.
    r = Run("facts subtraction");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Subtraction facts, (x + y) - y,"), std::string::npos);
    // The row is matched whole, so the other nine cells must be dashes. 15 - 8 was answered twice,
    // once correctly, which makes 50%.
    EXPECT_NE(r.out.find(row(7, {{8, "50%"}})), std::string::npos) << r.out;
    // With two times the median is their mean, and the wrong answer's time counts too: 2.25 and
    // 1.25 give 1.75, printed as 1.8.
    EXPECT_NE(r.out.find(row(7, {{8, "1.8"}})), std::string::npos) << r.out;
    // 30 - 8 was answered correctly, so a 100% anywhere in this output would mean that it had got
    // into the table.
    EXPECT_EQ(r.out.find("100%"), std::string::npos);
}

// Checks the export twice: its first two lines to the byte, then each field against the database,
// with Python's reader in between so that the quoting is judged by another implementation.
TEST_F(NumerateHistory, CsvExportReadsBackThroughPythonsCsvModule) {
    const std::string file = dir.File("answers.csv");
    Result r = Run("export --format csv " + file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string csv = Slurp(file);
    // The inner search finds the end of the header and the outer one the end of the first row;
    // adding 2 each time steps over the CRLF, so the comparison covers the line ends as well.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
              "session,session_kind,session_start,asked,operation,left,right,result,answer,correct,"
              "seconds,input\r\n"
              "1,game,2026-12-01T10:00:00.000Z,2026-12-01T10:00:01.500Z,addition,7,5,12,12,1,1.500,"
              "buttons\r\n");
    // Python's reader gives back the rows the database holds, field for field.
    const std::string script = dir.File("read.py");
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before Python starts. Its newline='' leaves line ends to the csv module, and joining with a
    // bar keeps fields apart because no value here contains one.
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='') as f:\n"
                             "    for row in csv.reader(f):\n"
                             "        print('|'.join(row))\n";
    FILE* pipe = popen(("python3 " + script + " " + file).c_str(), "r");
    std::string parsed;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) parsed.append(buffer.data(), n);
    // Fails as well when the script raises an error or the shell finds no python3, so this test
    // needs Python installed.
    ASSERT_EQ(pclose(pipe), 0) << "python3 could not read the file";

    Db check(db);
    std::string expected =
        "session|session_kind|session_start|asked|operation|left|right|result|answer|correct|"
        "seconds|input\n";
    // Builds the export's text from the raw columns without the tool's code. Dividing by 1000.0
    // keeps the milliseconds, which an integer division would drop; a missing answer or input
    // becomes an empty field. The sort by time asked must agree with the order of the export, as
    // the two texts are compared whole.
    for (const auto& row :
         check.Rows("SELECT a.session_id, s.kind, strftime('%Y-%m-%dT%H:%M:%fZ', s.started_ms / "
                    "1000.0, 'unixepoch'), "
                    "strftime('%Y-%m-%dT%H:%M:%fZ', a.asked_ms / 1000.0, 'unixepoch'), "
                    "CASE a.operation WHEN 1 THEN 'addition' WHEN 2 THEN 'subtraction' WHEN 3 THEN "
                    "'multiplication' "
                    "ELSE 'division' END, a.left_operand, a.right_operand, a.result, "
                    "coalesce(a.given, ''), a.correct, "
                    "printf('%.3f', a.seconds), CASE a.typed WHEN 1 THEN 'typed' WHEN 0 THEN "
                    "'buttons' ELSE '' END "
                    "FROM answers a JOIN sessions s ON s.id = a.session_id ORDER BY a.asked_ms")) {
        for (size_t i = 0; i < row.size(); ++i) expected += (i ? "|" : "") + row[i];
        expected += "\n";
    }
    EXPECT_EQ(parsed, expected);
    EXPECT_NE(parsed.find("|later, \"quoted\"|"), std::string::npos);  // quoted and read back whole
    EXPECT_NE(parsed.find("|multiplication|9|9|81||0|10.000|typed\n"),
              std::string::npos);  // a time-out

    // --since keeps the later rows only; standard output gets the same text as a file.
    r = Run("export --format csv --since 2026-12-24");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);  // the header and four answers
}

// Pins what differs from CSV: correct is true or false, an unknown input is null instead of empty,
// and seconds stay a number with three decimals. Four rows fall on the 24th, with a comma after
// each but the last.
TEST_F(NumerateHistory, JsonExportHasOneObjectPerAnswer) {
    Result r = Run("export --format json --since 2026-12-24");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        WithWriter(
            "[\n"
            "{\"session\":4,\"session_kind\":\"learn\",\"session_start\":\"2026-12-24T08:00:00."
            "000Z\",\"asked\":"
            "\"2026-12-24T08:00:03.125Z\",\"operation\":\"subtraction\",\"left\":15,\"right\":8,"
            "\"result\":7,"
            "\"answer\":7,\"correct\":true,\"seconds\":2.250,\"input\":\"typed\"},\n"
            "{\"session\":4,\"session_kind\":\"learn\",\"session_start\":\"2026-12-24T08:00:00."
            "000Z\",\"asked\":"
            "\"2026-12-24T08:00:06.000Z\",\"operation\":\"subtraction\",\"left\":15,\"right\":8,"
            "\"result\":7,"
            "\"answer\":8,\"correct\":false,\"seconds\":1.250,\"input\":null},\n"
            "{\"session\":4,\"session_kind\":\"learn\",\"session_start\":\"2026-12-24T08:00:00."
            "000Z\",\"asked\":"
            "\"2026-12-24T08:00:09.000Z\",\"operation\":\"subtraction\",\"left\":30,\"right\":8,"
            "\"result\":22,"
            "\"answer\":22,\"correct\":true,\"seconds\":5.000,\"input\":\"typed\"},\n"
            "{\"session\":5,\"session_kind\":\"later, "
            "\\\"quoted\\\"\",\"session_start\":\"2026-12-24T09:00:00.000Z\","
            "\"asked\":\"2026-12-24T09:00:01.000Z\",\"operation\":\"addition\",\"left\":10,"
            "\"right\":10,\"result\":20,"
            "\"answer\":20,\"correct\":true,\"seconds\":0.750,\"input\":\"typed\"}\n"
            "]\n"));
    // The player's name, escaped as every string.
    r = Run("export --format json --since 2026-12-24 --player 'Zoë \"Z\"'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The same helper serves for a fragment: it holds one closing brace, so the result is the end
    // of a row with player and version added.
    EXPECT_NE(r.out.find(WithWriter("\"input\":\"typed\"}", "\"Zoë \\\"Z\\\"\"")),
              std::string::npos)
        << r.out;
    // A date after the last answer leaves no rows, and the output is still a valid, empty array.
    r = Run("export --format json --since 2027-01-01");
    EXPECT_EQ(r.out, "[]\n");
}

// The counts agree with the summary: 4 + 3 + 6 + 2 answers are 15, and 1 + 1 + 2 + 1 sessions are
// 5. Without --yes the command succeeds and only tells, so the rows are counted in the database
// itself both before and after the real erase.
TEST_F(NumerateHistory, EraseSaysWhatItWouldEraseAndErasesOnlyWithYes) {
    Result r = Run("erase");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "This would erase 5 sessions and 15 answers from " + db +
                         ".\nRun numerate-history erase --yes to erase them.\n");
    Db check(db);
    EXPECT_EQ(check.Int("SELECT count(*) FROM answers"), 15);
    r = Run("erase --yes");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Erased 5 sessions and 15 answers from " + db + ".\n");
    EXPECT_EQ(
        check.Int("SELECT count(*) FROM answers") + check.Int("SELECT count(*) FROM sessions"), 0);
    // An erased history can still be reported on: with nothing answered, the share and the times
    // are dashes, not a division by zero.
    r = Run("summary");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  addition                0        -        -        -\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Sessions: none\nDays practised in a row: 0\n"), std::string::npos)
        << r.out;
}

TEST_F(NumerateHistory, BadInputAndUnreadableFilesExitTwoWithAClearLine) {
    // Mistakes in the command line end with this hint. The two cases whose database is absent or
    // unreadable do not, since the commands' help would not solve them.
    const std::string hint = "\nRun numerate-history --help for the commands.\n";
    struct Case {
        std::string args;
        std::string err;
    };
    const std::string missing = dir.File("none.sqlite3");
    const std::string text = dir.File("text.sqlite3");
    std::ofstream(text)
        << "not a database at all, just some words that fill the header and more of it";
    // Three of the dates have ten characters with dashes in the right places, but a space or sign
    // where a digit belongs; a lenient number parser would take them. 2026-02-30 has the right
    // form and fails only against the calendar.
    const Case cases[] = {
        {"", "numerate-history: no command given" + hint},
        {"frobnicate", "numerate-history: unknown command: frobnicate" + hint},
        {"summary --since 2026-13-01",
         "numerate-history: not a date (YYYY-MM-DD): 2026-13-01" + hint},
        {"summary --since 2026-02-30",
         "numerate-history: not a date (YYYY-MM-DD): 2026-02-30" + hint},
        {"summary --since", "numerate-history: --since needs a date (YYYY-MM-DD)" + hint},
        {"summary --since ' 202-01-01'",
         "numerate-history: not a date (YYYY-MM-DD):  202-01-01" + hint},
        {"summary --since 2026-+1-+1",
         "numerate-history: not a date (YYYY-MM-DD): 2026-+1-+1" + hint},
        {"summary --since -001-01-01",
         "numerate-history: not a date (YYYY-MM-DD): -001-01-01" + hint},
        {"summary --verbose", "numerate-history: unknown option: --verbose" + hint},
        {"facts",
         "numerate-history: facts needs one operation: addition, subtraction, multiplication or "
         "division" +
             hint},
        {"facts modulo",
         "numerate-history: unknown operation: modulo (addition, subtraction, multiplication or "
         "division)" +
             hint},
        {"export", "numerate-history: export needs --format csv or --format json" + hint},
        {"export --format xml", "numerate-history: unknown format: xml (csv or json)" + hint},
        {"erase now", "numerate-history: erase takes no argument: now" + hint},
        {"--db " + missing + " summary",
         "numerate-history: Cannot open the practice history: there is no history at " + missing +
             "\n"},
        {"--db " + text + " facts addition", "numerate-history: The practice history at " + text +
                                                 " cannot be read (file is not a database)\n"},
        {"--db", "numerate-history: --db needs a file" + hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // True when the arguments begin with --db: these cases bring their own database option, so
        // Run must not put the fixture's in front. The others run on the fixture, which leaves the
        // arguments as the only thing wrong.
        const bool own = c.args.rfind("--db", 0) == 0;
        Result r = Run(c.args, !own);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // Nothing was created or moved on the way.
    EXPECT_FALSE(std::ifstream(missing).good());
    // Still under its own name: unlike the game's open, which moves a damaged history aside, a
    // report leaves an unreadable file in place.
    EXPECT_TRUE(std::ifstream(text).good());

    Result help = Run("--help", false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(
                  "usage: numerate-history [--db FILE | --player NAME] COMMAND [OPTIONS]\n", 0),
              0u);
    // A file that cannot be written is a failure of its own.
    Result unwritable = Run("export --format csv " + dir.File("no/such/dir/out.csv"));
    // Exit code 1 means the output could not be written; 2 is for bad arguments and histories that
    // cannot be read. Scripts can tell the two apart.
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("numerate-history: "), std::string::npos);
}

// Export writes only to a new name or, with --force, over a regular file: never onto a
// device, a FIFO, a folder or through a link to a device.
TEST_F(NumerateHistory, ExportRefusesWhatIsNotARegularFileAndAsksBeforeReplacing) {
    // One target for each kind of refusal. The FIFO also tests the order of the steps: opening it
    // for writing without a reader would block, so the tool has to look at the kind of file before
    // it opens it.
    const std::string fifo = dir.File("fifo"), link = dir.File("link"), folder = dir.File("dir"),
                      existing = dir.File("old.csv"), locked = dir.File("locked.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::ofstream(existing) << "keep me";
    std::ofstream(locked) << "keep me too";
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    struct Case {
        std::string target;
        std::string why;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file"},          {link, "it is not a regular file"},
        {folder, "it is not a regular file"},        {existing, "it exists (--force replaces it)"},
        {locked, "it exists (--force replaces it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Result r = Run("export --format csv " + c.target);
        EXPECT_EQ(r.status, 1);
        // The read-only file gets the same reason as the writable one: that it exists is reported,
        // not that permission is missing.
        EXPECT_EQ(r.err, "numerate-history: cannot write " + c.target + ": " + c.why + "\n");
    }
    // The word struct is needed because stat is also the name of a function.
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // lstat looks at the link itself, where stat would follow it to /dev/null and tell nothing
    // about whether the link was replaced.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Slurp(existing), "keep me");
    EXPECT_EQ(Slurp(locked), "keep me too");
    // Asked for, a regular file is replaced whole; a new name is written.
    Result forced = Run("export --format csv --force " + existing);
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(Slurp(existing).rfind("session,session_kind,", 0), 0u);
    Result fresh = Run("export --format json " + dir.File("new.json"));
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    // The file must hold the same bytes as standard output gets for the same export.
    EXPECT_EQ(Slurp(dir.File("new.json")), Run("export --format json").out);
}

// A hand-edited history: values out of range, no number at all, bytes that are not UTF-8.
// The exports stay valid JSON and CSV, with every value as stored; a time given as now that
// is out of range is refused at once.
TEST_F(NumerateHistory, HandEditedValuesExportAsValidJsonAndCsv) {
    {
        Db edit(db);
        // Each value breaks one assumption: 3000000000 is above the 32-bit limit of 2147483647,
        // 9e999 is too large for a double and is stored as infinity, and the kind begins with the
        // byte ff, which UTF-8 never uses. The session starts exactly one day after the fixed
        // time, so --since 2026-12-25 selects these two rows alone.
        edit.Exec(
            "INSERT INTO sessions (id, kind, started_ms, operations, range_level) VALUES "
            "(90, CAST(x'ff6c6561726e' AS TEXT), 1798200000000, 1, 0);"
            "INSERT INTO answers (session_id, asked_ms, operation, left_operand, right_operand, "
            "result, given, correct, seconds, typed) VALUES "
            "(90, 1798200000001, 1, 3000000000, 1, 3000000001, 3000000001, 1, 9e999, 1),"
            "(90, 1798200000002, 1, 1, 1, 2, 2, 1, 1e300, 1)");
    }
    Result json = Run("export --format json --since 2026-12-25");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"left\":3000000000,\"right\":1,\"result\":3000000001,"
                            "\"answer\":3000000001"),
              std::string::npos)
        << json.out;
    // JSON has no way to write infinity, so null stands in for it; the CSV below leaves the field
    // empty.
    EXPECT_NE(json.out.find("\"seconds\":null"), std::string::npos) << json.out;
    // Three decimals do not suit a value this large, so it is written with 17 significant digits,
    // enough to read back the same double.
    EXPECT_NE(json.out.find("\"seconds\":1.0000000000000001e+300"), std::string::npos) << json.out;
    // The three bytes EF BF BD are the UTF-8 form of U+FFFD, the replacement character, put where
    // the invalid byte was; the readable rest of the kind is kept.
    EXPECT_NE(json.out.find("\"session_kind\":\"\xEF\xBF\xBDlearn\""), std::string::npos)
        << json.out;
    const std::string out = dir.File("out.json"), check = dir.File("check.py");
    std::ofstream(out, std::ios::binary) << json.out;
    // Python's json module accepts NaN and Infinity unless told otherwise, so parse_constant is
    // set to a function that raises. The strict decode likewise fails on any byte that is not
    // UTF-8.
    std::ofstream(check) << "import json, sys\n"
                            "def no(c): raise ValueError(c)\n"
                            "rows = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'), "
                            "parse_constant=no)\n"
                            "print(len(rows))\n";
    FILE* p = popen(("python3 " + check + " " + out).c_str(), "r");
    char buffer[64] = {};
    const size_t n = fread(buffer, 1, sizeof buffer - 1, p);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(std::string(buffer, n), "2\n");

    Result csv = Run("export --format csv --since 2026-12-25");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find(",addition,3000000000,1,3000000001,3000000001,1,,typed\r\n"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find("\xEF\xBF\xBDlearn"), std::string::npos);

    // Three ways to be wrong: the largest 64-bit number, which parses but lies far beyond the year
    // 9999; a time before 1970; and digits followed by letters, which must not be read as 12.
    for (const char* now : {"9223372036854775807", "-5", "12abc"}) {
        SCOPED_TRACE(now);
        for (const char* command : {"summary", "chart --out x.png"}) {
            Result r = Run(command, true, now);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("NUMERATE_HISTORY_NOW is not a time in milliseconds from 1970 to "
                                 "9999: " +
                                 std::string(now)),
                      std::string::npos)
                << r.err;
        }
    }
}

// The report commands only read: a file they may not write, a folder they may not write in,
// a version-1 file: each is reported on and left byte for byte as it was, with nothing beside.
TEST_F(NumerateHistory, ReportsLeaveTheFileAndItsFolderAsTheyWere) {
    const std::string old = dir.File("v1/history.sqlite3");
    ASSERT_EQ(mkdir(dir.File("v1").c_str(), 0700), 0);
    std::ofstream(old, std::ios::binary)
        << Slurp(std::string(NUMERATE_HISTORY_FIXTURES) + "/history_v1.sqlite3");
    const std::string before = Slurp(old);
    Result r = Run("--db " + old + " summary", false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("multiplication          4"), std::string::npos) << r.out;
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(Slurp(old) == before);
    // Still version 1, so the summary above read the old schema without upgrading the file.
    EXPECT_EQ(history::SchemaVersionOf(old), 1);
    // Now neither the file nor its folder can be written, so a command that needed to create a log
    // or other file beside the database would fail. These bits bind an ordinary user, not root.
    ASSERT_EQ(chmod(old.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.File("v1").c_str(), 0500), 0);
    for (const char* command : {"summary", "facts addition", "export --format csv"}) {
        SCOPED_TRACE(command);
        Result ro = Run("--db " + old + " " + command, false);
        EXPECT_EQ(ro.status, 0) << ro.err;
    }
    // Deleting the file needs a writable folder, so the mode is put back before the test ends. The
    // loop above uses EXPECT, which does not return, so a failing command cannot skip this line.
    ASSERT_EQ(chmod(dir.File("v1").c_str(), 0700), 0);
    EXPECT_TRUE(Slurp(old) == before);
    EXPECT_FALSE(std::ifstream(old + "-wal").good());
    EXPECT_FALSE(std::ifstream(old + "-shm").good());
}

}  // namespace
}  // namespace numerate::testing

namespace numerate::testing {
namespace {

// Two players in one data directory: the tools list them and read the one named, never the
// other's history, whatever script the name is in.
TEST_F(NumerateHistory, PlayerNamesChooseTheHistoryAndPlayersAreListed) {
    // The space in the directory's name is deliberate: the tool must cope with it, and it is why
    // the variable is set in single quotes below.
    const std::string data = dir.File("data home") + "/numerate";
    ASSERT_TRUE(platform::Players::EnsureLayout(data));
    ASSERT_TRUE(platform::Players::Update(data, "1", "Ана", 1));
    const auto zoe = platform::Players::Add(data, "Zoë & co", 2);
    ASSERT_TRUE(zoe);
    platform::Players::SetLast(data, zoe->id);
    // Ana's history is the fixture; Zoë's an empty one.
    std::filesystem::copy_file(db, platform::Players::Folder(data, "1") + "/history.sqlite3");
    // Opening in Game mode creates this player's history with no answers in it, so a report that
    // shows the fixture's numbers has read the wrong file.
    ASSERT_TRUE(
        history::HistoryStore::Open(platform::Players::Folder(data, zoe->id) + "/history.sqlite3",
                                    history::OpenMode::Game)
            .store);
    const std::string env = "XDG_DATA_HOME='" + dir.File("data home") + "' ";
    // Like Run, but with the data directory set and no --db added, so that the player option, or
    // its absence, decides which history is read.
    const auto run = [&](const std::string& args) {
        const std::string err = dir.File("stderr");
        Result r;
        FILE* pipe = popen((env + "TZ=UTC0 NUMERATE_HISTORY_NOW=" + kNow + " " +
                            NUMERATE_HISTORY_TOOL + " " + args + " 2>" + err)
                               .c_str(),
                           "r");
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            r.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = Slurp(err);
        return r;
    };
    Result list = run("players");
    EXPECT_EQ(list.status, 0) << list.err;
    // One line for each player with id and name split by tabs; a third column marks the one who
    // played last.
    EXPECT_EQ(list.out, "1\tАна\n" + zoe->id + "\tZoë & co\tlast\n");

    const Result ana = run("--player Ана summary");
    EXPECT_EQ(ana.status, 0) << ana.err;
    EXPECT_NE(ana.out.find("addition                4"), std::string::npos) << ana.out;
    // Without --player: the one who played last.
    const Result last = run("summary");
    EXPECT_EQ(last.status, 0) << last.err;
    // The fixture's four additions must not show up here: this player's history is empty.
    EXPECT_EQ(last.out.find("addition                4"), std::string::npos) << last.out;
    // An id is accepted in place of a name and leads to the same report.
    EXPECT_EQ(run("--player '" + zoe->id + "' summary").out, last.out);

    // An unknown name, a missing one, an empty one, and a player together with --db, which would
    // name two histories at once. None may fall back to the last player's history.
    for (const char* bad : {"--player Cleo summary", "--player", "--player '' summary",
                            "--db x --player Ана summary"}) {
        const Result r = run(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }
}

}  // namespace
}  // namespace numerate::testing
