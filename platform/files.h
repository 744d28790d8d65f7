// Files: a small file-system interface with a replaceable process-wide instance (the real
// POSIX one by default), an atomic whole-file write, and a fault-injecting wrapper with which
// tests interrupt a write at every step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numerate::platform {

// The primitives. Each one that can fail returns false (or nullopt) and, when `error` is not
// null, stores a one-line reason ("rename a -> b: No space left on device").
class FileSystem {
public:
    using Handle = int;  // an open file of this file system

    virtual ~FileSystem() = default;

    // Creates the file or truncates it, for writing.
    virtual bool OpenForWrite(const std::string& path, Handle& handle, std::string* error) = 0;
    // Writes all of `bytes` (a short write is retried until done or failed).
    virtual bool Write(Handle handle, std::string_view bytes, std::string* error) = 0;
    // Flushes the file's data to the disk (fsync).
    virtual bool Sync(Handle handle, std::string* error) = 0;
    // Releases the handle, also when it reports a failure.
    virtual bool Close(Handle handle, std::string* error) = 0;
    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to, std::string* error) = 0;
    virtual bool Remove(const std::string& path, std::string* error) = 0;
    // Flushes a directory's entries (after a rename in it) to the disk.
    virtual bool SyncDirectory(const std::string& path, std::string* error) = 0;
    virtual std::optional<std::string> ReadAll(const std::string& path, std::string* error) = 0;
    // True for an existing entry that is not a directory.
    virtual bool Exists(const std::string& path) = 0;
    virtual bool DirectoryExists(const std::string& path) = 0;
    // Creates the directory and any missing parents; true when it exists afterwards.
    virtual bool CreateDirectories(const std::string& path, std::string* error) = 0;

    // The instance every helper below uses.
    static FileSystem& Current();
    // Replaces it (tests); nullptr restores the real one. The caller keeps ownership.
    static void SetCurrent(FileSystem* fileSystem);
    // The real file system of the process.
    static FileSystem& Real();
};

// Installs a file system for its lifetime and restores the previous one afterwards.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& fileSystem);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    FileSystem* previous_;
};

// Replaces the file at `path` with `bytes` so that a reader (or the next start after a
// crash) finds either the old contents or the new ones, never a mixture: the bytes go to
// "<path>.tmp" in the same directory, which is flushed, closed and renamed over `path`, and
// the directory is flushed. On any failure before the rename the temporary file is removed,
// the old file is untouched and false is returned with the reason in *error. A failure to
// flush the directory after the rename only logs a warning: the new contents are in place.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The whole file, or nullopt when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

}  // namespace numerate::platform
