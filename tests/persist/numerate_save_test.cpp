// The maintainer's command, run as a program on files in a temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "persist/data_file_codec.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "tests/support/temp_dir.h"

using namespace numerate;

namespace {

// Each test runs the command as a separate process on files in a temporary directory and judges it
// by exit status and printed text. Command turns an argument string into a Result, which the tests
// compare with 0 for success, 1 for bad usage or a bad assignment and 2 for a file or folder the
// command refuses. Tests that need a valid save first make one with defaults, then change or read
// it.
struct Result {
    int status = -1;
    std::string out;
};

// The arguments go into a shell line as they are, so callers quote what the shell would split.
// Since 2>&1 joins the error stream to the output, messages end up in out as well.
Result Command(const std::string& args) {
    Result r;
    FILE* pipe = popen((std::string(NUMERATE_SAVE_TOOL) + " " + args + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    // Reading to end of file comes first, then pclose waits for the process and yields its wait
    // status. Anything but a normal exit becomes -1, which no test expects.
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

class NumerateSave : public ::testing::Test {
protected:
    // The data path and the preferences belong to the whole test process, not to the fixture, so a
    // value set by one test would otherwise reach the next.
    void TearDown() override {
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
    }
    numerate::testing::TempDir dir_;
};

TEST_F(NumerateSave, DefaultsTakeTheBestScorePreferenceKeptBesideTheFile) {
    // The path has to be set before SetInt, so that the preference is stored in the folder where
    // the separate process will look, next to gameData.dat.
    platform::SetPersistentDataPath(dir_.path());
    platform::Prefs::SetInt("bestScore", 321);
    std::string file = dir_.File("gameData.dat");
    ASSERT_EQ(Command("defaults " + file).status, 0);
    Result dump = Command("dump " + file);
    EXPECT_EQ(dump.status, 0);
    // Only the text before best_level is compared. Were that name absent, find would give npos and
    // substr the whole dump, which fails the comparison.
    EXPECT_EQ(dump.out.substr(0, dump.out.find("best_level")),
              "sound=true\nrated=false\ntester=false\nbest_score=321\n");
    EXPECT_NE(dump.out.find("custom_language=\"\"\nlanguage=43\nTotalAnswerTime.add=0\n"),
              std::string::npos);
}

TEST_F(NumerateSave, SetChangesMembersAndKeepsTheRest) {
    std::string file = dir_.File("gameData.dat");
    ASSERT_EQ(Command("defaults " + file).status, 0);
    // The single quotes are for the shell; the Greek value checks that text outside ASCII survives
    // the command line and the file.
    Result set =
        Command("set " + file + " games_played=12 'custom_language=ελληνικά' TotalSums.mult=2.5");
    ASSERT_EQ(set.status, 0) << set.out;
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    // The file is decoded here by the codec itself, so the check does not depend on how dump
    // prints values. 2.5 is exact in binary, which allows a plain equality on the float.
    auto f = persist::DecodeDataFile(bytes, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->games_played, 12);
    EXPECT_EQ(f->custom_language, "ελληνικά");
    EXPECT_EQ(f->TotalSums->mult, 2.5f);
    EXPECT_TRUE(f->sound);
}

TEST_F(NumerateSave, UnreadableFilesExitTwoWithTheReadersMessage) {
    std::string file = dir_.File("gameData.dat");
    std::ofstream(file) << "not a save";
    Result dump = Command("dump " + file);
    EXPECT_EQ(dump.status, 2);
    // The type in the message is the file's first byte: the letter n of "not a save" is 110 in
    // ASCII.
    EXPECT_EQ(dump.out,
              "Not a binary object-graph stream: it begins with record type 110, not a header "
              "(byte 0)\n");
    EXPECT_EQ(Command("set " + file + " sound=false").status, 2);
    EXPECT_EQ(Command("dump " + dir_.File("missing.dat")).status, 2);
}

TEST_F(NumerateSave, BadUsageAndBadAssignmentsExitOne) {
    std::string file = dir_.File("gameData.dat");
    ASSERT_EQ(Command("defaults " + file).status, 0);
    EXPECT_EQ(Command("").status, 1);
    EXPECT_EQ(Command("frobnicate " + file).status, 1);
    // The file is valid, so only the value can be at fault, and the status is 1 rather than 2.
    Result bad = Command("set " + file + " sound=maybe");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "Bad value for sound (true or false): maybe\n");
}

// What cannot be a save is refused before it is read: a named pipe would block the command
// for ever, a link to /dev/zero would read without end, a huge file would fill the memory.
TEST_F(NumerateSave, RefusesUnreadAnythingButASmallRegularFile) {
    const std::string fifo = dir_.File("fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir_.File("zero.dat");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string huge = dir_.File("huge.dat");
    { std::ofstream(huge) << ""; }
    ASSERT_EQ(truncate(huge.c_str(), 100 << 20), 0);  // sparse: 100 MB without the disk space
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + " is a named pipe, not a regular file\n"},
        {zero, zero + " is a character device, not a regular file\n"},
        {huge, huge + " is larger than 1 MiB\n"},
        {dir_.path(), dir_.path() + " is a directory, not a regular file\n"},
    };
    for (const auto& [file, message] : cases) {
        for (const std::string command : {"dump ", "set "}) {
            // set gets a valid assignment, so a usage error with status 1 cannot hide the refusal
            // of the file.
            Result r = Command(command + file + (command == "set " ? " sound=false" : ""));
            EXPECT_EQ(r.status, 2) << command << file;
            EXPECT_EQ(r.out, message) << command << file;
        }
    }
}

TEST_F(NumerateSave, DefaultsIntoAMissingFolderAreRefused) {
    const std::string file = dir_.File("no/such/folder/gameData.dat");
    Result r = Command("defaults " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "numerate-save: the folder " + dir_.File("no/such/folder") + " does not exist\n");
    // Looking at the topmost missing folder shows that not even a part of the path was made.
    EXPECT_FALSE(platform::DirectoryExists(dir_.File("no")));
}
