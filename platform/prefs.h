// Player preferences: integers by key, kept in "prefs.txt" in the persistent data directory,
// beside the save file. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace numerate::platform {

// The file is read at the first use (and again when the persistent data directory has moved
// since) and rewritten atomically on every change, so nothing is lost when the app ends
// without warning. A damaged file reads as empty, with a warning; the next change replaces
// it. A failed write is logged as a warning and the value is kept for this run.
//
// File format, one entry a line: key "=" decimal int32. In keys, "\" is written "\\", "=" is
// "\=" and control bytes are "\xHH"; any other byte, UTF-8 included, stands as it is.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every entry and empties the file.
    static void DeleteAll();
    // Forgets what was read; the file is read again at the next use.
    static void Reload();
    // PlayerDataPath() + "/prefs.txt": each player has their own.
    static std::string FilePath();
};

}  // namespace numerate::platform
