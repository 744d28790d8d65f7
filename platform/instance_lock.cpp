// The data directory's lock: flock on a file of its own, released with the descriptor (also
// when the process dies).
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace numerate::platform {

// Takes the data directory's lock by opening or creating the lock file and calling flock on it
// without blocking, retrying either call when a signal interrupts it. The object owns the
// descriptor only when the outcome is Held; otherwise fd_ is -1 and there is nothing to close. A
// lock held elsewhere is reported by the outcome alone, while the failures also fill *error.
InstanceLock InstanceLock::Acquire(const std::string& directory, std::string* error) {
    std::string path = directory + "/numerate.lock";
    int fd;
    do {
        // O_CLOEXEC keeps an exec'd child from inheriting the descriptor and with it the lock;
        // O_NOFOLLOW makes the open fail if the last path component is a symbolic link.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error) *error = "open " + path + ": " + std::strerror(errno);
        return InstanceLock(Outcome::Unavailable, -1, std::move(path));
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return InstanceLock(Outcome::Held, fd, std::move(path));
    // Saved before close, which may overwrite errno.
    const int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) return InstanceLock(Outcome::HeldElsewhere, -1, std::move(path));
    if (error) *error = "lock " + path + ": " + std::strerror(lockErrno);
    return InstanceLock(Outcome::Unavailable, -1, std::move(path));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // Closes this object's own descriptor first; overwriting fd_ would leak it and leave its
        // lock held.
        Release();
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    Release();
}

void InstanceLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
}

}  // namespace numerate::platform
