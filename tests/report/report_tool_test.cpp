// numerate-history report and class, run as a program: the PDF in every language (read back
// by poppler's pdfinfo and pdftotext), the errors of bad usage and of an output that cannot
// be written (a folder, a FIFO, a missing folder, a full disk), and the class sheet from the
// JSON exports, which name their player and version (a newer version's file is refused).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "history/history_store.h"
#include "history/reports.h"
#include "platform/players.h"
#include "platform/version.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::Millis;

// The tool is run with this instant as NUMERATE_HISTORY_NOW and Fill dates its sessions back from
// it, so the dates expected in the PDFs do not depend on the day the tests run.
constexpr Millis kNow = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kDay = history::kDayMillis;

// What one shell command left behind. The status stays -1 unless the shell exits normally, so it
// cannot be mistaken for the 0, 1 or 2 the tests expect.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Standard output comes back through the pipe and standard error through errFile, so the two can
// be checked apart. The command goes to the shell as it is, so callers must quote names with
// spaces or quotes in them.
Result Shell(const std::string& command, const std::string& errFile) {
    Result r;
    // The redirection is added at the end and so binds to the last command of the string: after a
    // prefix such as "ulimit -f 4; " it still catches the tool's messages. It also empties the
    // file first, so no text of an earlier run is left in it.
    FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    // pclose waits for the command to end, so errFile must be read after it. The pipe is drained
    // before that, or a command with much output would block on a full pipe and never end.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Slurp(errFile);
    return r;
}

class ReportTool : public ::testing::Test {
protected:
    // Seed 0 puts the 2s and the 7s into the history that Run reads.
    void SetUp() override { Fill(db, 0); }

    // A history: multiplication's 2s fluent, some misses, over the last days; `seed` varies
    // which facts are missed.
    void Fill(const std::string& path, int seed) {
        // The store is closed when Fill returns, before the tool opens the same file. A failed
        // ASSERT in here leaves only Fill, so a test that calls it directly goes on, whereas in
        // SetUp it keeps the test body from running.
        auto store = history::HistoryStore::Open(path, history::OpenMode::Game).store;
        ASSERT_TRUE(store);
        std::string e;
        // Counts down so that the oldest session is added first: the sessions start at 12:00 UTC
        // on 21, 22 and 23 December. A fact answered right in all three counts as fluent.
        for (int day = 3; day >= 1; --day) {
            const Millis start = kNow - day * kDay;
            const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 15, 4}, start, &e);
            for (int y = 1; y <= 10; ++y) {
                // The second table is the 7s for seed 0 and the 8s for seed 1, so two histories
                // share the 2s and differ in the rest.
                for (int x : {2, 7 + seed % 2}) {
                    core::AnswerChecked a;
                    a.operationId = 3;
                    a.left = x;
                    a.right = y;
                    a.result = x * y;
                    // The 2s are always right; in the other table the facts with y = 3, 6 and 9
                    // are missed every day. That leaves 10 + 7 = 17 fluent facts, the number the
                    // summary lines expect, so a change here changes those texts too.
                    a.correct = x == 2 || y % 3 != 0;
                    a.given = a.correct ? a.result : a.result + 1;
                    a.seconds = 1.2f;
                    a.typed = true;
                    // The offset gives each answer of a session its own time: 2 × 1 comes 21 × 5 =
                    // 105 s after the start and 7 × 1 comes 71 × 5 = 355 s after it. The times
                    // therefore do not rise in the order the answers are added.
                    ASSERT_TRUE(store->AddAnswer(id, a, start + (x * 10 + y) * 5000, &e)) << e;
                }
            }
        }
    }
    // The prefix stands before the variable assignments, so it can hold whole shell commands ended
    // by a semicolon. TZ=UTC0 keeps the machine's time zone from moving answers to another day.
    // The database is always the fixture's own; tests that need another one call Shell themselves.
    Result Run(const std::string& args, const std::string& prefix = "") {
        return Shell(prefix + "TZ=UTC0 NUMERATE_HISTORY_NOW=" + std::to_string(kNow) + " " +
                         NUMERATE_HISTORY_TOOL + " --db " + db + " " + args,
                     dir.File("stderr"));
    }
    // Returns the text only and drops the exit status, so a command that fails shows up as text
    // that lacks what was looked for.
    std::string Poppler(const std::string& command) {
        return Shell(command, dir.File("poppler-stderr")).out;
    }

    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string db = dir.File("history.sqlite3");
};

