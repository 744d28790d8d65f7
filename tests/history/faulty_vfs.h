// A file layer for SQLite that passes everything to the system's and fails on demand, as a
// full disk or a read-only directory does. While one lives it is SQLite's default layer.
#pragma once

#include <atomic>

namespace numerate::testing {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every write (database, log, shared memory growth) fails with "database or disk is full".
    void SetFull(bool full) { full_ = full; }
    // Every open of a file for writing fails, as in a read-only directory.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Another program holds the write lock and never lets go: every write waits out the busy
    // timeout and fails with "database is locked". The waits take no real time (the layer's
    // sleep returns at once), so a test of a 2 s timeout runs in an instant.
    void SetLockedByOther(bool locked) { locked_ = locked; }
    int failedWrites() const { return failedWrites_; }
    int waits() const { return waits_; }

    static std::atomic<bool> full_;
    static std::atomic<bool> readOnly_;
    static std::atomic<int> failedWrites_;
    static std::atomic<bool> locked_;
    static std::atomic<int> waits_;
};

}  // namespace numerate::testing
