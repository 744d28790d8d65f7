// The data directory's lock: flock on a file of its own, released with the descriptor (also
// when the process dies). The holder's window is raised through a socket in the abstract
// namespace (no file; it goes with the process), named after the user and the directory.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace numerate::platform {

#ifndef __EMSCRIPTEN__
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseAnswer[] = "ok\n";

// One name per user and directory (as its real path names it, so that a link to the folder
// reaches the same game).
std::string RaiseChannelName(const std::string& directory) {
    char* real = ::realpath(directory.c_str(), nullptr);
    const std::string key = real ? real : directory;
    std::free(real);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "numerate-raise-%u-%016llx", static_cast<unsigned>(::getuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

socklen_t ChannelAddress(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Only the same user may ask, and be asked: anyone can open a name of this namespace.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

void SetTimeout(int fd, int timeoutMs) {
    timeval t{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

}  // namespace

struct InstanceLock::Listener {
    int fd = -1;
    std::thread thread;
    ~Listener() {
        ::shutdown(fd, SHUT_RDWR);  // ends the wait in accept
        if (thread.joinable()) thread.join();
        ::close(fd);
    }
};

bool InstanceLock::ListenForRaise(std::function<void()> onRaise, std::string* error) {
    if (outcome_ != Outcome::Held) {
        if (error) *error = "the lock is not held";
        return false;
    }
    listener_.reset();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_un address;
    const socklen_t size =
        ChannelAddress(RaiseChannelName(path_.substr(0, path_.rfind('/'))), address);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 4) != 0) {
        if (error) *error = std::string("listen: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    listener_ = std::make_unique<Listener>();
    listener_->fd = fd;
    listener_->thread = std::thread([fd, onRaise = std::move(onRaise)] {
        for (;;) {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // shut down
            }
            SetTimeout(c, 1000);
            char request[sizeof kRaiseRequest] = {};
            const ssize_t n = ::recv(c, request, sizeof request - 1, 0);
            if (n == static_cast<ssize_t>(sizeof kRaiseRequest - 1) &&
                std::memcmp(request, kRaiseRequest, sizeof kRaiseRequest - 1) == 0 &&
                PeerIsThisUser(c)) {
                onRaise();
                ::send(c, kRaiseAnswer, sizeof kRaiseAnswer - 1, MSG_NOSIGNAL);
            }
            ::close(c);
        }
    });
    return true;
}

bool InstanceLock::AskHolderToRaise(const std::string& directory, int timeoutMs) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    SetTimeout(fd, timeoutMs);
    sockaddr_un address;
    const socklen_t size = ChannelAddress(RaiseChannelName(directory), address);
    bool raised = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
        PeerIsThisUser(fd) &&
        ::send(fd, kRaiseRequest, sizeof kRaiseRequest - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kRaiseRequest - 1)) {
        char answer[sizeof kRaiseAnswer] = {};
        raised = ::recv(fd, answer, sizeof answer - 1, MSG_WAITALL) ==
                     static_cast<ssize_t>(sizeof kRaiseAnswer - 1) &&
                 std::memcmp(answer, kRaiseAnswer, sizeof kRaiseAnswer - 1) == 0;
    }
    ::close(fd);
    return raised;
}
#else
// The browser has no second program to raise: a second tab waits for the first instead.
struct InstanceLock::Listener {};
bool InstanceLock::ListenForRaise(std::function<void()>, std::string* error) {
    if (error) *error = "not in the browser";
    return false;
}
bool InstanceLock::AskHolderToRaise(const std::string&, int) {
    return false;
}
#endif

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
    listener_.reset();           // nobody is told to raise a window that is going
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
}

}  // namespace numerate::platform
