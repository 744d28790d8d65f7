// Save files exchanged with a real implementation of the format: a small C# program (built
// here with Mono's compiler) writes files with BinaryFormatter that we read, and reads the
// files we write. The C# side prints every member; we print ours the same way and compare.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace numerate;
using namespace numerate::persist;
namespace fs = std::filesystem;

namespace {

// Bytes are taken as unsigned so that c >> 4 stays within 0 to 15. With a signed char, 0xC3 would
// be negative and index outside the digits; here it gives "c3".
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Prints the bit pattern, so both sides compare floats exactly, with no decimal rounding, and 0
// differs from -0. For example, 1.0f gives "3f800000".
std::string Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    // Eight hex digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", b);
    return text;
}

// The same lines the C# program prints for what it read.
std::string Lines(const DataFile& f) {
    std::ostringstream o;
    // The string is printed as hex inside quotes, so an empty string ("") and a missing one (null)
    // stay apart, and a newline in it cannot break the line format.
    o << "sound=" << (f.sound ? "true" : "false") << "\n"
      << "rated=" << (f.rated ? "true" : "false") << "\n"
      << "tester=" << (f.tester ? "true" : "false") << "\n"
      << "best_score=" << f.best_score << "\n"
      << "best_level=" << f.best_level << "\n"
      << "games_played=" << f.games_played << "\n"
      << "custom_language=" << (f.custom_language ? "\"" + Hex(*f.custom_language) + "\"" : "null")
      << "\n"
      << "language=" << static_cast<int32_t>(f.language) << "\n";
    // Prints a record by identity before value: a member that points to the same object as an
    // earlier member prints "=" and that member's name. Two records with equal numbers but
    // separate objects print their numbers, so lost or invented sharing shows up as a difference.
    auto unit = [&](const std::shared_ptr<core::StatisticUnit>& u,
                    const char* member) -> std::string {
        // Null is tested first; otherwise two null members would compare equal and print as
        // shared.
        if (!u) return "null";
        // If the three members share one record, CorrectSums prints "=TotalAnswerTime", because
        // this check comes before the one for TotalSums.
        if (std::strcmp(member, "TotalAnswerTime") != 0 && u == f.TotalAnswerTime)
            return "=TotalAnswerTime";
        if (std::strcmp(member, "CorrectSums") == 0 && u == f.TotalSums) return "=TotalSums";
        return Bits(u->add) + "," + Bits(u->sub) + "," + Bits(u->mult) + "," + Bits(u->div);
    };
    o << "TotalAnswerTime=" << unit(f.TotalAnswerTime, "TotalAnswerTime") << "\n"
      << "TotalSums=" << unit(f.TotalSums, "TotalSums") << "\n"
      << "CorrectSums=" << unit(f.CorrectSums, "CorrectSums") << "\n";
    return o.str();
}

struct ShellRun {
    // Stays -1 when popen fails; Shell also uses -1 for a command that did not exit normally.
    int status = -1;
    std::string out;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    // Error output is merged into the output, so a failed assertion can show what the command
    // complained about.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // The pipe has been read to its end by now, so the command cannot be stuck writing to a full
    // pipe while pclose waits for it.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string, which then shows up as a decoding error in
// the test.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gathers the store's members so that Lines can print them. The record pointers are copied, not
// the records, so sharing in the store remains visible. A member left out here would keep the
// DataFile default and be compared wrongly.
DataFile FromStore(const DataController& s) {
    DataFile f;
    f.sound = s.sound;
    f.rated = s.rated;
    f.tester = s.tester;
    f.best_score = s.best_score;
    f.best_level = s.best_level;
    f.games_played = s.games_played;
    f.custom_language = s.custom_language;
    f.language = s.language;
    f.TotalAnswerTime = s.TotalAnswerTime;
    f.TotalSums = s.TotalSums;
    f.CorrectSums = s.CorrectSums;
    return f;
}

// The reverse of FromStore. It also keeps the pointers, so two members that share a record in f
// share it in the store.
void ToStore(const DataFile& f, DataController& s) {
    s.sound = f.sound;
    s.rated = f.rated;
    s.tester = f.tester;
    s.best_score = f.best_score;
    s.best_level = f.best_level;
    s.games_played = f.games_played;
    s.custom_language = f.custom_language;
    s.language = f.language;
    s.TotalAnswerTime = f.TotalAnswerTime;
    s.TotalSums = f.TotalSums;
    s.CorrectSums = f.CorrectSums;
}

std::shared_ptr<core::StatisticUnit> Unit(float a, float s, float m, float d) {
    return std::make_shared<core::StatisticUnit>(core::StatisticUnit{a, s, m, d});
}

}  // namespace

