// The real file system (POSIX calls) and the helpers built on the current one.
#include "platform/files.h"

#ifndef _WIN32  // Windows: platform/win/files_win.cpp
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace numerate::platform {
namespace {

#ifndef _WIN32
// Returns false so that a failing method can end with one return statement. The methods that give
// an optional ignore the result and return nullopt themselves. The error number is a parameter
// because cleanup calls such as close may overwrite errno before the message is built.
bool Fail(std::string* error, const std::string& what, int errorNumber) {
    if (error) *error = what + ": " + std::strerror(errorNumber);
    return false;
}

// Called only once S_ISREG has failed, so regular files need no case here. Links don't either,
// since open has already followed them.
const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// Only the bound kMaxDataFileBytes is worded as 1 MiB; a bound of 500 reads as "500 bytes".
std::string TooLarge(const std::string& path, size_t maxBytes) {
    return path + " is larger than " +
           (maxBytes == kMaxDataFileBytes ? std::string("1 MiB")
                                          : std::to_string(maxBytes) + " bytes");
}

// The bits of a newly created file: 0666 less the process's umask (read by setting it back).
unsigned NewFileMode() {
    // umask can only be read by setting it, hence the second call that puts the old value back.
    // With a mask of 022 the result is 0644, with 077 it is 0600.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// Keeps no state of its own: a Handle is the plain file descriptor. The one made by
// CreateTemporary stays open until the caller passes it to Close, while ReadAll and SyncDirectory
// close their own on every way out.
class PosixFileSystem final : public FileSystem {
public:
    bool CreateTemporary(const std::string& target, std::optional<unsigned> mode, Handle& handle,
                         std::string& temp, std::string* error) override {
        // mkostemp overwrites the six X characters in place, so afterwards this string holds the
        // real name. Staying in the target's directory keeps both names on one file system, which
        // rename requires.
        std::string name = target + ".tmp-XXXXXX";
        int fd;
        do {
            fd = ::mkostemp(name.data(), O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return Fail(error, "create a temporary file beside " + target, errno);
        // mkstemp makes the file 0600; give it the bits the file it replaces has.
        if (::fchmod(fd, static_cast<mode_t>(mode ? *mode : NewFileMode())) != 0) {
            // Saved first, because close and unlink can change errno.
            const int chmodErrno = errno;
            ::close(fd);
            ::unlink(name.c_str());
            return Fail(error, "set the permissions of " + name, chmodErrno);
        }
        // The outputs are set only on success. From here on the caller must close the handle and
        // rename or remove the file.
        handle = fd;
        temp = std::move(name);
        return true;
    }

    bool Write(Handle handle, std::string_view bytes, std::string* error) override {
        const char* p = bytes.data();
        size_t left = bytes.size();
        // write may take fewer bytes than asked: if 60 of 100 are taken, the pointer moves on by
        // 60 and the next round offers 40. Empty input skips the loop and succeeds.
        while (left > 0) {
            const ssize_t n = ::write(handle, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Fail(error, "write", errno);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Sync(Handle handle, std::string* error) override {
        if (::fsync(handle) != 0) return Fail(error, "fsync", errno);
        return true;
    }

    bool Close(Handle handle, std::string* error) override {
        // Never retried on EINTR: on Linux the descriptor is released either way.
        if (::close(handle) != 0 && errno != EINTR) return Fail(error, "close", errno);
        return true;
    }

    bool Rename(const std::string& from, const std::string& to, std::string* error) override {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return Fail(error, "rename " + from + " -> " + to, errno);
        return true;
    }

    bool Remove(const std::string& path, std::string* error) override {
        if (::unlink(path.c_str()) != 0) return Fail(error, "remove " + path, errno);
        return true;
    }

    bool SyncDirectory(const std::string& path, std::string* error) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Fail(error, "open directory " + path, errno);
        const bool ok = ::fsync(fd) == 0;
        // Kept before close can change errno; it is read only if the flush failed.
        const int syncErrno = errno;
        ::close(fd);
        if (!ok) return Fail(error, "fsync directory " + path, syncErrno);
        return true;
    }

    std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes,
                                       std::string* error) override {
        int fd;
        // Not blocking: opening a named pipe would otherwise wait for a writer for ever.
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            Fail(error, "open " + path, errno);
            return std::nullopt;
        }
        struct stat st;
        // Asks the open descriptor, not the path, so the type and size checked belong to the very
        // file that is read below, even if the path is replaced meanwhile.
        if (::fstat(fd, &st) != 0) {
            Fail(error, "stat " + path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) {
            if (error) *error = path + " is " + KindName(st.st_mode) + ", not a regular file";
            ::close(fd);
            return std::nullopt;
        }
        if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
            if (error) *error = TooLarge(path, maxBytes);
            ::close(fd);
            return std::nullopt;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::string out;
        // Only a hint to avoid regrowing. The loop reads until end of file, whatever size was
        // reported.
        out.reserve(static_cast<size_t>(st.st_size));
        char buffer[16384];
        // The text never exceeds maxBytes, so the subtraction in the bound check cannot wrap. With
        // a bound of 10 and 8 bytes held, a read of 3 is refused because only 2 more fit.
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(error, "read " + path, errno);
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (static_cast<size_t>(n) > maxBytes - out.size()) {
                if (error) *error = TooLarge(path, maxBytes);
                ::close(fd);
                return std::nullopt;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return out;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        // stat follows links, so a link whose target is missing counts as not existing.
        return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    std::optional<unsigned> Mode(const std::string& path) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        // Drops the file type bits: 0100644 becomes 0644.
        return static_cast<unsigned>(st.st_mode & 07777);
    }

    std::optional<std::string> ResolveLinks(const std::string& path, std::string* error) override {
        std::string current = path;
        // The kernel's own bound on a chain of links.
        for (int hop = 0; hop < 40; ++hop) {
            struct stat st;
            // A missing entry ends the chain as well as a plain one, so a save can create the file
            // a dangling link names.
            if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
            // Some file systems report a size of 0 for a link, hence the fallback length. readlink
            // adds no terminator; the resize below cuts the string to the count it returns.
            std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
            if (n < 0) return current;
            target.resize(static_cast<size_t>(n));
            // A relative target counts from the link's own directory: /data/save pointing to
            // real/save gives /data/real/save. A link path without a slash needs no prefix.
            if (!target.empty() && target.front() != '/') {
                const size_t slash = current.find_last_of('/');
                if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
            }
            current = std::move(target);
        }
        Fail(error, "follow the links at " + path, ELOOP);
        return std::nullopt;
    }

    bool DirectoryExists(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool CreateDirectories(const std::string& path, std::string* error) override {
        if (DirectoryExists(path)) return true;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // The outcome is judged by whether the directory is there, so one that another process
        // made in the meantime is a success.
        if (DirectoryExists(path)) return true;
        return Fail(error, "create directory " + path, ec ? ec.value() : ENOTDIR);
    }
};
#endif

// Null stands for the real file system. The pointer is not owned, so an installed instance must
// outlive its use.
FileSystem* g_current = nullptr;

// The directory that holds `path`, for flushing its entries.
std::string ParentDirectory(const std::string& path) {
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", the working directory.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

#ifndef _WIN32
FileSystem& FileSystem::Real() {
    static PosixFileSystem real;
    return real;
}
#endif

FileSystem& FileSystem::Current() {
    return g_current ? *g_current : Real();
}

void FileSystem::SetCurrent(FileSystem* fileSystem) {
    g_current = fileSystem;
}

// Saves the raw pointer, null included, before replacing it. Nested scopes must therefore end in
// reverse order.
ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : previous_(g_current) {
    FileSystem::SetCurrent(&fileSystem);
}

ScopedFileSystem::~ScopedFileSystem() {
    FileSystem::SetCurrent(previous_);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    FileSystem& fs = FileSystem::Current();
    // Through a link to its target: the link stays, the file it names is replaced.
    const std::optional<std::string> resolved = fs.ResolveLinks(path, error);
    if (!resolved) return false;
    const std::string& target = *resolved;
    std::string temp;
    FileSystem::Handle handle = -1;
    // Without an old file Mode gives nullopt and the new one gets default bits. A failure here
    // leaves nothing to remove.
    if (!fs.CreateTemporary(target, fs.Mode(target), handle, temp, error)) return false;
    // The flush must come before the rename; otherwise a crash could leave the new name on a file
    // whose data never reached the disk.
    bool ok = fs.Write(handle, bytes, error) && fs.Sync(handle, error);
    // Close on every path; its own failure counts only when everything before succeeded.
    std::string closeError;
    // A separate string keeps a close failure from overwriting the reason of an earlier one.
    const bool closed = fs.Close(handle, &closeError);
    if (ok && !closed) {
        if (error) *error = closeError;
        ok = false;
    }
    ok = ok && fs.Rename(temp, target, error);
    if (!ok) {
        // Passes no error string, so the reason already stored survives.
        fs.Remove(temp, nullptr);
        return false;
    }
    std::string syncError;
    if (!fs.SyncDirectory(ParentDirectory(target), &syncError)) {
        Log::Warning("WriteFileAtomic: " + path + " written, but the directory was not flushed (" +
                     syncError + ")");
    }
    return true;
}

// This and the helpers below look up the current instance at each call, so a replacement takes
// effect at once.
std::optional<std::string> ReadFile(const std::string& path, std::string* error, size_t maxBytes) {
    return FileSystem::Current().ReadAll(path, maxBytes, error);
}

bool FileExists(const std::string& path) {
    return FileSystem::Current().Exists(path);
}

bool DirectoryExists(const std::string& path) {
    return FileSystem::Current().DirectoryExists(path);
}

bool CreateDirectories(const std::string& path, std::string* error) {
    return FileSystem::Current().CreateDirectories(path, error);
}

}  // namespace numerate::platform
