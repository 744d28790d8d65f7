// The save store on disk: first runs, loads and saves of every field, shared and null
// records, unreadable files kept aside, and the faults of a real machine.
#include "persist/data_controller.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/engine.h"
#include "persist/data_file_codec.h"
#include "persist/nrbf_writer.h"
#include "platform/app_paths.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/files.h"
#include "platform/forwarding_file_system.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temp_dir.h"

using namespace numerate;
using namespace numerate::persist;
using platform::LogLevel;
using platform::LogLine;

namespace {

// The real file system, except that nothing can be created or renamed, as in a read-only
// directory.
class ReadOnlyFileSystem final : public platform::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // Nothing reaches the disk: the call fails before a temporary file exists. The error text is
    // the part of the log line that the tests below compare word for word after "The save file
    // could not be written: ".
    bool CreateTemporary(const std::string& target, std::optional<unsigned>, Handle&, std::string&,
                         std::string* error) override {
        if (error) *error = "create a temporary file beside " + target + ": Read-only file system";
        return false;
    }
    // The same text stands in parentheses in the "could not be read nor moved aside" line. Other
    // operations, reading among them, pass through to the wrapped file system, so a test can still
    // look at the file while this one is installed.
    bool Rename(const std::string& from, const std::string& to, std::string* error) override {
        if (error) *error = "rename " + from + " -> " + to + ": Read-only file system";
        return false;
    }
};

// Each call makes a new record, so two calls never give a shared one; the tests compare pointers
// to tell shared records from equal ones. The values fill the fields in their declared order, and
// the first is `add`.
std::shared_ptr<core::StatisticUnit> Unit(float a, float s, float m, float d) {
    return std::make_shared<core::StatisticUnit>(core::StatisticUnit{a, s, m, d});
}

}  // namespace

// Gives each test a folder of its own, a log capture and one store. The members are built before
// the constructor's body points the data path at `dir`, so a test touches the save file only once
// it calls Load, Save or Clear itself.
class DataControllerTest : public ::testing::Test {
protected:
    DataControllerTest() {
        platform::SetPersistentDataPath(dir.path());
        // Reloading after the path has changed drops preferences held from an earlier test. A
        // bestScore left over would break each test that expects defaults with a score of 0.
        platform::Prefs::Reload();
    }
    ~DataControllerTest() override {
        // The destructor's body runs before the members are destroyed, so the path stops pointing
        // at the folder while `dir` still exists.
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
    }

    std::string path() const { return dir.File("gameData.dat"); }
    // A missing or unreadable file gives the empty string, the same as an empty file; tests that
    // must tell these apart ask FileExists or compare with known bytes.
    std::string FileBytes() const { return platform::ReadFile(path()).value_or(""); }
    // Decodes the file without going through a DataController, so it shows what was really
    // written, such as the language that Load does not give back. A decoding failure is recorded
    // and a default DataFile returned, so the calling test runs on to its other checks.
    DataFile OnDisk() const {
        std::string error;
        auto file = DecodeDataFile(FileBytes(), &error);
        EXPECT_TRUE(file) << error;
        return file.value_or(DataFile{});
    }
    // The assertion ends only this helper when the write fails, not the test that called it. Files
    // made here are well-formed; tests that need damaged bytes write them directly.
    void Put(const DataFile& file) {
        ASSERT_TRUE(platform::WriteFileAtomic(path(), EncodeDataFile(file)));
    }
    // The best score is a parameter because the defaults take it from the bestScore preference;
    // the other fields have one fixed default each.
    static void ExpectDefaults(const DataController& s, int32_t bestScore) {
        EXPECT_TRUE(s.sound);
        EXPECT_FALSE(s.rated);
        EXPECT_FALSE(s.tester);
        EXPECT_EQ(s.best_score, bestScore);
        EXPECT_EQ(s.best_level, 0);
        EXPECT_EQ(s.games_played, 0);
        // The field can also be null, as a test below shows, and a null one would fail here: the
        // default is an empty string that is present.
        EXPECT_EQ(s.custom_language, "");
        EXPECT_EQ(s.language, core::LanguageCode::Unknown);
        for (const auto* r : {&s.TotalAnswerTime, &s.TotalSums, &s.CorrectSums}) {
            // Stops before the next line dereferences a null record. `r` points at the shared
            // pointer, so `*r` is the pointer and `**r` the record.
            ASSERT_TRUE(*r);
            EXPECT_EQ(**r, core::StatisticUnit{});
        }
    }

