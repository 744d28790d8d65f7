// The data directory's lock on Windows: LockFileEx on a file of its own, released with the
// handle (also when the process dies). The handle is kept as a C runtime descriptor.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <utility>

#include "platform/instance_lock.h"
#include "platform/win/wide.h"

namespace numerate::platform {

InstanceLock InstanceLock::Acquire(const std::string& directory, std::string* error) {
    std::string path = directory + "/numerate.lock";
    const HANDLE h = ::CreateFileW(win::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = "open " + path + ": " + win::ErrorText(::GetLastError());
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                      &whole)) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(h);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION ||
            code == ERROR_IO_PENDING)
            return InstanceLock(Outcome::HeldElsewhere, -1, std::move(path));
        if (error) *error = "lock " + path + ": " + win::ErrorText(code);
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_RDWR);
    if (fd < 0) {
        ::CloseHandle(h);
        if (error) *error = "lock " + path + ": no descriptor left";
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    return InstanceLock(Outcome::Held, fd, std::move(path));
}

// A second start on Windows says that the game runs; it does not raise the window yet.
struct InstanceLock::Listener {};
bool InstanceLock::ListenForRaise(std::function<void()>, std::string* error) {
    if (error) *error = "not on Windows";
    return false;
}
bool InstanceLock::AskHolderToRaise(const std::string&, int) {
    return false;
}

InstanceLock::InstanceLock(Outcome outcome, int fd, std::string path)
    : outcome_(outcome), fd_(fd), path_(std::move(path)) {}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_),
      fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      listener_(std::move(other.listener_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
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
    listener_.reset();
}

void InstanceLock::Release() {
    listener_.reset();
    if (fd_ >= 0) ::_close(fd_);  // the lock goes with the handle
    fd_ = -1;
}

}  // namespace numerate::platform
