// The real file system on Windows: wide calls with UTF-8 paths. A file written atomically is
// a new file beside its target moved over it with MoveFileExW, which replaces an existing
// file (rename() there does not) and returns only once the move is on the disk.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"
#include "platform/path_utf8.h"
#include "platform/win/wide.h"

namespace numerate::platform {
namespace {

// Returns false so that a caller can report and leave in one statement. The caller passes the code
// because the C runtime's calls do not report through GetLastError. A null error drops the text.
bool Fail(std::string* error, const std::string& what, DWORD code) {
    if (error) *error = what + ": " + win::ErrorText(code);
    return false;
}

// The usual limit reads as "1 MiB"; another one is spelled out, so 4096 gives "is larger than 4096
// bytes".
std::string TooLarge(const std::string& path, size_t maxBytes) {
    return path + " is larger than " +
           (maxBytes == kMaxDataFileBytes ? std::string("1 MiB")
                                          : std::to_string(maxBytes) + " bytes");
}

// The Win32 handle still belongs to the descriptor: it must not be closed by itself, since _close
// closes both.
HANDLE OsHandle(FileSystem::Handle handle) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
}

// Closes a handle on every path out of a read.
struct HandleCloser {
    HANDLE h;
    ~HandleCloser() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
};

// A Handle here is a C runtime descriptor made by CreateTemporary; Write and Sync turn it back
// into a Win32 handle, and Close ends both. For an atomic write the order is CreateTemporary,
// Write, Sync, Close, Rename. Close must come before Rename because the temporary file is opened
// without sharing, and Windows refuses to move it while it is open.
class WindowsFileSystem final : public FileSystem {
public:
    // Windows keeps no permission bits: `mode` has nothing to set.
    bool CreateTemporary(const std::string& target, std::optional<unsigned> /*mode*/,
                         Handle& handle, std::string& temp, std::string* error) override {
        static std::mt19937 random{std::random_device{}()};
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = target + ".tmp-";
            // sizeof counts the closing null, so one is taken off to leave the 36 letters and
            // digits. A target "save" gets a name such as "save.tmp-k3x9ab", in the same folder
            // and so on the same volume, as Rename needs.
            for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
            // CREATE_NEW fails when the name is taken, which makes the test and the creation one
            // step: no existing file is ever overwritten.
            const HANDLE h = ::CreateFileW(win::Wide(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                const DWORD code = ::GetLastError();
                // Only a taken name is worth another draw. Other errors, such as a missing folder,
                // would come back with a new name too.
                if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
                return Fail(error, "create a temporary file beside " + target, code);
            }
            const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
            // On success the descriptor owns h. On failure h is still ours, and it is closed
            // before the delete, which its lack of sharing would otherwise block.
            if (fd < 0) {
                ::CloseHandle(h);
                ::DeleteFileW(win::Wide(name).c_str());
                return Fail(error, "create a temporary file beside " + target,
                            ERROR_TOO_MANY_OPEN_FILES);
            }
            handle = fd;
            temp = std::move(name);
            return true;
        }
        return Fail(error, "create a temporary file beside " + target, ERROR_FILE_EXISTS);
    }

    bool Write(Handle handle, std::string_view bytes, std::string* error) override {
        const char* p = bytes.data();
        size_t left = bytes.size();
        // WriteFile takes a 32-bit count, so the bytes go in chunks of at most 1 GiB: 2.5 GiB goes
        // as 1, 1 and 0.5. The loop advances by what was written, so a short write is continued.
        // Empty input writes nothing and succeeds.
        while (left > 0) {
            const DWORD chunk = static_cast<DWORD>(left > (1u << 30) ? (1u << 30) : left);
            DWORD written = 0;
            if (!::WriteFile(OsHandle(handle), p, chunk, &written, nullptr))
                return Fail(error, "write", ::GetLastError());
            p += written;
            left -= written;
        }
        return true;
    }

    bool Sync(Handle handle, std::string* error) override {
        // Has to come before the rename, or after a power cut the target's name could lead to a
        // file whose bytes never reached the disk.
        if (!::FlushFileBuffers(OsHandle(handle))) return Fail(error, "flush", ::GetLastError());
        return true;
    }