    numerate::testing::TempDir dir;
    platform::LogCapture log;
    DataController store;
};

TEST_F(DataControllerTest, FirstRunWritesAndLoadsDefaults) {
    store.Load();
    ExpectDefaults(store, 0);
    // Two loads for one call: the first finds no file, so defaults are written and then loaded
    // from the disk like any other save.
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::Info, "Load!"}, {LogLevel::Info, "Load!"}}));
    DataFile disk = OnDisk();
    EXPECT_TRUE(disk.sound);
    EXPECT_EQ(disk.custom_language, "");
    // Comparing the encoded bytes covers the whole file at once, including fields that the lines
    // above do not name.
    EXPECT_EQ(EncodeDataFile(disk), EncodeDataFile(DefaultDataFile(0)));
    EXPECT_NE(store.TotalSums, store.CorrectSums);  // three distinct records
}

TEST_F(DataControllerTest, FirstRunTakesTheBestScorePreference) {
    // Must come before Load, since the preference is read when the default file is made.
    platform::Prefs::SetInt("bestScore", 4711);
    store.Load();
    ExpectDefaults(store, 4711);
    EXPECT_EQ(OnDisk().best_score, 4711);
}

TEST_F(DataControllerTest, LanguageComesBackUnknownWhateverTheFileHolds) {
    DataFile file = DefaultDataFile(0);
    file.language = core::LanguageCode::English;
    Put(file);
    store.Load();
    EXPECT_EQ(store.language, core::LanguageCode::Unknown);
    // A single "Load!" shows that the file was accepted at once and no reset took place.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Load!"});
    EXPECT_EQ(OnDisk().language, core::LanguageCode::English);  // not rewritten by loading
}

TEST_F(DataControllerTest, SaveThenLoadKeepsEveryFieldButLanguage) {
    store.Load();
    store.sound = false;
    store.rated = true;
    store.tester = true;
    store.best_score = 812;
    store.best_level = 14;
    store.games_played = 33;
    store.custom_language = "";
    store.language = core::LanguageCode::Russian;
    // Values such as 0.1f and 1e-3f have no exact binary form, so the equality checks below would
    // catch any rounding on the way to the disk and back.
    store.TotalAnswerTime = Unit(12.345f, 0.1f, 7.75f, 1e-3f);
    store.TotalSums = Unit(10, 20, 30, 40);
    store.CorrectSums = Unit(9, 18, 27, 36);
    store.Save();
    EXPECT_EQ(OnDisk().language, core::LanguageCode::Russian);  // written as held

    // A second controller starts without the values set above, so what it holds after Load can
    // only come from the file.
    DataController other;
    other.Load();
    EXPECT_FALSE(other.sound);
    EXPECT_TRUE(other.rated);
    EXPECT_TRUE(other.tester);
    EXPECT_EQ(other.best_score, 812);
    EXPECT_EQ(other.best_level, 14);
    EXPECT_EQ(other.games_played, 33);
    EXPECT_EQ(other.custom_language, "");
    EXPECT_EQ(other.language, core::LanguageCode::Unknown);
    EXPECT_EQ(*other.TotalAnswerTime, *store.TotalAnswerTime);
    EXPECT_EQ(*other.TotalSums, *store.TotalSums);
    EXPECT_EQ(*other.CorrectSums, *store.CorrectSums);
}

