// What the browser page provides the game: the persistent data folder kept in the browser's
// IndexedDB (loaded once before the scene is built, written back after every save), the
// browser's language, and the page's own signals (first frame drawn) that its tests read.
#pragma once

#include <string>

#include "platform/files.h"

namespace numerate::platform::web {

// Mounts the browser's storage at `path` and starts loading what it holds; the contents
// are in place once DataFolderState() is no longer Loading.
void MountDataFolder(const std::string& path);

enum class DataFolderState { Loading, Ready, Failed };
// Failed: the browser refused its storage (private mode, no IndexedDB); the folder then
// works for this page only, and the reason is in the log.
DataFolderState DataFolderStateNow();

// The real file system, whose directory flush (the last step of every atomic write) and
// removals also write the data folder back to the browser's storage. Writes back never
// overlap: one asked for while another runs follows it.
class SyncingFileSystem final : public FileSystem {
public:
    explicit SyncingFileSystem(FileSystem& inner) : inner_(inner) {}

    bool OpenForWrite(const std::string& path, Handle& handle, std::string* error) override {
        return inner_.OpenForWrite(path, handle, error);
    }
    bool Write(Handle handle, std::string_view bytes, std::string* error) override {
        return inner_.Write(handle, bytes, error);
    }
    bool Sync(Handle handle, std::string* error) override { return inner_.Sync(handle, error); }
    bool Close(Handle handle, std::string* error) override { return inner_.Close(handle, error); }
    bool Rename(const std::string& from, const std::string& to, std::string* error) override {
        return inner_.Rename(from, to, error);
    }
    bool Remove(const std::string& path, std::string* error) override;
    bool SyncDirectory(const std::string& path, std::string* error) override;
    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        return inner_.ReadAll(path, error);
    }
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
    bool CreateDirectories(const std::string& path, std::string* error) override {
        return inner_.CreateDirectories(path, error);
    }

private:
    FileSystem& inner_;
};

// Starts writing the data folder back to the browser's storage.
void WriteBackDataFolder();

// The browser's preferred language as a locale name ("ru-RU"); empty when it gives none.
std::string BrowserLanguage();

// Tells the page that the game's first frame is drawn (the loading note goes away).
void SignalFirstFrame();

}  // namespace numerate::platform::web
