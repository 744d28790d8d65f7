// The real file system (POSIX calls) and the helpers built on the current one.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace numerate::platform {
namespace {

bool Fail(std::string* error, const std::string& what, int errorNumber) {
    if (error) *error = what + ": " + std::strerror(errorNumber);
    return false;
}

class PosixFileSystem final : public FileSystem {
public:
    bool OpenForWrite(const std::string& path, Handle& handle, std::string* error) override {
        int fd;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return Fail(error, "open " + path, errno);
        handle = fd;
        return true;
    }

    bool Write(Handle handle, std::string_view bytes, std::string* error) override {
        const char* p = bytes.data();
        size_t left = bytes.size();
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
        if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, "rename " + from + " -> " + to, errno);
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
        const int syncErrno = errno;
        ::close(fd);
        if (!ok) return Fail(error, "fsync directory " + path, syncErrno);
        return true;
    }

    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            Fail(error, "open " + path, errno);
            return std::nullopt;
        }
        std::string out;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(error, "read " + path, errno);
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return out;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    bool DirectoryExists(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool CreateDirectories(const std::string& path, std::string* error) override {
        if (DirectoryExists(path)) return true;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (DirectoryExists(path)) return true;
        return Fail(error, "create directory " + path, ec ? ec.value() : ENOTDIR);
    }
};

FileSystem* g_current = nullptr;

// The directory that holds `path`, for flushing its entries.
std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

FileSystem& FileSystem::Real() {
    static PosixFileSystem real;
    return real;
}

FileSystem& FileSystem::Current() { return g_current ? *g_current : Real(); }

void FileSystem::SetCurrent(FileSystem* fileSystem) { g_current = fileSystem; }

ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : previous_(g_current) {
    FileSystem::SetCurrent(&fileSystem);
}

ScopedFileSystem::~ScopedFileSystem() { FileSystem::SetCurrent(previous_); }

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    FileSystem& fs = FileSystem::Current();
    // A fixed name: a temporary file left by a crash is reused by the next write rather than
    // piling up beside the data.
    const std::string temp = path + ".tmp";
    FileSystem::Handle handle = -1;
    if (!fs.OpenForWrite(temp, handle, error)) {
        if (fs.Exists(temp)) fs.Remove(temp, nullptr);
        return false;
    }
    bool ok = fs.Write(handle, bytes, error) && fs.Sync(handle, error);
    // Close on every path; its own failure counts only when everything before succeeded.
    std::string closeError;
    const bool closed = fs.Close(handle, &closeError);
    if (ok && !closed) {
        if (error) *error = closeError;
        ok = false;
    }
    ok = ok && fs.Rename(temp, path, error);
    if (!ok) {
        fs.Remove(temp, nullptr);
        return false;
    }
    std::string syncError;
    if (!fs.SyncDirectory(ParentDirectory(path), &syncError)) {
        Log::Warning("WriteFileAtomic: " + path + " written, but the directory was not flushed (" + syncError + ")");
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error) {
    return FileSystem::Current().ReadAll(path, error);
}

bool FileExists(const std::string& path) { return FileSystem::Current().Exists(path); }

bool DirectoryExists(const std::string& path) { return FileSystem::Current().DirectoryExists(path); }

bool CreateDirectories(const std::string& path, std::string* error) {
    return FileSystem::Current().CreateDirectories(path, error);
}

}  // namespace numerate::platform