TEST_F(ReportTool, WritesTheReportInEveryLanguageWithItsDatesAndNumbers) {
    struct Case {
        const char* tag;
        const char* date;
        const char* summary;  // a piece of the summary line
    } const cases[] = {
        {"en", "24 December 2026", "Knows 17 of 100 multiplication facts; working on the 7s"},
        {"de", "24. Dezember 2026", "Beherrscht 17 von 100"},
        {"ru", "24 декабря 2026 г.", "Знает 17 из 100"},
        {"fr", "le 24 décembre 2026", "Connaît 17 des 100"},
        {"es", "24 de diciembre de 2026", "Sabe 17 de 100"},
        {"pt", "24 de dezembro de 2026", "Sabe 17 de 100"},
        {"jp", "2026年12月24日", "かけ算"},
        {"cn", "2026年12月24日", "乘法"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string out = dir.File(std::string("report-") + c.tag + ".pdf");
        const Result r = Run("report --out " + out + " --player Ada --lang " + c.tag);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Wrote " + out + " (2 pages).\n");
        const std::string info = Poppler("pdfinfo " + out);
        // The run of spaces is pdfinfo's own column padding and has to match exactly.
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
        EXPECT_NE(info.find(": Ada"), std::string::npos) << info;  // the title names the player
        // The last "-" sends the text to standard output, where Shell collects it; -layout keeps
        // the words of a printed line together, so a whole sentence can be searched for.
        const std::string text = Poppler("pdftotext -layout " + out + " -");
        EXPECT_NE(text.find(c.date), std::string::npos) << text;
        EXPECT_NE(text.find(c.summary), std::string::npos) << text;
        EXPECT_NE(text.find("Ada"), std::string::npos);
    }
    // Without a name there is no name line, and an old file of the name is replaced.
    const std::string out = dir.File("report-en.pdf");
    // Writes over the English file of the loop, which held "Ada", so a file left unreplaced would
    // fail the next check. This run also covers the --out=FILE form of the options; the loop uses
    // the form with a space.
    ASSERT_EQ(Run("report --out=" + out + " --lang=en --days 7").status, 0);
    EXPECT_EQ(Poppler("pdftotext " + out + " -").find("Ada"), std::string::npos);
}

TEST_F(ReportTool, BadUsageExitsTwoAndAnOutputThatCannotBeWrittenExitsOne) {
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    const std::string fifo = dir.File("fifo");
    // Nothing reads from this FIFO, so a plain open for writing would wait for ever. The tool has
    // to see that it is no regular file before it opens it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string old = dir.File("old.pdf");
    { std::ofstream(old) << "the old report"; }
    struct Case {
        std::string args;
        // Shell commands run before the tool. In the full-disk case ulimit caps the size of
        // written files at four blocks, and the ignored XFSZ signal is inherited by the tool, so
        // the write returns "File too large" instead of killing the process.
        std::string prefix;
        int status;
        // Looked for as a piece of standard error, so "( en" pins only the start of the list of
        // languages.
        std::string message;
    } const cases[] = {
        {"report", "", 2, "report needs --out FILE.pdf"},
        {"report --out", "", 2, "--out needs a file"},
        {"report --out x.pdf --days 0", "", 2, "--days takes 1 to 365, not 0"},
        {"report --out x.pdf --days 12x", "", 2, "--days takes 1 to 365, not 12x"},
        {"report --out x.pdf --lang xx", "", 2, "unknown language: xx ( en"},
        {"report --out x.pdf --colour", "", 2, "unknown option: --colour"},
        {"report --out x.pdf extra", "", 2, "report takes no argument: extra"},
        {"report --out " + folder, "", 1, "cannot write " + folder + ": it is not a regular file"},
        {"report --out " + fifo, "", 1, "cannot write " + fifo + ": it is not a regular file"},
        {"report --out " + dir.File("no/such/r.pdf"), "", 1,
         "cannot write " + dir.File("no/such/r.pdf") + ": No such file or directory"},
        // A disk that fills up: the write fails, the old file stays as it was.
        {"report --out " + old, "trap '' XFSZ; ulimit -f 4; ", 1,
         "cannot write " + old + ": File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Run(c.args, c.prefix);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Slurp(old), "the old report");
    // Nothing but the old file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    // A history that cannot be read is named (exit 2), and nothing is written.
    const Result r = Shell(std::string(NUMERATE_HISTORY_TOOL) + " --db " + dir.File("none.db") +
                               " report --out " + dir.File("n.pdf"),
                           dir.File("stderr"));
    // Run would have passed the fixture's database as well, so this command is put together by
    // hand with a path where no file exists.
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.File("n.pdf")));
}

TEST_F(ReportTool, TheClassSheetReadsTheChildrensExportsAndRefusesANewerVersion) {
    const std::string version(platform::ProjectVersion());
    // Two children on two devices: each device's history exported with the child's name.
    const std::string second = dir.File("second.sqlite3");
    // Seed 1 gives the second child the 8s in place of the 7s, with 8 × 3, 8 × 6 and 8 × 9 missed.
    Fill(second, 1);
    const std::string ada = dir.File("ada.json"), ben = dir.File("ben.json");
    ASSERT_EQ(Run("export --format json --player Ada " + ada).status, 0);
    const Result exported =
        Shell("TZ=UTC0 " + std::string(NUMERATE_HISTORY_TOOL) + " --db " + second +
                  " export --format json --player 'Ben \"B\" Ørsted' " + ben,
              dir.File("stderr"));
    // The name carries double quotes and a letter outside ASCII. It must survive the shell, the
    // escaping in the JSON and the reading back, since the sheet is searched for it in its plain
    // form.
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string json = Slurp(ada);
    // The closing brace in the pattern pins the player and the version as the last fields of a
    // record.
    EXPECT_NE(json.find(",\"player\":\"Ada\",\"version\":\"" + version + "\"}"), std::string::npos)
        << json.substr(0, 400);
    // Without --player the name is null.
    EXPECT_NE(Run("export --format json").out.find("\"player\":null,\"version\":"),
              std::string::npos);

    const std::string sheet = dir.File("class.pdf");
    Result r = Run("class --out " + sheet + " --lang en " + ada + " " + ben);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Wrote " + sheet + " (1 page).\n");
    const std::string text = Poppler("pdftotext -layout " + sheet + " -");
    // No --operation was given, so the heading shows that multiplication is the default. 7 × 3 is
    // missed by Ada alone, as Ben's history has no 7s, yet it is listed among the class's misses.
    for (const char* piece :
         {"Class report: Multiplication", "2 children", "Ada", "Ben \"B\" Ørsted",
          "Facts the class misses most", "7 × 3 = 21", "10/10"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

    // Files that are no export, or of a newer version, are refused by name (exit 2).
    const std::string newer = dir.File("newer.json");
    {
        std::string later = json;
        const std::string from = "\"version\":\"" + version + "\"";
        // Rewrites each occurrence of the version, not just the first. Adding 10 steps over the
        // key and its colon in the text just written, so the search goes on from the new value.
        for (size_t at = later.find(from); at != std::string::npos; at = later.find(from, at))
            later.replace(at, from.size(), "\"version\":\"99.0.0\""), at += 10;
        std::ofstream(newer) << later;
    }
    // Each file fails in its own way. In the broken one the value after "operation": is absent;
    // counted from 0, that colon is byte 48 and the brace found in place of a quote is byte 49, so
    // the message depends on the exact text. The cut one is the first half of a good export.
    const std::string broken = dir.File("broken.json"), cut = dir.File("cut.json"),
                      notJson = dir.File("list.csv"), huge = dir.File("huge.json"),
                      fifo = dir.File("export.fifo");
    { std::ofstream(broken) << "[{\"asked\":\"2026-12-24T08:00:00.000Z\",\"operation\":}]"; }
    { std::ofstream(cut) << json.substr(0, json.size() / 2); }
    { std::ofstream(notJson) << "session,session_kind\r\n1,game\r\n"; }
    { std::ofstream(huge) << "["; }
    // The size is one byte over 1 GiB. The table expects "cannot read" for it, not the complaint
    // about a bad export that its lone bracket would otherwise earn.
    std::filesystem::resize_file(huge, (size_t{1} << 30) + 1);  // sparse: no disk used
    // No process writes to this FIFO, so a tool that simply opened it for reading would hang here;
    // it must be turned down without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string message;
    } const cases[] = {
        {newer, newer + " was written by Numerate 99.0.0, a newer version than this one"},
        {broken,
         broken + " is not a history export of numerate-history (expected '\"' at byte 49)"},
        {cut, cut + " is not a history export"},
        {notJson, notJson + " is not a history export"},
        {huge, "cannot read " + huge},
        {fifo, "cannot read " + fifo},
        {dir.File("missing.json"), "cannot read " + dir.File("missing.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = dir.File("refused.pdf");
        // Ada's good export goes first, so one bad file among good ones is enough to stop the
        // whole sheet. No run that succeeds uses this output name, so if the file exists, a
        // refused run wrote it.
        r = Run("class --out " + out + " " + ada + " " + c.file);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // An empty export is a child without answers, named by its file.
    const std::string empty = dir.File("cleo.json");
    { std::ofstream(empty) << "[]\n"; }
    // The empty array has no record to take a player's name from, so the sheet shows "cleo", the
    // file name without its extension.
    r = Run("class --out " + sheet + " --operation addition " + empty);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Poppler("pdftotext " + sheet + " -").find("cleo"), std::string::npos);
    // Both are errors of usage: a class sheet without any export, and an operation the tool does
    // not know.
    EXPECT_EQ(Run("class --out " + sheet).status, 2);
    EXPECT_EQ(Run("class --out " + sheet + " --operation roots " + ada).status, 2);
}

// Two players in one data directory: the report and the export read the player named (after
// the command or before it) or else the one who played last, and carry that player's name.
TEST_F(ReportTool, ThePlayersReportAndExportNameThePlayerWhoseHistoryTheyRead) {
    // The tool is given the "home" folder as XDG_DATA_HOME and looks for its data in "numerate"
    // below it, so the players must be set up at exactly this path.
    const std::string data = dir.File("home") + "/numerate";
    ASSERT_TRUE(platform::Players::EnsureLayout(data));
    ASSERT_TRUE(platform::Players::Update(data, "1", "Ана", 1));
    const auto zoe = platform::Players::Add(data, "Zoë", 2);
    ASSERT_TRUE(zoe);
    // Makes Zoë the player used when a command names none.
    platform::Players::SetLast(data, zoe->id);
    // Player 1 gets the history from SetUp, so the 17 known facts in a report show that this
    // player's file was read. The player's folder must exist by now, as copy_file does not create
    // it.
    std::filesystem::copy_file(db, platform::Players::Folder(data, "1") + "/history.sqlite3");
    // Opening in Game mode creates Zoë's history without any answers, and the store is closed
    // again at once. A report on her then reads a real but empty history.
    ASSERT_TRUE(
        history::HistoryStore::Open(platform::Players::Folder(data, zoe->id) + "/history.sqlite3",
                                    history::OpenMode::Game)
            .store);
    // Leaves out --db, unlike Run, so that the tool has to find the history through the player.
    const std::string tool = "XDG_DATA_HOME='" + dir.File("home") +
                             "' TZ=UTC0 NUMERATE_HISTORY_NOW=" + std::to_string(kNow) + " " +
                             NUMERATE_HISTORY_TOOL + " ";
    const std::string out = dir.File("r.pdf");
    // The player is named after the command, before it, and by id; the report must show the name
    // even when only the id was given. The last two runs pass no --lang and still expect the
    // English sentence.
    for (const std::string& args :
         {"report --out " + out + " --player Ана --lang en", "--player Ана report --out " + out,
          "--player 1 report --out " + out}) {
        SCOPED_TRACE(args);
        const Result r = Shell(tool + args, dir.File("stderr"));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = Poppler("pdftotext " + out + " -");
        EXPECT_NE(text.find("Ана"), std::string::npos) << text;
        EXPECT_NE(text.find("Knows 17 of 100 multiplication facts"), std::string::npos) << text;
    }
    // The one who played last: Zoë, with nothing practised yet.
    Result r = Shell(tool + "report --out " + out + " --lang en", dir.File("stderr"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = Poppler("pdftotext " + out + " -");
    EXPECT_NE(text.find("Zoë"), std::string::npos) << text;
    EXPECT_NE(text.find("No practice yet"), std::string::npos) << text;
    // Without a file argument the export goes to standard output. Zoë played last, so finding the
    // other name shows that --player overrides that choice.
    r = Shell(tool + "export --format json --player Ана", dir.File("stderr"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"player\":\"Ана\""), std::string::npos) << r.out.substr(0, 300);
    // Two different players named before and after the command are a conflict, and Cleo is no
    // player here. Only the status and some message are asked for, so the wording may change.
    for (const char* bad :
         {"--player Ана report --out x.pdf --player Zoë", "report --out x.pdf --player Cleo"}) {
        r = Shell(tool + bad, dir.File("stderr"));
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }
}

}  // namespace
}  // namespace numerate::testing
