// The data directory's lock on Windows: LockFileEx on a file of its own, released with the
// handle (also when the process dies). The handle is kept as a C runtime descriptor. The
// holder's window is raised through a named pipe, named after the user and the directory.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <thread>
#include <utility>

#include "platform/instance_lock.h"
#include "platform/win/wide.h"

namespace numerate::platform {

// Lets one process at a time own a data directory, and lets a later start ask the owner to run its
// raise callback. Acquire tries the lock once and reports it held, held elsewhere or unavailable,
// with an error text only for the last. The owner then calls ListenForRaise, which serves a pipe
// from a thread of its own; a process that was refused calls AskHolderToRaise with the same
// directory, so both arrive at the same pipe name. Release stops that thread before it gives up
// the lock.
InstanceLock InstanceLock::Acquire(const std::string& directory, std::string* error) {
    std::string path = directory + "/numerate.lock";
    // Sharing is wide open so that a second process can open the file too; the lock below, not the
    // open, decides who holds the directory.
    const HANDLE h = ::CreateFileW(win::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = "open " + path + ": " + win::ErrorText(::GetLastError());
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    // Offset zero with the largest length covers the whole range, which works on an empty file as
    // well.
    OVERLAPPED whole{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                      &whole)) {
        // Read before CloseHandle, which may change the last error.
        const DWORD code = ::GetLastError();
        ::CloseHandle(h);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION ||
            code == ERROR_IO_PENDING)
            return InstanceLock(Outcome::HeldElsewhere, -1, std::move(path));
        if (error) *error = "lock " + path + ": " + win::ErrorText(code);
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    // On success the descriptor owns the handle and _close ends both; on failure the handle is
    // still ours to close.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_RDWR);
    if (fd < 0) {
        ::CloseHandle(h);
        if (error) *error = "lock " + path + ": no descriptor left";
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    return InstanceLock(Outcome::Held, fd, std::move(path));
}

namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseAnswer[] = "ok\n";

// One pipe per user and directory (its full path, in one case: the file system ignores
// case). Only its creator may write to a pipe with the default security, so only the same
// user can ask.
std::wstring RaiseChannelName(const std::string& directory) {
    const std::wstring wide = win::Wide(directory);
    std::wstring full(32768, L'\0');
    const DWORD n =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full = n > 0 && n < full.size() ? full.substr(0, n) : wide;
    // "C:/Data/" and "c:\data" both end as "c:\data". A drive root such as "c:\" keeps its
    // backslash, as the loop below stops at three characters.
    for (wchar_t& c : full) {
        if (c == L'/') c = L'\\';
        c = static_cast<wchar_t>(::towlower(c));
    }
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    wchar_t user[257] = {};
    DWORD userSize = 257;
    if (!::GetUserNameW(user, &userSize)) user[0] = L'\0';
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the user and the folder
    for (const std::wstring& part : {std::wstring(user), full})
        for (wchar_t c : part) {
            hash ^= static_cast<uint16_t>(c);
            hash *= 1099511628211ull;
        }
    std::wstring name = L"\\\\.\\pipe\\numerate-raise-";
    // Sixteen hex digits, highest first, so the name has a fixed length whatever the path.
    for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
    return name;
}

}  // namespace

struct InstanceLock::Listener {
    std::wstring name;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    std::atomic<bool> stopping{false};
    std::thread thread;
    ~Listener() {
        // Set before the connection below, so the thread sees it as soon as it wakes.
        stopping = true;
        // A connection of its own ends the wait in ConnectNamedPipe.
        const HANDLE self = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (self != INVALID_HANDLE_VALUE) ::CloseHandle(self);
        // The thread uses the pipe until it returns, so the join comes before the close.
        if (thread.joinable()) thread.join();
        ::CloseHandle(pipe);
    }
};

bool InstanceLock::ListenForRaise(std::function<void()> onRaise, std::string* error) {
    if (outcome_ != Outcome::Held) {
        if (error) *error = "the lock is not held";
        return false;
    }
    // The old listener goes first: its pipe has the same name, and the first-instance flag below
    // would refuse a second one.
    listener_.reset();
    auto listener = std::make_unique<Listener>();
    listener->name = RaiseChannelName(path_.substr(0, path_.rfind('/')));
    listener->pipe = ::CreateNamedPipeW(
        listener->name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64, 64, 0,
        nullptr);
    if (listener->pipe == INVALID_HANDLE_VALUE) {
        if (error) *error = "named pipe: " + win::ErrorText(::GetLastError());
        return false;
    }
    // The thread keeps this plain pointer. It stays valid when the unique_ptr moves, and the
    // destructor joins the thread before the members go.
    Listener* l = listener.get();
    listener->thread = std::thread([l, onRaise = std::move(onRaise)] {
        for (;;) {
            // A client may connect before this call; Windows then reports ERROR_PIPE_CONNECTED,
            // which counts as a connection.
            const bool connected =
                ::ConnectNamedPipe(l->pipe, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED;
            if (l->stopping) return;
            if (connected) {
                char request[sizeof kRaiseRequest] = {};
                DWORD n = 0;
                // One read must bring the whole request, 6 bytes; a shorter or different one gets
                // no answer and is disconnected.
                if (::ReadFile(l->pipe, request, sizeof request - 1, &n, nullptr) &&
                    n == sizeof kRaiseRequest - 1 &&
                    std::memcmp(request, kRaiseRequest, sizeof kRaiseRequest - 1) == 0) {
                    // Runs on the listener's thread, and before the answer, so "ok" tells the
                    // asker that the callback has returned.
                    onRaise();
                    // The flush after the write waits until the client has read the answer;
                    // disconnecting at once would discard it.
                    DWORD written = 0;
                    ::WriteFile(l->pipe, kRaiseAnswer, sizeof kRaiseAnswer - 1, &written, nullptr);
                    ::FlushFileBuffers(l->pipe);
                }
            }
            ::DisconnectNamedPipe(l->pipe);
        }
    });
    listener_ = std::move(listener);
    return true;
}

bool InstanceLock::AskHolderToRaise(const std::string& directory, int timeoutMs) {
    const std::wstring name = RaiseChannelName(directory);
    HANDLE pipe = INVALID_HANDLE_VALUE;
    // One deadline for the whole loop, so repeated waits for a busy pipe share the timeout instead
    // of each starting it anew.
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        const ULONGLONG now = ::GetTickCount64();
        // Busy: the holder is answering another start; wait for its pipe to be free.
        if (::GetLastError() != ERROR_PIPE_BUSY || now >= deadline ||
            !::WaitNamedPipeW(name.c_str(), static_cast<DWORD>(deadline - now)))
            return false;
    }
    DWORD n = 0;
    char answer[sizeof kRaiseAnswer] = {};
    // n is used for both directions: 6 bytes must go out, then 3 must come back. Any failure along
    // the chain means not raised.
    const bool raised = ::WriteFile(pipe, kRaiseRequest, sizeof kRaiseRequest - 1, &n, nullptr) &&
                        n == sizeof kRaiseRequest - 1 &&
                        ::ReadFile(pipe, answer, sizeof answer - 1, &n, nullptr) &&
                        n == sizeof kRaiseAnswer - 1 &&
                        std::memcmp(answer, kRaiseAnswer, sizeof kRaiseAnswer - 1) == 0;
    ::CloseHandle(pipe);
    return raised;
}

InstanceLock::InstanceLock(Outcome outcome, int fd, std::string path)
    : outcome_(outcome), fd_(fd), path_(std::move(path)) {}

// The source is left with -1, so its destructor does not close the lock that has moved here. The
// listener's thread refers to the Listener, not to this object, and runs on undisturbed.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_),
      fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      listener_(std::move(other.listener_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock and listener held so far before taking over the other's; without the
        // self check it would drop its own.
        Release();
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        listener_ = std::move(other.listener_);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    Release();
}

void InstanceLock::StopListening() {
    // Keeps the lock. The reset waits for the thread to end, so this must not be called from
    // onRaise, which runs on it.
    listener_.reset();
}

void InstanceLock::Release() {
    // Stopped first, so that the pipe name is free again before another process can get the lock.
    listener_.reset();
    if (fd_ >= 0) ::_close(fd_);  // the lock goes with the handle
    fd_ = -1;
}

}  // namespace numerate::platform
