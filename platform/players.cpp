// The players' folders: listing, adding, renaming and removing players, and the first start's
// move of an older version's files into the first player's folder.
#include "platform/players.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/path_utf8.h"
#include "platform/utf8.h"

namespace numerate::platform {
namespace {

namespace fs = std::filesystem;

// This file lies inside a player's own folder, while the next two lie directly in the players'
// folder. None of these names passes IsId, so List does not take them for players.
constexpr std::string_view kPlayerFile = "player.txt";
constexpr std::string_view kLastFile = "last.txt";
constexpr std::string_view kCleanupFile = "cleanup.txt";  // old names still to remove
// An entry with one of these endings is not an id, so List skips it, while ClaimedId still reads
// its number and SweepPlayers deletes it.
constexpr std::string_view kRemoving = ".removing";
constexpr std::string_view kAdding = ".adding";

std::function<bool(std::string_view)> g_stepHook;

// The false result lets a caller report and leave in one statement. A null `error` drops the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// False when a test's hook fails the step.
bool Step(std::string_view what, std::string* error = nullptr) {
    // The empty test must come first: calling an empty std::function throws.
    if (!g_stepHook || g_stepHook(what)) return true;
    return Fail(error, "interrupted before: " + std::string(what));
}

bool Fail(std::string* error, const std::string& what, const std::error_code& code) {
    return Fail(error, what + ": " + code.message());
}

// Zero and leading zeros are refused, so a number has one spelling: "7" passes, "07" and "0" do
// not. Nine digits give at most 999999999, which fits a 32-bit long, so std::stol on an accepted
// name cannot overflow.
bool IsId(std::string_view name) {
    if (name.empty() || name.size() > 9 || name.front() == '0') return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number a folder entry of the players' folder claims: "7", "7.removing", "7.adding".
std::optional<long> ClaimedId(std::string_view name) {
    // At most one ending is taken off: "7.removing" leaves "7", but "7.adding.removing" leaves
    // "7.adding", which IsId refuses. A bare ".adding" keeps its whole name and is refused as
    // well.
    for (std::string_view suffix : {kRemoving, kAdding}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    if (!IsId(name)) return std::nullopt;
    return std::stol(std::string(name));
}

// A folder that is missing or cannot be opened gives an empty list, and an error midway ends the
// list with the names read so far. The order is whatever the file system gives, so List and Stage
// sort for themselves.
std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code code;
    for (fs::directory_iterator it(PathFromUtf8(folder), code), end; !code && it != end;
         it.increment(code))
        names.push_back(Utf8FromPath(it->path().filename()));
    return names;
}

// Follows symbolic links, so a link to a folder counts as a folder. A missing path or an error
// gives false.
bool IsDirectory(const std::string& path) {
    std::error_code code;
    return fs::is_directory(PathFromUtf8(path), code);
}

// Looks at the entry itself without following a link, so a dangling link counts as existing.
// EnsureLayout needs this to notice that something other than a folder holds the name "players".
bool EntryExists(const std::string& path) {
    std::error_code code;
    return fs::exists(fs::symlink_status(PathFromUtf8(path), code));
}

// A path that does not exist is no error for remove_all, so removing it twice succeeds.
bool RemoveTree(const std::string& path, std::string* error) {
    std::error_code code;
    fs::remove_all(PathFromUtf8(path), code);
    if (code) return Fail(error, "remove " + path, code);
    return true;
}

// Migration, adding and removing each take effect through this one call. Both names lie in the
// same parent folder, so no bytes are copied and a kill leaves one name or the other.
bool RenameEntry(const std::string& from, const std::string& to, std::string* error) {
    std::error_code code;
    fs::rename(PathFromUtf8(from), PathFromUtf8(to), code);
    if (code) return Fail(error, "rename " + from + " -> " + to, code);
    return true;
}

// A directory that already exists is not an error for create_directory, so this returns true for
// it too.
bool MakeDirectory(const std::string& path, std::string* error) {
    std::error_code code;
    fs::create_directory(PathFromUtf8(path), code);
    if (code) return Fail(error, "create " + path, code);
    return true;
}

// Makes new, renamed or removed names in the folder durable. A failure is only logged, because the
// change itself has already been made and the callers have nothing to undo.
void SyncFolder(const std::string& path) {
    std::string error;
    if (!FileSystem::Current().SyncDirectory(path, &error))
        Log::Warning("Players: cannot flush the folder " + path + " (" + error + ")");
}

// What tells one file from another that later takes its name: the device and inode where
// the system has them, the size and the time of the last change.
std::string Identity(const std::string& path) {
#ifndef _WIN32
    // lstat does not follow links, so a symbolic link gives "" and Stage leaves it where it is.
    // The text is "device:inode:size:seconds.nanoseconds", for example "20:131:5120:7.5". It holds
    // no space, which the cleanup list relies on to separate its fields.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
#else
    // Here the text has two parts, "size:time", and so a single colon. SameFile's cut at the
    // second colon then keeps the whole text.
    std::error_code code;
    const fs::path p = PathFromUtf8(path);
    if (!fs::is_regular_file(fs::symlink_status(p, code))) return "";
    const auto size = fs::file_size(p, code);
    if (code) return "";
    const auto time = fs::last_write_time(p, code);
    if (code) return "";
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
#endif
}

// A hard link where the file system makes one (no bytes move, whatever the history's size),
// otherwise a flushed copy.
bool LinkOrCopy(const std::string& from, const std::string& to, std::string* error) {
    // Whatever the reason for a failed link, the copy is tried next, and only the copy's error
    // reaches the caller. After a link both names share one file, so a later write through either
    // shows in both.
    std::error_code code;
    fs::create_hard_link(PathFromUtf8(from), PathFromUtf8(to), code);
    if (!code) return true;
    std::string readError;
    const std::optional<std::string> bytes = ReadFile(from, &readError);
    if (!bytes) return Fail(error, "copy " + from + ": " + readError);
    return WriteFileAtomic(to, *bytes, error);
}

// ReadPlayer reads this form back line by line. A name that came through CleanPlayerName holds no
// line break, so it cannot run into the look line.
std::string PlayerText(std::string_view name, int look) {
    return "name=" + std::string(name) + "\nlook=" + std::to_string(look) + "\n";
}

// Starts from an empty name and look 0 and replaces them as lines are understood, so a missing
// file still gives a player with its id. Unknown lines are skipped, and a last line without a line
// break is read too.
Player ReadPlayer(const std::string& folder, const std::string& id) {
    Player player;
    player.id = id;
    const std::optional<std::string> text =
        ReadFile(folder + "/" + std::string(kPlayerFile), nullptr, 4096);
    if (!text) return player;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        if (line.substr(0, 5) == "name=") {
            // The file may have been edited by hand, so the name meets the same rules as a typed
            // one: "name= Bee" reads as "Bee", and a refused name becomes empty.
            player.name = CleanPlayerName(line.substr(5)).value_or("");
        } else if (line.substr(0, 5) == "look=" && line.size() == 6 && line[5] >= '0' &&
                   line[5] < '0' + kPlayerLooks) {
            // Six characters mean exactly one digit after "look=", and with kPlayerLooks at 8 it
            // must be 0 to 7. "look=9" and "look=12" leave the look as it was.
            player.look = line[5] - '0';
        }
    }
    return player;
}

// Out-of-range looks move to the nearest end: -1 becomes 0 and 9 becomes 7. The result stays a
// single digit, the form ReadPlayer accepts.
int ClampLook(int look) {
    return std::clamp(look, 0, kPlayerLooks - 1);
}

// The old names still to be removed after a committed migration: one line per file,
// "<identity> <linked 0|1> <name>".
struct CleanupEntry {
    // The bare name at the top of the data directory, written last on its line.
    std::string name;
    // Identity of the old file, taken before it was linked or copied.
    std::string identity;
    // True when the new name turned out to be the very same file, false when the bytes were
    // copied. SameFile compares more loosely for a linked file.
    bool linked = false;
};

std::string CleanupText(const std::vector<CleanupEntry>& entries) {
    std::string text;
    for (const CleanupEntry& e : entries)
        text += e.identity + " " + (e.linked ? "1" : "0") + " " + e.name + "\n";
    return text;
}

// Splits at the first two spaces and takes the rest as the name. "20:131:5120:7.5 1 prefs.txt"
// gives that identity, linked true and the name "prefs.txt". A line with fewer than two spaces is
// skipped.
std::vector<CleanupEntry> ParseCleanup(const std::string& text) {
    std::vector<CleanupEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t a = line.find(' ');
        if (a == std::string::npos) continue;
        const size_t b = line.find(' ', a + 1);
        if (b == std::string::npos) continue;
        CleanupEntry e;
        e.identity = line.substr(0, a);
        e.linked = line.substr(a + 1, b - a - 1) == "1";
        e.name = line.substr(b + 1);
        // The name is about to be joined to a path and removed, so a damaged line naming something
        // else, such as "players", is dropped here.
        if (IsPlayerFileName(e.name)) entries.push_back(std::move(e));
    }
    return entries;
}

// Whether the file at `path` is still the one the migration took (and so an old name of
// what the player's folder now holds), not one an older version wrote after it.
bool SameFile(const std::string& path, const CleanupEntry& entry) {
    const std::string now = Identity(path);
    // The old name is already gone or is no regular file, so there is nothing to remove.
    if (now.empty()) return false;
    // A copy shares nothing with the old file, so playing does not alter the old one. Any
    // difference in size or time means that something else wrote it, and it is kept.
    if (!entry.linked) return now == entry.identity;
    // A linked file may have changed through the player's name of it; the device and inode
    // say it is the same file.
    const auto inode = [](const std::string& id) {
        // Cuts at the second colon: "20:131:5120:7.5" becomes "20:131", leaving out the size and
        // time that play may have changed.
        return id.substr(0, id.find(':', id.find(':') + 1));
    };
    return inode(now) == inode(entry.identity);
}

// Removes the old names of a committed migration, then the list of them.
void FinishCleanup(const std::string& dataDirectory) {
    // The list is both the work to do and the sign that work remains. It exists from the commit
    // until a run that fails no removal, so a kill partway is picked up by the next EnsureLayout.
    const std::string list = Players::Root(dataDirectory) + "/" + std::string(kCleanupFile);
    if (!FileExists(list)) return;
    const std::optional<std::string> text = ReadFile(list, nullptr, 1 << 16);
    // Cleared only by a removal that failed. An entry skipped by SameFile needs no second attempt
    // and does not hold the list back.
    bool all = true;
    for (const CleanupEntry& entry : ParseCleanup(text.value_or(""))) {
        const std::string path = dataDirectory + "/" + entry.name;
        // Covers names an earlier, interrupted run already removed as well as files written since
        // the migration.
        if (!SameFile(path, entry)) continue;
        std::string error;
        if (!Step("unlink " + entry.name, &error) || !FileSystem::Current().Remove(path, &error)) {
            Log::Warning("Players: cannot remove the old " + path + " (" + error + ")");
            all = false;
        }
    }
    // The history's shared-memory index belongs to the file just moved; SQLite makes another.
    const std::string shm = dataDirectory + "/history.sqlite3-shm";
    // Stage does not link this index, so it is not in the list. It goes only once no
    // history.sqlite3 is left beside it, since a database still there would be using it.
    if (FileExists(shm) && !FileExists(dataDirectory + "/history.sqlite3")) {
        if (Step("unlink history.sqlite3-shm")) FileSystem::Current().Remove(shm, nullptr);
    }
    // Keeping the list makes the next start try the failed removals again.
    if (!all) return;
    // The removals are flushed before the list goes. In the other order a power loss could bring
    // old names back with no list left to clear them.
    SyncFolder(dataDirectory);
    if (Step("cleanup done")) FileSystem::Current().Remove(list, nullptr);
}

// Drops what an interrupted add or remove left in the players' folder.
void SweepPlayers(const std::string& dataDirectory) {
    // Runs after any migration and before EnsureLayout counts the players. An entry must have both
    // an ending and a valid number, so "notes.removing" stays. A failure is logged, and the next
    // EnsureLayout meets the same entry again.
    const std::string root = Players::Root(dataDirectory);
    for (const std::string& name : EntryNames(root)) {
        const bool removing =
            name.size() > kRemoving.size() && name.ends_with(kRemoving) && ClaimedId(name);
        const bool adding =
            name.size() > kAdding.size() && name.ends_with(kAdding) && ClaimedId(name);
        if (!removing && !adding) continue;
        std::string error;
        if (!RemoveTree(root + "/" + name, &error)) Log::Warning("Players: cannot remove " + error);
    }
}

bool Stage(const std::string& dataDirectory, const std::string& staging, std::string* error);

// Called only while nothing is named "players". The staging folder sits in the data directory
// itself, so the final rename does not cross file systems.
bool Migrate(const std::string& dataDirectory, std::string* error) {
    const std::string staging = dataDirectory + "/players.new";
    if (EntryExists(staging)) {
        // A first start killed before its commit: the old files are all still in place.
        if (!Step("drop staging", error) || !RemoveTree(staging, error)) return false;
    }
    // Nothing in Stage can fail after its rename, so false means that nothing was committed. The
    // staging folder can then go without losing data, because the old names still hold every file.
    if (Stage(dataDirectory, staging, error)) return true;
    // The old layout is untouched; what was staged only holds links to it.
    if (EntryExists(staging)) RemoveTree(staging, nullptr);
    return false;
}

// Builds the first player's folder in `staging` and makes it the players' folder.
bool Stage(const std::string& dataDirectory, const std::string& staging, std::string* error) {
    // The order matters: files, player.txt, last.txt and the cleanup list are all in place and
    // flushed before the rename makes them visible. An old name is not touched here.
    const std::string root = Players::Root(dataDirectory);
    std::vector<std::string> names;
    for (const std::string& name : EntryNames(dataDirectory))
        if (IsPlayerFileName(name) && name != "history.sqlite3-shm") names.push_back(name);
    // Gives the steps a fixed order, since the directory listing has none.
    std::sort(names.begin(), names.end());

    if (!Step("stage", error) || !MakeDirectory(staging, error)) return false;
    // The number 1 becomes the first player's id. A data directory with no old files passes
    // through here too and gets a player folder holding just player.txt.
    const std::string first = staging + "/1";
    if (!MakeDirectory(first, error)) return false;
    std::vector<CleanupEntry> cleanup;
    for (const std::string& name : names) {
        const std::string from = dataDirectory + "/" + name;
        CleanupEntry entry;
        entry.name = name;
        // Must be read from the old name, as this is what SameFile later compares with. A hard
        // link changes neither size nor modification time.
        entry.identity = Identity(from);
        if (entry.identity.empty()) continue;  // not a regular file: left where it is
        if (!Step("link " + name, error) || !LinkOrCopy(from, first + "/" + name, error))
            return false;
        // Tells a link from a copy by looking at the result: the new name has the same identity
        // when it is the same file.
        entry.linked = Identity(first + "/" + name) == entry.identity;
        cleanup.push_back(std::move(entry));
    }
    if (!Step("player", error) ||
        !WriteFileAtomic(first + "/" + std::string(kPlayerFile), PlayerText("", 0), error))
        return false;
    if (!Step("last", error) ||
        !WriteFileAtomic(staging + "/" + std::string(kLastFile), "1\n", error))
        return false;
    // Written inside the staging folder so that the one rename publishes the list together with
    // the files. A kill right after the commit then still leaves a record of what to remove.
    if (!cleanup.empty()) {
        if (!Step("cleanup list", error) ||
            !WriteFileAtomic(staging + "/" + std::string(kCleanupFile), CleanupText(cleanup),
                             error))
            return false;
    }
    // The new names are flushed from the inside out before the commit. Otherwise a power loss
    // could keep the rename but lose entries below it.
    SyncFolder(first);
    SyncFolder(staging);
    // The commit point. Before it the next start sees the old layout and drops the staging folder;
    // after it EnsureLayout finds the players' folder and does not migrate again.
    if (!Step("commit", error) || !RenameEntry(staging, root, error)) return false;
    SyncFolder(dataDirectory);
    if (!names.empty())
        Log::Info("Players: the save file, preferences and history moved into " + root + "/1");
    return true;
}

// Compares the exact bytes, so "Bee" and "bee" are two names. Add passes an empty `exceptId`,
// which matches no id; Update passes the player's own, so a player can keep their name while
// changing the look.
std::optional<std::string> NameTaken(const std::string& dataDirectory, const std::string& name,
                                     const std::string& exceptId) {
    for (const Player& p : Players::List(dataDirectory))
        if (p.id != exceptId && p.name == name) return p.id;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CleanPlayerName(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    // Reached with nothing left when the text was empty or all spaces. Only the space character is
    // trimmed; a tab at either end is refused below as a control character.
    if (typed.empty()) return std::nullopt;
    size_t characters = 0;
    // Steps by code point, not by byte, so a letter stored in two bytes counts once towards the
    // limit.
    for (size_t i = 0; i < typed.size();) {
        const Utf8Sequence s = DecodeUtf8(typed, i);
        if (!s.valid) return std::nullopt;
        // Refuses the control ranges below 0x20 and from 0x7F to 0x9F, and the Unicode line and
        // paragraph separators. player.txt and ListText depend on names without line breaks or
        // tabs.
        if (s.code < 0x20 || (s.code >= 0x7F && s.code < 0xA0) || s.code == 0x2028 ||
            s.code == 0x2029)
            return std::nullopt;
        i += s.length;
        // Counts before comparing, so the 24th character passes and the 25th refuses the name.
        if (++characters > kMaxPlayerNameCharacters) return std::nullopt;
    }
    return std::string(typed);
}

// Stage picks the files to move with this, and ParseCleanup filters the list with it. A name taken
// out of here would stay at the top of the data directory even if an existing list holds it.
bool IsPlayerFileName(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "gameData.dat",
        "gameData.dat.unreadable",
        "prefs.txt",
        "history.sqlite3",
        "history.sqlite3-wal",
        "history.sqlite3-shm",
        "history.sqlite3-journal",
        "history.sqlite3.checked",
    };
    for (std::string_view n : kNames)
        if (name == n) return true;
    // These two kinds carry a varying ending, so only the beginning is compared.
    return name.starts_with("history.sqlite3.damaged-") ||
           name.starts_with("history.sqlite3-wal.foreign-");
}

std::string Players::Root(const std::string& dataDirectory) {
    return dataDirectory + "/players";
}

// Only joins the text: neither the form of the id nor the folder's existence is checked, so that
// is up to the caller.
std::string Players::Folder(const std::string& dataDirectory, const std::string& id) {
    return Root(dataDirectory) + "/" + id;
}

bool Players::EnsureLayout(const std::string& dataDirectory, std::string* error) {
    const std::string root = Root(dataDirectory);
    if (!IsDirectory(dataDirectory) && !CreateDirectories(dataDirectory, error)) return false;
    // The presence of the players' folder alone decides whether to migrate. Old-layout files that
    // appear at the top afterwards do not start it again.
    if (!IsDirectory(root)) {
        if (EntryExists(root))
            return Fail(error, root + " is not a folder; the players cannot be kept there");
        if (!Migrate(dataDirectory, error)) return false;
    }
    // Leftovers are cleared before the players are counted, and on every call, not just after a
    // migration.
    FinishCleanup(dataDirectory);
    SweepPlayers(dataDirectory);
    if (List(dataDirectory).empty()) {
        // Every player folder gone by hand: a first player again, with nothing.
        if (!Add(dataDirectory, "", 0, error)) return false;
    }
    return true;
}

std::vector<Player> Players::List(const std::string& dataDirectory) {
    const std::string root = Root(dataDirectory);
    // Pairs with the number first sort by value, so 9 comes before 10; as text "10" would come
    // first.
    std::vector<std::pair<long, std::string>> ids;
    for (const std::string& name : EntryNames(root))
        if (IsId(name) && IsDirectory(root + "/" + name)) ids.emplace_back(std::stol(name), name);
    std::sort(ids.begin(), ids.end());
    std::vector<Player> players;
    for (const auto& [number, id] : ids) players.push_back(ReadPlayer(root + "/" + id, id));
    return players;
}

std::optional<Player> Players::Find(const std::string& dataDirectory, std::string_view nameOrId) {
    const std::vector<Player> players = List(dataDirectory);
    // Trimmed the way a stored name is, so " Bee " finds "Bee". Text that is refused as a name is
    // searched as it stands.
    const std::string wanted = CleanPlayerName(nameOrId).value_or(std::string(nameOrId));
    // Names go before ids: with a player named "2", the text "2" finds that player and not the one
    // whose id is 2. Unnamed players are skipped here and can be found by id.
    for (const Player& p : players)
        if (!p.name.empty() && p.name == wanted) return p;
    for (const Player& p : players)
        if (p.id == nameOrId) return p;
    return std::nullopt;
}

std::optional<Player> Players::Add(const std::string& dataDirectory, std::string_view name,
                                   int look, std::string* error) {
    std::string clean;
    // An empty name skips both checks, which EnsureLayout uses to make an unnamed player. More
    // than one player may be unnamed.
    if (!name.empty()) {
        const std::optional<std::string> cleaned = CleanPlayerName(name);
        if (!cleaned) {
            Fail(error, "a name is 1 to 24 characters of text");
            return std::nullopt;
        }
        clean = *cleaned;
        if (NameTaken(dataDirectory, clean, "")) {
            Fail(error, "another player is called " + clean);
            return std::nullopt;
        }
    }
    const std::string root = Root(dataDirectory);
    if (!IsDirectory(root) && !CreateDirectories(root, error)) return std::nullopt;
    // One above the highest number in use, counting unfinished entries and not filling gaps: with
    // "1", "3" and "5.removing" the new id is 6. This keeps a new player off a folder whose
    // deletion is not finished.
    long next = 1;
    for (const std::string& entry : EntryNames(root))
        if (const std::optional<long> id = ClaimedId(entry)) next = std::max(next, *id + 1);
    Player player{std::to_string(next), clean, ClampLook(look)};
    // The folder is filled under a name List does not show, and the rename adds the finished
    // player in one step. After a kill, SweepPlayers deletes what is left.
    const std::string adding = root + "/" + player.id + std::string(kAdding);
    if (!MakeDirectory(adding, error)) return std::nullopt;
    if (!WriteFileAtomic(adding + "/" + std::string(kPlayerFile), PlayerText(clean, player.look),
                         error) ||
        !RenameEntry(adding, root + "/" + player.id, error)) {
        RemoveTree(adding, nullptr);
        return std::nullopt;
    }
    SyncFolder(root);
    return player;
}

bool Players::Update(const std::string& dataDirectory, const std::string& id, std::string_view name,
                     int look, std::string* error) {
    // The id becomes part of a path, so its form is checked first; ".." would otherwise pass as an
    // existing folder.
    if (!IsId(id) || !IsDirectory(Folder(dataDirectory, id)))
        return Fail(error, "there is no player " + id);
    // Unlike Add, this refuses an empty name, so a player who has a name cannot become unnamed
    // again.
    const std::optional<std::string> clean = CleanPlayerName(name);
    if (!clean) return Fail(error, "a name is 1 to 24 characters of text");
    if (NameTaken(dataDirectory, *clean, id))
        return Fail(error, "another player is called " + *clean);
    return WriteFileAtomic(Folder(dataDirectory, id) + "/" + std::string(kPlayerFile),
                           PlayerText(*clean, ClampLook(look)), error);
}

bool Players::Remove(const std::string& dataDirectory, const std::string& id, std::string* error) {
    const std::vector<Player> players = List(dataDirectory);
    if (std::none_of(players.begin(), players.end(), [&](const Player& p) { return p.id == id; }))
        return Fail(error, "there is no player " + id);
    // Together with the check in EnsureLayout this keeps at least one player, which Last and
    // StartFolder need to give a folder.
    if (players.size() == 1) return Fail(error, "the only player cannot be removed");
    const std::string folder = Folder(dataDirectory, id);
    const std::string removing = folder + std::string(kRemoving);
    // The rename takes the player out of the list in one step; the files go after it.
    if (!RenameEntry(folder, removing, error)) return false;
    SyncFolder(Root(dataDirectory));
    // From here on the player is gone from the list, so a failed deletion is only logged and the
    // result stays true. If last.txt still names this player, Last falls back to the first one.
    std::string removeError;
    if (!RemoveTree(removing, &removeError))
        Log::Warning("Players: " + removeError + "; tried again at the next start");
    return true;
}

std::string Players::FolderOf(const std::string& dataDirectory, std::string_view nameOrId,
                              std::string* error) {
    // Without a players' folder the old layout is still in use, so an empty request means the data
    // directory itself, while a name or id cannot match anything yet.
    if (!IsDirectory(Root(dataDirectory))) {
        if (nameOrId.empty()) return dataDirectory;
        Fail(error,
             "no players in " + dataDirectory + " yet (the game makes them at its next start)");
        return "";
    }
    if (nameOrId.empty()) {
        const std::string last = Last(dataDirectory);
        if (!last.empty()) return Folder(dataDirectory, last);
        Fail(error, "no player in " + Root(dataDirectory));
        return "";
    }
    const std::optional<Player> player = Find(dataDirectory, nameOrId);
    if (!player) {
        Fail(error, "no player called " + std::string(nameOrId) + " in " + dataDirectory);
        return "";
    }
    return Folder(dataDirectory, player->id);
}

std::string Players::ListText(const std::string& dataDirectory) {
    std::string text;
    const std::string last = Last(dataDirectory);
    // CleanPlayerName refuses tabs and line breaks, so a name cannot upset the columns. A line
    // reads "2", a tab and "Bee", with a further tab and "last" for one player.
    for (const Player& p : List(dataDirectory))
        text += p.id + "\t" + p.name + (p.id == last ? "\tlast\n" : "\n");
    return text;
}

std::string Players::StartFolder(const std::string& dataDirectory, bool mayChange,
                                 std::string* error) {
    // Without `mayChange` nothing is written, and the folder is found only if an earlier start has
    // already made the layout.
    if (mayChange && !EnsureLayout(dataDirectory, error)) return "";
    if (!IsDirectory(Root(dataDirectory))) {
        // Fills in a reason only when the caller's text is empty, so one that is already there is
        // kept.
        if (error && error->empty()) *error = "no players' folder and no lock to make one";
        return "";
    }
    const std::string last = Last(dataDirectory);
    if (last.empty()) {
        if (error) *error = "no player in " + Root(dataDirectory);
        return "";
    }
    return Folder(dataDirectory, last);
}

std::string Players::Last(const std::string& dataDirectory) {
    // Empty is returned only when there are no players. The stored id counts only if it is in the
    // list, so a missing, damaged or outdated last.txt gives the player with the lowest id.
    const std::vector<Player> players = List(dataDirectory);
    if (players.empty()) return "";
    std::string last =
        ReadFile(Root(dataDirectory) + "/" + std::string(kLastFile), nullptr, 64).value_or("");
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    for (const Player& p : players)
        if (p.id == last) return last;
    return players.front().id;
}

void Players::SetLast(const std::string& dataDirectory, const std::string& id) {
    // The id is not checked here, because Last checks it when reading. A failed write costs only
    // the memory of who played last, so it is logged and play goes on.
    std::string error;
    if (!WriteFileAtomic(Root(dataDirectory) + "/" + std::string(kLastFile), id + "\n", &error))
        Log::Warning("Players: cannot keep the last player (" + error + ")");
}

// The hook stays in force for later calls until it is replaced. Passing nullptr makes it empty,
// and Step then lets every step go ahead.
void Players::SetStepHook(std::function<bool(std::string_view step)> hook) {
    g_stepHook = std::move(hook);
}

}  // namespace numerate::platform