TEST_F(DataControllerTest, RecordsSharedInTheFileStayShared) {
    DataFile file = DefaultDataFile(0);
    // Both fields now point at one record, and the file must keep that identity, not just equal
    // values.
    file.CorrectSums = file.TotalSums;
    Put(file);
    store.Load();
    EXPECT_EQ(store.TotalSums, store.CorrectSums);
    // Changed through one field only; the 3 is expected in CorrectSums on disk because both fields
    // are still the same object.
    store.TotalSums->add = 3;
    store.Save();
    DataFile disk = OnDisk();
    EXPECT_EQ(disk.TotalSums, disk.CorrectSums);
    EXPECT_EQ(disk.CorrectSums->add, 3);
}

TEST_F(DataControllerTest, NullRecordsBecomeNewRecordsOfZerosAndAreLogged) {
    DataFile file = DefaultDataFile(0);
    file.best_score = 5;
    file.custom_language.reset();
    file.TotalSums.reset();
    file.CorrectSums.reset();
    Put(file);
    store.Load();
    EXPECT_EQ(store.best_score, 5);
    EXPECT_FALSE(store.custom_language);  // kept as read, and written back as null
    ASSERT_TRUE(store.TotalSums && store.CorrectSums);
    EXPECT_EQ(*store.TotalSums, core::StatisticUnit{});
    // Two nulls in the file do not count as a shared record: each field gets its own, so a later
    // change to one leaves the other alone.
    EXPECT_NE(store.TotalSums, store.CorrectSums);
    EXPECT_EQ(
        log.lines(),
        (std::vector<LogLine>{
            {LogLevel::Info, "Load!"},
            {LogLevel::Warning, "The save file holds no TotalSums record; starting a new one"},
            {LogLevel::Warning, "The save file holds no CorrectSums record; starting a new one"}}));
}

TEST_F(DataControllerTest, UnreadableFilesAreLoggedAndReplacedByDefaults) {
    // The offsets in the messages follow from this file's length of 637 bytes: half of it is 318,
    // and all but the last byte is 636. A change to the encoding or to the default fields moves
    // these numbers.
    std::string good = EncodeDataFile(DefaultDataFile(3));
    // A complete, well-formed stream whose root is another class, so it is the check of the root's
    // name that must refuse it, not the parsing.
    NrbfWriter other;
    other.Header(1);
    other.Library(2, "Numerate, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    other.ClassWithMembersAndTypes(
        1, "Highscores", {{"best", NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)}}, 2);
    other.Int32(50);
    other.MessageEnd();
    // A record type in a message is simply the first byte of the file: "garbage" begins with 'g',
    // which is 103.
    const std::pair<std::string, std::string> cases[] = {
        {"garbage",
         "Not a binary object-graph stream: it begins with record type 103, not a header (byte 0)"},
        {good.substr(0, good.size() / 2), "The stream ends inside the member types (byte 318)"},
        {good.substr(0, good.size() - 1),
         "The stream ends before its MessageEnd record (byte 636)"},
        {std::string("\0\1\0\0\0\xff\xff\xff\xff\1\0\0\0\0\0\0\0\x06\1\0\0\0\2hi\x0b", 27),
         "The root object is a string, not a DataController+DataFile"},
        {"", "The stream is empty (byte 0)"},
        {other.bytes(), "The root object is a Highscores, not a DataController+DataFile"},
    };
    // Differs from the 3 stored in `good`, so a value leaking out of a cut-off file would show up
    // as a 3 where the defaults must have 9.
    platform::Prefs::SetInt("bestScore", 9);
    const std::string kept =
        "The save file could not be read; it is kept as " + path() + ".unreadable";
    for (const auto& [bytes, message] : cases) {
        ASSERT_TRUE(platform::WriteFileAtomic(path(), bytes));
        log.Clear();
        // The same store is used for each case, so a Load must also leave nothing behind that
        // would spoil the next one.
        store.Load();
        EXPECT_EQ(log.texts(), (std::vector<std::string>{"Load!", message, kept, "Load!"}));
        ExpectDefaults(store, 9);
        EXPECT_EQ(FileBytes(), EncodeDataFile(DefaultDataFile(9)));
        // The unreadable file is kept whole beside, replacing the one kept before it.
        EXPECT_EQ(platform::ReadFile(DataController::UnreadablePath()), bytes);
    }
}

