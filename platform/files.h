// Files: a small file-system interface with a replaceable process-wide instance (the real
// POSIX one by default), an atomic whole-file write, and a fault-injecting wrapper with which
// tests interrupt a write at every step.
#pragma once

#include <cstddef>
#include <limits>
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

    // Creates a new file for writing beside `target`, under a name no other call or process
    // gets ("<target>.tmp-" and six characters, as mkstemp makes them), which goes to `temp`.
    // Its permission bits are `mode`, or without one those of any new file (0666 less the umask).
    virtual bool CreateTemporary(const std::string& target, std::optional<unsigned> mode,
                                 Handle& handle, std::string& temp, std::string* error) = 0;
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
    // The whole file. Anything but a regular file (a named pipe, a device, a directory) is
    // refused before a byte is read, and so is a file of more than `maxBytes` bytes.
    virtual std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes,
                                               std::string* error) = 0;
    // True for an existing entry that is not a directory.
    virtual bool Exists(const std::string& path) = 0;
    // The permission bits of an existing entry (links followed); nullopt when there is none.
    virtual std::optional<unsigned> Mode(const std::string& path) = 0;
    // Where `path` leads when it is a symbolic link (through a chain of them, to an entry that
    // need not exist yet); `path` itself when it is none. Fails only for a loop of links.
    virtual std::optional<std::string> ResolveLinks(const std::string& path,
                                                    std::string* error) = 0;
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
// crash) finds either the old contents or the new ones, never a mixture: the bytes go to a
// temporary file of a name unique to the call in the same directory, which is flushed, closed
// and renamed over `path`, and the directory is flushed. A symbolic link at `path` is written
// through: its target is replaced and the link stays. The new file keeps the permission bits of
// the old one. On any failure before the rename the temporary file is removed, the old file is
// untouched and false is returned with the reason in *error. A failure to flush the directory
// after the rename only logs a warning: the new contents are in place.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

inline constexpr size_t kUnlimitedRead = std::numeric_limits<size_t>::max();
// The bound for the files the game reads whole at start-up (the save, the string tables).
inline constexpr size_t kMaxDataFileBytes = size_t{1} << 20;  // 1 MiB

// The whole file, or nullopt when it is missing or cannot be read. A named pipe, a device or
// any other entry that is not a regular file is refused before it is read, and so is a file
// of more than `maxBytes` bytes.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kUnlimitedRead);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

}  // namespace numerate::platform