    bool Close(Handle handle, std::string* error) override {
        // _close reports through errno, not GetLastError, hence the fixed code.
        if (::_close(handle) != 0) return Fail(error, "close", ERROR_INVALID_HANDLE);
        return true;
    }

    bool Rename(const std::string& from, const std::string& to, std::string* error) override {
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a
        // copy, which would not be atomic.
        if (!::MoveFileExW(win::Wide(from).c_str(), win::Wide(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Fail(error, "rename " + from + " -> " + to, ::GetLastError());
        return true;
    }

    bool Remove(const std::string& path, std::string* error) override {
        // A file that is not there counts as a failure too.
        if (!::DeleteFileW(win::Wide(path).c_str()))
            return Fail(error, "remove " + path, ::GetLastError());
        return true;
    }

    // A folder cannot be flushed on Windows; MOVEFILE_WRITE_THROUGH has put the move on the
    // disk already.
    bool SyncDirectory(const std::string& /*path*/, std::string* /*error*/) override {
        return true;
    }

    // Gives nothing on failure, while an empty file gives an empty string; callers must tell the
    // two apart.
    std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes,
                                       std::string* error) override {
        const std::wstring wide = win::Wide(path);
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        // Opening a folder this way would fail with a bare "access denied", so it is named first.
        // When the attributes cannot be read, the open below reports why.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (error) *error = path + " is a directory, not a regular file";
            return std::nullopt;
        }
        // Sharing for delete lets another program rename or replace the file while it is being
        // read.
        HandleCloser file{::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (file.h == INVALID_HANDLE_VALUE) {
            Fail(error, "open " + path, ::GetLastError());
            return std::nullopt;
        }
        // A pipe or a device (NUL, CON, COM1) is not a save file.
        if (::GetFileType(file.h) != FILE_TYPE_DISK) {
            if (error) *error = path + " is a special file, not a regular file";
            return std::nullopt;
        }
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file.h, &size)) {
            Fail(error, "stat " + path, ::GetLastError());
            return std::nullopt;
        }
        // Refuses a large file before any memory is reserved for it. A file of exactly maxBytes
        // passes.
        if (static_cast<uint64_t>(size.QuadPart) > maxBytes) {
            if (error) *error = TooLarge(path, maxBytes);
            return std::nullopt;
        }
        std::string out;
        out.reserve(static_cast<size_t>(size.QuadPart));
        char buffer[16384];
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(file.h, buffer, sizeof buffer, &n, nullptr)) {
                Fail(error, "read " + path, ::GetLastError());
                return std::nullopt;
            }
            // Zero bytes from a successful read mean the end of the file; the size taken earlier
            // is only used for the first check and the reserve.
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (static_cast<size_t>(n) > maxBytes - out.size()) {
                if (error) *error = TooLarge(path, maxBytes);
                return std::nullopt;
            }
            // The check above keeps out no longer than maxBytes, so its subtraction cannot wrap.
            // With a limit of 100 and 90 bytes read, 10 more fit and 11 are refused.
            out.append(buffer, n);
        }
        return out;
    }

    bool Exists(const std::string& path) override {
        const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::optional<unsigned> Mode(const std::string& /*path*/) override { return std::nullopt; }

    // A link is replaced as a file is: Windows links are rare in a data folder.
    std::optional<std::string> ResolveLinks(const std::string& path,
                                            std::string* /*error*/) override {
        return path;
    }

    bool DirectoryExists(const std::string& path) override {
        const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first
        // test a missing path would pass for a folder.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool CreateDirectories(const std::string& path, std::string* error) override {
        if (DirectoryExists(path)) return true;
        std::error_code ec;
        std::filesystem::create_directories(PathFromUtf8(path), ec);
        // The folder itself decides, not ec: if another process made it meanwhile, that is a
        // success.
        if (DirectoryExists(path)) return true;
        if (error)
            *error = "create directory " + path + ": " + (ec ? ec.message() : "not a directory");
        return false;
    }
};

}  // namespace

FileSystem& FileSystem::Real() {
    // Built on the first call and shared by all callers, who get a reference and do not own it.
    static WindowsFileSystem real;
    return real;
}

}  // namespace numerate::platform