// Runs the C# program and gives each test an empty store. The static members are shared with
// CSharpWrites, which derives from this class; googletest runs the suite set-up and tear-down for
// both suites, so the directory is removed after one and created again for the next.
class Interop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("numerate-interop-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        for (const char* tool : {"mcs", "mono"}) {
            if (Shell(std::string("command -v ") + tool).status != 0) {
                // The reason is only stored here; SetUp reports it, so every test of the suite
                // fails with the message instead of being left out.
                setupError_ = std::string(tool) +
                              " is not installed: the interop tests need Debian's mono-mcs and "
                              "mono-runtime (scripts/setup.sh installs them)";
                return;
            }
        }
        if (!fs::exists(kProgram)) {
            setupError_ = std::string(kProgram) +
                          " was not built: mcs was missing when the build was configured; "
                          "install mono-mcs and configure again";
        }
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        // FAIL returns from SetUp, and googletest then skips the test body, so no test goes on
        // without the tools.
        if (!setupError_.empty()) FAIL() << setupError_;
        // The counter gives a new path for each test, so a save written by one test is not loaded
        // by the next. Prefs are reloaded after the path is changed, not before.
        platform::SetPersistentDataPath((dir_ / ("store-" + std::to_string(++stores_))).string());
        platform::Prefs::Reload();
    }
    void TearDown() override {
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
    }

    static ShellRun Mono(const std::string& args) {
        // The shell splits args at spaces, so each word becomes one argument and an empty style at
        // the end disappears.
        return Shell(std::string("mono ") + kProgram + " " + args);
    }

    static constexpr const char* kProgram = NUMERATE_INTEROP_PROGRAM;

    static inline fs::path dir_;
    static inline std::string setupError_;
    static inline int stores_ = 0;
};

struct WrittenCase {
    const char* name;   // a case of the C# program
    const char* style;  // "" (BinaryFormatter's defaults), "typeless" or "simple"
};
void PrintTo(const WrittenCase& c, std::ostream* os) {
    *os << c.name << " " << c.style;
}

// Takes the parameter through WithParamInterface because Interop already derives from
// ::testing::Test.
class CSharpWrites : public Interop, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(CSharpWrites, WeReadEveryField) {
    fs::path file = dir_ / (std::string(GetParam().name) + "-" + GetParam().style + ".dat");
    ShellRun write = Mono(std::string("write ") + GetParam().name + " " + file.string() + " " +
                          GetParam().style);
    ASSERT_EQ(write.status, 0) << write.out;
    // The expected text comes from the C# program reading its own file back, so the test needs no
    // table of values.
    ShellRun read = Mono("read " + file.string());
    ASSERT_EQ(read.status, 0) << read.out;

    std::string error;
    auto ours = DecodeDataFile(ReadAll(file), &error);
    ASSERT_TRUE(ours) << error;
    EXPECT_EQ(Lines(*ours), read.out);

    // And through the store, as the game loads it: the language follows the device and a
    // null record becomes a record of zeros.
    fs::copy_file(file, DataController::FilePath());
    // Capturing starts before Load so that its message can be counted at the end.
    platform::LogCapture log;
    DataController store;
    store.Load();
    DataFile expected = *ours;
    expected.language = core::LanguageCode::Unknown;
    // The loop goes over pointers to the members so that the assignment changes expected itself.
    // Each null member gets its own record: a store that shared one zero record among them would
    // print "=TotalAnswerTime" and fail.
    for (auto* r : {&expected.TotalAnswerTime, &expected.TotalSums, &expected.CorrectSums}) {
        if (!*r) *r = std::make_shared<core::StatisticUnit>();
    }
    EXPECT_EQ(Lines(FromStore(store)), Lines(expected));
    EXPECT_EQ(log.Count("Load!"), 1u);
}

// "typeless" leaves out member types, so primitive members stand bare and the reader must
// know the save's classes; "simple" names the libraries without version.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSharpWrites,
    ::testing::Values(WrittenCase{"full", ""}, WrittenCase{"shared", ""}, WrittenCase{"nulls", ""},
                      WrittenCase{"mixed", ""}, WrittenCase{"full", "typeless"},
                      WrittenCase{"shared", "typeless"}, WrittenCase{"nulls", "typeless"},
                      WrittenCase{"mixed", "typeless"}, WrittenCase{"full", "simple"}),
    [](const auto& tp) {
        // Test names may hold only letters, digits and underscores, and must differ: "full" with
        // no style gives "full", with typeless "full_typeless".
        return std::string(tp.param.name) + (*tp.param.style ? "_" : "") + tp.param.style;
    });