// A good file that could not be read this once (a permission error, a failing disk) is the
// player's whole history: it is moved aside whole, never written over.
TEST_F(DataControllerTest, AFileThatCouldNotBeReadIsKeptAside) {
    DataFile file = DefaultDataFile(0);
    // A value the defaults do not have, so the kept file can be told from a fresh one.
    file.games_played = 42;
    Put(file);
    const std::string before = FileBytes();
    {
        platform::FaultInjectingFileSystem faults;
        // Declared after `faults`, so it is destroyed first and the real file system is back
        // before the faulty one goes. The checks after the block therefore read the disk
        // undisturbed.
        platform::ScopedFileSystem scoped(faults);
        // Only one read fails: the log below shows the injected failure once, and the second
        // "Load!" reads the new file of defaults without trouble.
        faults.FailOp(platform::FileOp::ReadAll);
        log.Clear();
        store.Load();
    }
    EXPECT_EQ(
        log.texts(),
        (std::vector<std::string>{
            "Load!", "injected failure of ReadAll",
            "The save file could not be read; it is kept as " + path() + ".unreadable", "Load!"}));
    ExpectDefaults(store, 0);
    EXPECT_EQ(platform::ReadFile(DataController::UnreadablePath()), before);
    std::string error;
    auto kept =
        DecodeDataFile(platform::ReadFile(DataController::UnreadablePath()).value_or(""), &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->games_played, 42);
}

// When the file can neither be read nor moved, the game runs on defaults and never saves over it.
TEST_F(DataControllerTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    DataFile file = DefaultDataFile(0);
    file.games_played = 42;
    Put(file);
    const std::string before = FileBytes();
    {
        platform::FaultInjectingFileSystem faults;
        faults.FailOp(platform::FileOp::ReadAll);
        // Wrapped around `faults`, so a read is passed on and fails there, while a rename is
        // already refused here. Load thus loses both ways of dealing with the file.
        ReadOnlyFileSystem readOnly(faults);  // and no rename
        platform::ScopedFileSystem scoped(readOnly);
        log.Clear();
        store.Load();
    }
    EXPECT_EQ(log.texts().at(1), "injected failure of ReadAll");
    // There is no second "Load!", because no file of defaults was written that could be loaded.
    EXPECT_EQ(log.lines().size(), 3u);  // "Load!", the reader's message, one line of what follows
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(),
              (LogLine{LogLevel::Error,
                       "The save file " + path() + " could not be read nor moved aside (rename " +
                           path() + " -> " + path() +
                           ".unreadable: Read-only file system); the game runs on defaults and "
                           "leaves the file as it is"}));
    ExpectDefaults(store, 0);
    // The file system works again, but the store stays off the file that it did not read.
    log.Clear();
    store.games_played = 3;
    // A write would succeed now, so the unchanged bytes below show that the store itself remembers
    // to stay away from the file.
    store.Save();
    EXPECT_TRUE(log.lines().empty());  // said once
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(platform::FileExists(DataController::UnreadablePath()));
    // The save adds nothing to the log, so this report is how a caller learns that it did not take
    // place.
    EXPECT_TRUE(store.LastWrite().failed);
    EXPECT_EQ(store.LastWrite().reason, "the old save file could not be read");
}

TEST_F(DataControllerTest, ClearWritesDefaultsAndLoadsThem) {
    store.Load();
    store.games_played = 40;
    store.tester = true;
    store.Save();
    log.Clear();
    store.Clear();
    ExpectDefaults(store, 0);
    // One "Load!" only: Clear writes the defaults first, and the load that follows finds a good
    // file.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Load!"});
    EXPECT_EQ(OnDisk().games_played, 0);
}

