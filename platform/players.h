// The players of one data directory: each has a folder of its own, named by a number, under
// "<data directory>/players", holding that player's save file, preferences and practice
// history. A player's name is only ever file content, never part of a path. The game, the
// maintainer tools and the report all find a player's folder here.
//
// Layout:
//   players/<id>/player.txt     the name and the look (colour and animal) of the player
//   players/<id>/...            gameData.dat, prefs.txt, history.sqlite3 and their companions
//   players/last.txt            the id of the player who played last
//   players/<id>.removing       a player being removed (gone from the list; deleted at once,
//                               or at the next start when that was interrupted)
//   players.new                 a first start's migration that has not been committed yet
//
// Main thread only; the caller holds the data directory's instance lock for every change.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numerate::platform {

struct Player {
    std::string id;    // the folder's name: a decimal number, 1 for the first player
    std::string name;  // as typed (UTF-8); empty for the first player until it is named
    int look = 0;      // 0 .. kPlayerLooks - 1: the colour and the animal of the player's badge
};

inline constexpr int kPlayerLooks = 8;
inline constexpr size_t kMaxPlayerNameCharacters = 24;

// The name as it is kept: leading and trailing spaces dropped. nullopt when what is left is
// empty, longer than kMaxPlayerNameCharacters code points, not well-formed UTF-8, or holds a
// control character (a line break included).
std::optional<std::string> CleanPlayerName(std::string_view typed);

class Players {
public:
    // The folder of the players of `dataDirectory`.
    static std::string Root(const std::string& dataDirectory);
    static std::string Folder(const std::string& dataDirectory, const std::string& id);

    // Brings `dataDirectory` to the layout with player folders, creating the first player,
    // and finishes or undoes what an interrupted earlier start left. The first start moves
    // the files an earlier version kept at the top of the data directory into the first
    // player's folder: they are linked (copied where the file system cannot link) into a
    // staging folder, which one rename makes the players' folder; only then are the old
    // names removed. A kill at any moment leaves either the old layout untouched (the staging
    // folder is dropped at the next start) or the new one complete (the old names it still
    // finds, and only those that are still the very files it took, are removed at the next
    // start). A data directory that has the players' folder is never migrated again: files an
    // older version writes at its top afterwards are left alone. False, with the reason, when
    // the layout could not be reached; the old layout is then as it was.
    static bool EnsureLayout(const std::string& dataDirectory, std::string* error = nullptr);

    // The players in the order they were added (by id). A folder whose player.txt cannot be
    // read is listed with an empty name, so that its progress is never hidden.
    static std::vector<Player> List(const std::string& dataDirectory);

    // The player called `nameOrId` (the name as typed, or else the id); nullopt when none.
    static std::optional<Player> Find(const std::string& dataDirectory, std::string_view nameOrId);

    // A new player with an empty folder. Fails for a name CleanPlayerName refuses or that
    // another player has.
    static std::optional<Player> Add(const std::string& dataDirectory, std::string_view name,
                                     int look, std::string* error = nullptr);
    // Changes the name and look of player `id`.
    static bool Update(const std::string& dataDirectory, const std::string& id,
                       std::string_view name, int look, std::string* error = nullptr);
    // Removes player `id` and everything in their folder. The last player cannot be removed.
    static bool Remove(const std::string& dataDirectory, const std::string& id,
                       std::string* error = nullptr);

    // The id of the player who played last, or the first player's when that one is gone.
    static std::string Last(const std::string& dataDirectory);
    static void SetLast(const std::string& dataDirectory, const std::string& id);

    // For the tools and the report: the folder of player `nameOrId` (a name or an id); with an
    // empty `nameOrId` the player who played last, or the data directory itself while it
    // keeps an older version's layout. Changes nothing on the disk. Empty, with the reason,
    // when there is no such player.
    static std::string FolderOf(const std::string& dataDirectory, std::string_view nameOrId,
                                std::string* error = nullptr);
    // One line per player for the tools: "<id>\t<name>", and "\tlast" after the player who
    // played last; an unnamed first player's name is empty.
    static std::string ListText(const std::string& dataDirectory);

    // The folder the game plays in at start: EnsureLayout first when `mayChange` (the caller
    // holds the instance lock), then the last player's folder. Empty, with the reason in
    // *error, when the data directory cannot hold players (read-only, a file named "players"):
    // then the game plays on the files at its top, as an older version does.
    static std::string StartFolder(const std::string& dataDirectory, bool mayChange,
                                   std::string* error = nullptr);

    // Tests: called with a short name before each step that changes the disk during
    // EnsureLayout (a test kills the process there, or answers false to fail the step as
    // the disk would); nullptr for none.
    static void SetStepHook(std::function<bool(std::string_view step)> hook);
};

// The files of a player that lie at the top of the data directory in an older version's
// layout: `name` is one of them (gameData.dat, prefs.txt, history.sqlite3 and their
// companions).
bool IsPlayerFileName(std::string_view name);

}  // namespace numerate::platform