TEST_F(Interop, CSharpFilesHoldWhatTheProgramSet) {
    // Guards the comparison above against both sides agreeing on a wrong reading.
    fs::path file = dir_ / "shared-check.dat";
    ASSERT_EQ(Mono("write shared " + file.string()).status, 0);
    std::string error;
    auto f = DecodeDataFile(ReadAll(file), &error);
    ASSERT_TRUE(f) << error;
    EXPECT_TRUE(f->sound);
    EXPECT_EQ(f->best_score, -5);
    EXPECT_EQ(f->best_level, 2147483647);
    EXPECT_EQ(static_cast<int32_t>(f->language), 22);
    ASSERT_TRUE(f->custom_language);
    // The 14-character unit is counted in UTF-8 bytes: two Cyrillic letters of 2, three Japanese
    // characters of 3 and one x make 4 + 9 + 1 = 14, repeated 3000 times.
    EXPECT_EQ(f->custom_language->size(), 3000u * 14u);
    EXPECT_EQ(f->custom_language->substr(0, 14), "Жд日本語x");
    EXPECT_EQ(*f->TotalSums, (core::StatisticUnit{5, 6, 7, 8}));
    // Compares addresses, because equal numbers alone would not show that the two members refer to
    // one object in the file.
    EXPECT_EQ(f->TotalSums.get(), f->CorrectSums.get());
}

TEST_F(Interop, CSharpReadsEveryFieldWeWrite) {
    std::vector<DataFile> files(5);
    files[0].sound = true;  // what Clear writes
    files[0].custom_language = "";
    files[0].TotalAnswerTime = Unit(0, 0, 0, 0);
    files[0].TotalSums = Unit(0, 0, 0, 0);
    files[0].CorrectSums = Unit(0, 0, 0, 0);

    files[1].rated = files[1].tester = true;
    files[1].best_score = 987654;
    files[1].best_level = 31;
    files[1].games_played = -1;
    files[1].custom_language = "français";
    files[1].language = core::LanguageCode::English;
    files[1].TotalAnswerTime = Unit(0.1f, 123.456f, 1e-7f, 3.75f);
    files[1].TotalSums = Unit(10, 20, 30, 40);
    files[1].CorrectSums = Unit(9, 19, 29, 39);

    files[2].language = core::LanguageCode::Russian;  // every nullable member null

    // 20002 bytes in UTF-8. The format stores a string's length in groups of 7 bits, and anything
    // above 16383 needs a third length byte.
    files[3].custom_language = std::string(20000, 'y') + "ü";
    files[3].TotalSums = Unit(1, 2, 3, 4);
    // One record for two members, with CorrectSums separate; the next file shares across a null
    // TotalSums instead.
    files[3].TotalAnswerTime = files[3].TotalSums;
    files[3].CorrectSums = Unit(4, 3, 2, 1);

    files[4].TotalAnswerTime = Unit(5, 5, 5, 5);
    files[4].CorrectSums = files[4].TotalAnswerTime;

    for (size_t i = 0; i < files.size(); ++i) {
        DataController store;
        ToStore(files[i], store);
        // Each round saves to the same path, so the file has to be read back before the next round
        // replaces it.
        store.Save();
        ShellRun read = Mono("read " + DataController::FilePath());
        ASSERT_EQ(read.status, 0) << i << ": " << read.out;
        // Compared with the original DataFile and not with the store, so a value lost on the way
        // into the store is noticed too.
        EXPECT_EQ(read.out, Lines(files[i])) << i;
    }
}

TEST_F(Interop, OurFileIsByteForByteWhatBinaryFormatterWrites) {
    fs::path file = dir_ / "full-bytes.dat";
    ASSERT_EQ(Mono("write full " + file.string()).status, 0);
    std::string theirs = ReadAll(file);
    std::string error;
    auto f = DecodeDataFile(theirs, &error);
    ASSERT_TRUE(f) << error;
    // Goes further than equal values: ids, record order, class and library names must match as
    // well. Hex makes a mismatch readable in the test output.
    EXPECT_EQ(Hex(EncodeDataFile(*f)), Hex(theirs));
}