TEST_F(DataControllerTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
    store.Load();
    std::string before = FileBytes();
    ReadOnlyFileSystem readOnly;
    platform::ScopedFileSystem scoped(readOnly);
    store.games_played = 99;
    log.Clear();
    store.Save();
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::Error,
                                     "The save file could not be written: create a temporary "
                                     "file beside " +
                                         path() + ": Read-only file system"}}));
    // Read through the read-only file system, which refuses only creating and renaming.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(store.games_played, 99);  // the game goes on with its state
}

// A data folder that another storage copies (a browser page's): each step of the copy's
// results, and what the write report says after it.
TEST_F(DataControllerTest, ABackingStoreThatRefusesTheCopyIsReportedUntilACopySucceeds) {
    store.Load();
    struct Step {
        const char* what;
        int stored;  // 1 a copy stored, 0 a copy refused, -1 a save
        unsigned newWrites;
        bool failed;
        const char* reason;
    };
    // The order matters, as each row starts from the state the one before it left. A stored copy
    // counts as a write only when it ends a failure, and a save during a failure counts but keeps
    // the failure and its reason.
    const Step steps[] = {
        {"a stored copy while none failed changes nothing", 1, 0, false, ""},
        {"a refused copy is a failed write", 0, 1, true, "the storage is full"},
        {"a save in the folder still cannot reach the storage", -1, 1, true, "the storage is full"},
        {"a stored copy is a good write", 1, 1, false, ""},
        {"a second stored copy changes nothing", 1, 0, false, ""},
        {"and saves are good again", -1, 1, false, ""},
    };
    for (const Step& step : steps) {
        // The counter runs on over all steps, so each row checks the difference: the refused copy,
        // for example, must add exactly 1.
        const unsigned before = store.LastWrite().writes;
        if (step.stored < 0)
            store.Save();
        else
            store.ReportBackingStore(step.stored == 1, step.stored ? "" : "the storage is full");
        EXPECT_EQ(store.LastWrite().writes - before, step.newWrites) << step.what;
        EXPECT_EQ(store.LastWrite().failed, step.failed) << step.what;
        EXPECT_EQ(store.LastWrite().reason, step.reason) << step.what;
    }
    EXPECT_EQ(OnDisk().games_played, store.games_played);  // the folder itself took every save
}

TEST_F(DataControllerTest, AnUnwritableFirstRunKeepsDefaultsInMemoryWithoutLooping) {
    platform::Prefs::SetInt("bestScore", 12);
    ReadOnlyFileSystem readOnly;
    platform::ScopedFileSystem scoped(readOnly);
    log.Clear();
    store.Load();
    ExpectDefaults(store, 12);
    std::string failed = "The save file could not be written: create a temporary file beside " +
                         path() + ": Read-only file system";
    // The second load finds no file either, as the defaults could not be written. It must stop
    // there and not reset again, which would repeat without end.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Load!", failed, "Load!",
                               "The save file cannot be read back after a reset; keeping the "
                               "defaults in memory"}));
}

TEST_F(DataControllerTest, ADamagedFileInAnUnwritableDirectoryStaysAsItIs) {
    ASSERT_TRUE(platform::WriteFileAtomic(path(), "damaged"));
    ReadOnlyFileSystem readOnly;
    platform::ScopedFileSystem scoped(readOnly);
    store.Load();
    ExpectDefaults(store, 0);
    const std::string message =
        "Not a binary object-graph stream: it begins with record type 100, not a header (byte 0)";
    // Unlike the first run above, no line says that a write failed: with the damaged file still in
    // place, writing the defaults is not even tried. The 100 is the 'd' of "damaged".
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "Load!", message,
                  "The save file " + path() + " could not be read nor moved aside (rename " +
                      path() + " -> " + path() +
                      ".unreadable: Read-only file system); the game runs on defaults and "
                      "leaves the file as it is"}));
    EXPECT_EQ(FileBytes(), "damaged");
}

