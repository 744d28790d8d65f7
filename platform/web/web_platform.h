// What the browser page provides the game: the persistent data folder kept in the browser's
// IndexedDB (loaded once before the scene is built, written back after every frame that
// changed it), the browser's language, and the page's own signals (first frame drawn) that
// its tests read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace numerate::platform::web {

// Mounts the browser's storage at `path` and starts loading what it holds; the contents
// are in place once DataFolderStateNow() is no longer Loading.
void MountDataFolder(const std::string& path);

enum class DataFolderState { Loading, Ready, Failed };
// Failed: the browser refused its storage (site data blocked, no IndexedDB); the folder then
// works for this page only, and the reason is in the log (once) and in StorageReason().
DataFolderState DataFolderStateNow();

// A digest of what the data folder holds: every entry's name, inode, size and modification
// time, in the players' folders too. An atomic write makes a new file under the old name, so every
// save changes it. It allocates nothing (it runs every frame).
uint64_t FolderSignature(const std::string& path);

// Writes the data folder back to the browser's storage when it changed since the last call
// (the page calls it after every frame: a save, the history's writes). Writes back never
// overlap: one asked for while another runs follows it.
void WriteBackWhenChanged(const std::string& path);

// Starts writing the data folder back to the browser's storage.
void WriteBackDataFolder();

// The result of the write-backs finished since the last call: true when the last one was
// stored, false when the browser refused it (it is tried again); nothing when none finished.
std::optional<bool> TakeWriteBackResult();

// Why the storage failed, in the player's words ("the browser's storage for this page is
// full"): of the last refused write-back, or of the storage that could not be opened.
std::string StorageReason();

// Tells the page that the game cannot draw in it (no WebGL): the page says so.
void CannotDraw();

// Asks the browser to keep the page's storage when space runs short (once a page).
void KeepStorage();

// The page's language (<html lang>), as a language tag.
void SetPageLanguage(const std::string& code);

// The browser's preferred language as a locale name ("ru-RU"); empty when it gives none.
std::string BrowserLanguage();

// The browser asks for reduced motion (prefers-reduced-motion: reduce).
bool PrefersReducedMotion();

// Tells the page that the game's first frame is drawn (the loading note goes away).
void SignalFirstFrame();

}  // namespace numerate::platform::web
