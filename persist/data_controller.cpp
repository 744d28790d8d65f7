// The save store's load, save and reset.
#include "persist/data_controller.h"

#include "persist/data_file_codec.h"
#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace numerate::persist {

std::string DataController::FilePath() {
    return platform::PlayerDataPath() + "/gameData.dat";
}

std::string DataController::UnreadablePath() {
    return FilePath() + ".unreadable";
}

namespace {

// The part of a file-system message a player can read: "No space left on device" out of
// "create a temporary file beside /home/a/.local/share/numerate/gameData.dat: No space left on
// device".
std::string ReasonOf(const std::string& error) {
    // The last separator is the one searched for, so a path or an inner message that itself holds
    // ": " is cut away too. A message without one comes back whole.
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

}  // namespace

void DataController::Load() {
    platform::Log::Info("Load!");
    const std::string path = FilePath();
    if (!platform::FileExists(path)) {
        Recover();
        return;
    }
    std::string error;
    std::optional<std::string> bytes =
        platform::ReadFile(path, &error, platform::kMaxDataFileBytes);
    // The decoder runs only on bytes that were read, so `error` holds the message of whichever
    // step failed.
    std::optional<DataFile> file = bytes ? DecodeDataFile(*bytes, &error) : std::nullopt;
    if (!file) {
        platform::Log::Info(error);
        // A file of defaults written by this very load needs no keeping.
        if (!recovering_ && (keepOffTheFile_ || !MoveAside(path))) {
            // Memory only: going on to Recover would ask for a write over the file that has to
            // stay.
            Take(DefaultDataFile(platform::Prefs::GetInt("bestScore", 0)));
            return;
        }
        // Either the path is free again after the move, or this is the load nested in Clear, which
        // Recover tells apart by `recovering_`.
        Recover();
        return;
    }
    keepOffTheFile_ = false;  // read after all: saving over it loses nothing
    Take(std::move(*file));
}

bool DataController::MoveAside(const std::string& path) {
    const std::string aside = UnreadablePath();
    std::string error;
    if (platform::FileSystem::Current().Rename(path, aside, &error)) {
        platform::Log::Warning("The save file could not be read; it is kept as " + aside);
        return true;
    }
    // From here Write refuses to touch the file, until a later Load manages to read it.
    keepOffTheFile_ = true;
    platform::Log::Error("The save file " + path + " could not be read nor moved aside (" + error +
                         "); the game runs on defaults and leaves the file as it is");
    return false;
}

void DataController::Recover() {
    // Second entry of one recovery: Load, Recover, Clear, Load, Recover. With no save file and a
    // full disk, Clear writes nothing, the inner Load finds no file again, and the chain ends
    // here.
    if (recovering_) {
        platform::Log::Warning(
            "The save file cannot be read back after a reset; keeping the defaults in memory");
        Take(DefaultDataFile(platform::Prefs::GetInt("bestScore", 0)));
        return;
    }
    // Clear calls Load before it returns, so the flag has to be up around the whole call.
    recovering_ = true;
    Clear();
    recovering_ = false;
}

void DataController::Take(DataFile file) {
    file.language = core::LanguageCode::Unknown;  // the stored choice is written, never taken over
    struct {
        // A reference into `file`, so a record made in the loop lands in `file` before it is moved
        // into the store.
        std::shared_ptr<core::StatisticUnit>& read;
        const char* name;
    } records[] = {{file.TotalAnswerTime, "TotalAnswerTime"},
                   {file.TotalSums, "TotalSums"},
                   {file.CorrectSums, "CorrectSums"}};
    for (auto& r : records) {
        if (!r.read) {
            platform::Log::Warning(std::string("The save file holds no ") + r.name +
                                   " record; starting a new one");
            r.read = std::make_shared<core::StatisticUnit>();
        }
    }
    // Assigns the base part alone; the write report and the recovery flags keep their values.
    static_cast<DataFile&>(*this) = std::move(file);
}

bool DataController::Write(const DataFile& file) {
    // Counted before the outcome is known, so a refused write raises the number as well.
    ++lastWrite_.writes;
    if (keepOffTheFile_) {
        // Said once, when the file could not be moved aside.
        lastWrite_.failed = true;
        lastWrite_.reason = "the old save file could not be read";
        return false;
    }
    std::string error;
    if (platform::WriteFileAtomic(FilePath(), EncodeDataFile(file), &error)) {
        // The file is written, yet the report stays failed while the backing storage's last copy
        // is a failure. The return value speaks for the file alone.
        lastWrite_.failed = backingFailure_.has_value();
        lastWrite_.reason = backingFailure_.value_or("");
        return true;
    }
    platform::Log::Error("The save file could not be written: " + error);
    lastWrite_.failed = true;
    lastWrite_.reason = ReasonOf(error);
    return false;
}

void DataController::ReportBackingStore(bool stored, const std::string& reason) {
    if (stored) {
        if (!backingFailure_) return;
        backingFailure_.reset();
        ++lastWrite_.writes;
        lastWrite_.failed = false;
        lastWrite_.reason.clear();
        return;
    }
    backingFailure_ = reason;
    ++lastWrite_.writes;
    lastWrite_.failed = true;
    lastWrite_.reason = reason;
}

void DataController::Save() {
    Write(*this);
}

void DataController::ResetStatistics() {
    best_score = 0;
    best_level = 0;
    games_played = 0;
    // Whoever still holds the old pointer goes on adding to a record that Save no longer writes.
    TotalSums = std::make_shared<core::StatisticUnit>();
    CorrectSums = std::make_shared<core::StatisticUnit>();
    TotalAnswerTime = std::make_shared<core::StatisticUnit>();
}

void DataController::Clear() {
    // The result is not checked: Load then takes whatever the disk holds, or falls back on
    // defaults.
    Write(DefaultDataFile(platform::Prefs::GetInt("bestScore", 0)));
    Load();
}

}  // namespace numerate::persist