// A save interrupted at each file operation in turn leaves the old file or the new one, whole.
TEST_F(DataControllerTest, ASaveInterruptedAtAnyStepLeavesAWholeFile) {
    store.Load();
    store.games_played = 1;
    store.Save();
    const std::string oldBytes = FileBytes();
    store.games_played = 2;
    // Makes the new file thousands of bytes longer than the old one, so a partly written file
    // cannot be mistaken for either.
    store.custom_language = std::string(5000, 'n');
    size_t steps;
    {
        // A run without faults, which gives the number of file operations in one save and, as its
        // result, the bytes of the new file.
        platform::FaultInjectingFileSystem counting;
        platform::ScopedFileSystem scoped(counting);
        store.Save();
        steps = counting.Calls().size();
    }
    const std::string newBytes = FileBytes();
    // Guards the loop below, which would prove little if the save were seen to make only a few
    // calls.
    ASSERT_GE(steps, 5u);

    int failedSaves = 0;
    for (size_t n = 1; n <= steps; ++n) {
        // The old file is put back before the faults are installed, so these operations are not
        // counted and call 1 is the first of the save itself.
        ASSERT_TRUE(platform::WriteFileAtomic(path(), oldBytes));
        platform::FaultInjectingFileSystem faults;
        platform::ScopedFileSystem scoped(faults);
        faults.FailCall(static_cast<int>(n));
        log.Clear();
        store.Save();
        std::string now = FileBytes();
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "interrupted at call " << n;
        // A fault that comes after the new file has taken its place can leave the new bytes, so an
        // error line is demanded only when the old ones are still there.
        if (now == oldBytes) {
            ++failedSaves;
            EXPECT_EQ(log.lines().size(), 1u) << n;
            EXPECT_EQ(log.lines().at(0).level, LogLevel::Error) << n;
        }
        DataController reader;
        reader.Load();
        EXPECT_EQ(reader.games_played, now == oldBytes ? 1 : 2) << n;
    }
    // Makes sure that the faults really stopped saves; if every round ended with the new file, the
    // checks inside the branch would never have run.
    EXPECT_GE(failedSaves, 4);
}

// Another process writing saves in a loop is killed at arbitrary moments; every time the
// file on disk is one whole save.
TEST_F(DataControllerTest, KillingAProcessInTheMiddleOfSavesLeavesAWholeFile) {
    store.Load();
    for (int round = 1; round <= 20; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With only the write end left in the child, a write fails or raises SIGPIPE once the
            // parent is gone, so the endless loop cannot outlive the test.
            close(pipeFds[0]);
            for (int i = 1;; ++i) {
                // The three fields all derive from `i`, so a file mixing two saves would
                // contradict itself. Save 705, for example, has `add` 705 and a string of 705 %
                // 700 = 5 characters.
                store.games_played = i;
                store.TotalSums = Unit(static_cast<float>(i), 0, 0, 0);
                store.custom_language = std::string(static_cast<size_t>(i % 700), 'k');
                store.Save();
                // Sent only after Save has returned, so each byte the parent reads stands for one
                // finished save. _exit leaves without running the destructors of the copied
                // fixture.
                if (write(pipeFds[1], "x", 1) != 1) _exit(1);
            }
        }
        // While the parent held a write end of its own, a read after the child's death would
        // block; now it returns 0 and the assertion below fails.
        close(pipeFds[1]);
        char buffer[64];
        size_t seen = 0;
        // Waits for 3 saves in round 1 and 60 in round 20, so the kill lands at different points
        // of the child's work.
        while (seen < static_cast<size_t>(round * 3)) {
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            seen += static_cast<size_t>(n);
        }
        kill(child, SIGKILL);
        int status = 0;
        // After this the child is certainly gone, and nothing writes to the file while it is
        // checked.
        waitpid(child, &status, 0);
        close(pipeFds[0]);

        std::string error;
        auto file = DecodeDataFile(FileBytes(), &error);
        ASSERT_TRUE(file) << "round " << round << ": " << error;
        // At least, not exactly: the child may have finished more saves than the bytes read so far
        // tell of.
        EXPECT_GE(file->games_played, static_cast<int>(seen));
        EXPECT_EQ(file->TotalSums->add, static_cast<float>(file->games_played));
        EXPECT_EQ(file->custom_language->size(), static_cast<size_t>(file->games_played % 700));
    }
}

