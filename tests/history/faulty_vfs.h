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
    int failedWrites() const { return failedWrites_; }

    static std::atomic<bool> full_;
    static std::atomic<bool> readOnly_;
    static std::atomic<int> failedWrites_;
};

}  // namespace numerate::testing
