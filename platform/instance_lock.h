// One program at a time on a data directory: an advisory lock on a file in it, held for as
// long as the lock object lives. A second program that finds it held leaves the files alone.
#pragma once

#include <string>

namespace numerate::platform {

class InstanceLock {
public:
    enum class Outcome {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock could be taken (a read-only directory): run without one
    };

    // Locks "<directory>/numerate.lock" (creating it), without waiting. For Unavailable the
    // reason is in *error.
    static InstanceLock Acquire(const std::string& directory, std::string* error = nullptr);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome outcome() const { return outcome_; }
    // The lock file's path.
    const std::string& path() const { return path_; }

private:
    InstanceLock(Outcome outcome, int fd, std::string path)
        : outcome_(outcome), fd_(fd), path_(std::move(path)) {}
    void Release();

    Outcome outcome_ = Outcome::Unavailable;
    int fd_ = -1;
    std::string path_;
};

}  // namespace numerate::platform