TEST(DataControllerScene, TheCreationStepClaimsTheInstanceAndLoads) {
    numerate::testing::TempDir dir;
    platform::SetPersistentDataPath(dir.path());
    platform::Prefs::Reload();
    platform::HeadlessBackend backend;
    platform::Engine engine(backend);
    DataController* created = nullptr;
    // The lambda runs when the scene is loaded, not here, so `created` stays null until LoadScene.
    engine.AddScene("Main", [&](platform::Scene& s) {
        created = &s.CreateObject("Systems").AddComponent<DataController>();
    });
    // Has to exist before LoadScene, since the component loads its data while the scene is being
    // created.
    platform::LogCapture log;
    engine.LoadScene(0);
    EXPECT_EQ(DataController::Instance(), created);
    EXPECT_TRUE(created->sound);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Load!", "Load!"}));
    EXPECT_TRUE(platform::FileExists(dir.File("gameData.dat")));
    platform::SetPersistentDataPath("");
    platform::Prefs::Reload();
}

// What cannot be a save is refused unread, kept aside like a damaged file, and start-up goes
// on: a named pipe would block it for ever, a link to /dev/zero or a huge file fill the memory.
TEST_F(DataControllerTest, AnythingButASmallRegularFileIsRefusedUnreadAndKeptAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        // What the log line says after the path of the file.
        std::string message;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         " is a named pipe, not a regular file"},
        {"link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         " is a character device, not a regular file"},
        {"100 MB file",
         [](const std::string& p) {
             ASSERT_TRUE(platform::WriteFileAtomic(p, ""));
             // Extends the empty file to 104,857,600 bytes without writing them, so the case costs
             // neither time nor disk space.
             ASSERT_EQ(truncate(p.c_str(), 100 << 20), 0);  // sparse
         },
         " is larger than 1 MiB"},
        {"file of 1 MiB and a byte",
         [](const std::string& p) {
             // 1,048,577 bytes, the smallest size that is refused.
             ASSERT_TRUE(platform::WriteFileAtomic(p, std::string((1 << 20) + 1, '\0')));
         },
         " is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before left a file of defaults here, and mkfifo and symlink both fail when the
        // name is taken. For a link, remove deletes the link and not its target.
        std::remove(path().c_str());
        c.make(path());
        log.Clear();
        store.Load();
        EXPECT_EQ(log.texts(),
                  (std::vector<std::string>{"Load!", path() + c.message,
                                            "The save file could not be read; it is kept as " +
                                                DataController::UnreadablePath(),
                                            "Load!"}));
        ExpectDefaults(store, 0);
        EXPECT_EQ(FileBytes(), EncodeDataFile(DefaultDataFile(0)));
    }
    // A file just under the bound is read (and found damaged, not refused).
    ASSERT_TRUE(platform::WriteFileAtomic(path(), std::string(1 << 20, '\0')));
    log.Clear();
    store.Load();
    // A file of exactly 1,048,576 bytes passes the size check. All its bytes are zero, so the
    // record type 0 is taken as a header; one type byte and two four-byte ids precede the version,
    // which puts it at byte 9.
    EXPECT_EQ(log.texts().at(1), "Unsupported format version 0.0 (byte 9)")
        << "read as a stream, whatever it says";
}

