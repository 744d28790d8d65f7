// The save store: everything the app keeps between runs, loaded from the save file in the
// store's creation step and written back by Save(), which every changer calls itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/language_code.h"
#include "core/singleton.h"
#include "core/statistic_unit.h"
#include "persist/data_file.h"

namespace numerate::persist {

// The store's fields are the save record's (DataFile), in file order. custom_language is kept
// and written back, null or not. The lifetime totals are handed out by reference (the
// statistics add to them in place) and replaced, never zeroed; Save writes whichever records
// they hold.
class DataController : public core::Singleton<DataController>, public DataFile {
public:
    // Fills the store from the save file. A missing file is replaced by a file of defaults;
    // an unreadable one too, after its message is logged. An unreadable file is never lost: it
    // is first moved aside to "gameData.dat.unreadable" (replacing an older one); when even
    // that fails, the store takes the defaults in memory and never writes over the file.
    // Anything but a regular file, or a file over 1 MiB, counts as unreadable and is not read.
    // `language` always comes back as Unknown, so each start follows the device. A record the file
    // holds as null comes back as a new record of zeros (logged), so the statistics always have one
    // to add to.
    void Load();
    // Writes the store's fields to the save file, atomically: a save that fails (read-only
    // directory, full disk) leaves the old file whole and is logged; the game goes on.
    void Save();
    // Writes a save file of defaults (best_score from the preference "bestScore") and loads it.
    void Clear();
    // Forgets the statistics: best score and level, the game count and the lifetime totals
    // (new records of zeros). Nothing is saved; the caller saves when it should.
    void ResetStatistics();

    // The persistent data directory + "/gameData.dat".
    static std::string FilePath();
    // Where an unreadable save file is kept: FilePath() + ".unreadable".
    static std::string UnreadablePath();

    // What became of the writes so far, for telling the player: `writes` counts every
    // attempt (Save, Clear, the defaults written at start-up), `failed` and `reason` describe
    // the last one (the reason is the system's, as "No space left on device").
    struct WriteReport {
        unsigned writes = 0;
        bool failed = false;
        std::string reason;
    };
    const WriteReport& LastWrite() const { return lastWrite_; }

    // Where the data folder is only a copy that another storage keeps (a browser page's), the
    // result of the last copy into it. A failure counts as a failed write with its reason, and
    // every save after it reports that reason too until a copy succeeds, which counts as a
    // good write; a success while none failed changes nothing.
    void ReportBackingStore(bool stored, const std::string& reason = {});

protected:
    void OnCreated() override { Load(); }

private:
    bool Write(const DataFile& file);
    void Take(DataFile file);
    void Recover();
    // Moves an unreadable save file aside; false (logged) when it cannot be moved.
    bool MoveAside(const std::string& path);

    // Set while a Clear made by Load runs: if the file it wrote does not read back, Load keeps
    // the defaults in memory instead of clearing again without end.
    bool recovering_ = false;
    // Set when an unreadable file could not be moved aside: it must not be written over.
    bool keepOffTheFile_ = false;
    WriteReport lastWrite_;
    std::optional<std::string> backingFailure_;  // the backing storage's refusal, if any
};

}  // namespace numerate::persist
