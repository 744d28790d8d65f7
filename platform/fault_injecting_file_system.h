// A file system for tests of any layer: it passes every call to another one (the real one by
// default) and makes a chosen call fail, so a test can interrupt a save at every step.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace numerate::platform {

// The primitives that can fail, as counted by FaultInjectingFileSystem.
enum class FileOp {
    CreateTemporary,
    Write,
    Sync,
    Close,
    Rename,
    Remove,
    SyncDirectory,
    ReadAll,
    CreateDirectories
};
const char* FileOpName(FileOp op);

// Passes every primitive to an inner file system (the real one by default) and makes a
// chosen call fail with the reason "injected failure of <Op>". A failed Write first writes
// half of its bytes, as a full disk does; a failed Close still releases the handle; other
// failed calls do nothing. Exists, DirectoryExists, Mode and ResolveLinks are passed through
// and not counted.
class FaultInjectingFileSystem final : public FileSystem {
public:
    explicit FaultInjectingFileSystem(FileSystem& inner = FileSystem::Real()) : inner_(inner) {}

    // Fails the nth primitive call (1-based) counted from now, whatever its kind; 0 disarms.
    void FailCall(int n);
    // Fails the nth call of `op` (1-based) counted from now.
    void FailOp(FileOp op, int nth = 1);
    // Every primitive call since construction, in order, and how many failed.
    const std::vector<FileOp>& Calls() const { return calls_; }
    int Failures() const { return failures_; }

    bool CreateTemporary(const std::string& target, std::optional<unsigned> mode, Handle& handle,
                         std::string& temp, std::string* error) override;
    bool Write(Handle handle, std::string_view bytes, std::string* error) override;
    bool Sync(Handle handle, std::string* error) override;
    bool Close(Handle handle, std::string* error) override;
    bool Rename(const std::string& from, const std::string& to, std::string* error) override;
    bool Remove(const std::string& path, std::string* error) override;
    bool SyncDirectory(const std::string& path, std::string* error) override;
    std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes,
                                       std::string* error) override;
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    std::optional<unsigned> Mode(const std::string& path) override { return inner_.Mode(path); }
    std::optional<std::string> ResolveLinks(const std::string& path, std::string* error) override {
        return inner_.ResolveLinks(path, error);
    }
    bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
    bool CreateDirectories(const std::string& path, std::string* error) override;

private:
    // Counts the call; true when this one must fail (the reason is then in *error).
    bool ShouldFail(FileOp op, std::string* error);

    FileSystem& inner_;
    std::vector<FileOp> calls_;
    int failures_ = 0;
    int callsUntilFailure_ = 0;  // 0: no failure armed by count
    bool opArmed_ = false;
    FileOp armedOp_ = FileOp::Write;
    int opCallsUntilFailure_ = 0;
};

}  // namespace numerate::platform