// Runs `body` in a child process as an unprivileged user (root reads and writes whatever the
// permission bits say) and returns its exit status; 3 when the user cannot be changed.
int AsUnprivilegedUser(const std::function<int()>& body) {
    // The child works on a copy of the process, so a failed expectation in `body` would not reach
    // the parent's test result. That is why the bodies return numbers, and they must not use 3,
    // which has its own meaning here.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // _exit skips destructors, so the child does not tear down the fixture that the parent is
        // still using.
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A save the player may not read (mode 0000, on a real directory) is kept aside, not written
// over.
TEST_F(DataControllerTest, AFileWithoutReadPermissionIsKeptAsideOnARealDirectory) {
    DataFile file = DefaultDataFile(0);
    file.games_played = 6;
    Put(file);
    const std::string before = FileBytes();
    ASSERT_EQ(chmod(path().c_str(), 0), 0);
    // Renaming a file needs write permission on its directory, not on the file, so the other user
    // can move aside a save that it cannot read.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const int status = AsUnprivilegedUser([&] {
        platform::LogCapture childLog;
        DataController reader;
        reader.Load();
        if (childLog.Count("The save file could not be read; it is kept as " + path() +
                           ".unreadable") != 1)
            return 1;
        return reader.games_played != 0 ? 2 : 0;
    });
    if (status == 3)
        GTEST_SKIP()
            << "root cannot become an unprivileged user here, and root ignores permission bits";
    EXPECT_EQ(status, 0) << "1: not kept aside, 2: not the defaults";
    const std::string aside = DataController::UnreadablePath();
    // The file keeps its mode of 0000 through the rename, so it has to be made readable before its
    // bytes can be compared.
    ASSERT_EQ(chmod(aside.c_str(), 0600), 0) << "the unreadable file is kept";
    EXPECT_EQ(platform::ReadFile(aside), before);
    EXPECT_EQ(OnDisk().games_played, 0);  // a file of defaults in its place
}

// A real read-only data directory: a damaged save in it can be neither moved nor replaced, so
// it stays as it is; the game runs on defaults, and every save reports that it failed.
TEST_F(DataControllerTest, InARealReadOnlyDirectoryADamagedFileStaysAndSavesReportFailure) {
    ASSERT_TRUE(platform::WriteFileAtomic(path(), "damaged"));
    // Readable by everyone, so the load fails because of the contents and not for want of
    // permission.
    ASSERT_EQ(chmod(path().c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int status = AsUnprivilegedUser([&] {
        platform::LogCapture childLog;
        DataController reader;
        reader.Load();
        // The three lines are "Load!", the reader's message and the one error about the file that
        // stays.
        if (childLog.lines().size() != 3 || childLog.lines().back().level != LogLevel::Error)
            return 1;
        reader.games_played = 5;
        reader.Save();
        if (!reader.LastWrite().failed) return 2;
        return 0;
    });
    // Comes before the skip below, which returns from the test; otherwise the folder would stay
    // read-only when the fixture is torn down.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (status == 3)
        GTEST_SKIP()
            << "root cannot become an unprivileged user here, and root ignores permission bits";
    EXPECT_EQ(status, 0) << "1: not the one error line, 2: the save did not report its failure";
    EXPECT_EQ(FileBytes(), "damaged");
    EXPECT_FALSE(platform::FileExists(DataController::UnreadablePath()));
}

// With the directory writable again, a save that fails there for real (permission denied on
// the temporary file) carries the system's reason for the player.
TEST_F(DataControllerTest, ASaveRefusedByTheRealDirectoryCarriesTheSystemsReason) {
    // Runs while the folder is still writable, so there is a good file of defaults and the store
    // is allowed to save. The child inherits the store in this state.
    store.Load();
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int status = AsUnprivilegedUser([&] {
        platform::LogCapture childLog;
        store.games_played = 9;
        store.Save();
        // The reason holds only the system's words, without the operation and path that the log
        // line carries.
        return store.LastWrite().failed && store.LastWrite().reason == "Permission denied" ? 0 : 1;
    });
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (status == 3)
        GTEST_SKIP()
            << "root cannot become an unprivileged user here, and root ignores permission bits";
    EXPECT_EQ(status, 0);
    // The 9 was set in the child's copy of the store and its save failed, so the file still has
    // the 0 of the defaults.
    EXPECT_EQ(OnDisk().games_played, 0);
}
