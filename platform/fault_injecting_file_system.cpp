// Counting and failing file-system calls on purpose.
#include "platform/fault_injecting_file_system.h"

namespace numerate::platform {

const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::CreateTemporary:
            return "CreateTemporary";
        case FileOp::Write:
            return "Write";
        case FileOp::Sync:
            return "Sync";
        case FileOp::Close:
            return "Close";
        case FileOp::Rename:
            return "Rename";
        case FileOp::Remove:
            return "Remove";
        case FileOp::SyncDirectory:
            return "SyncDirectory";
        case FileOp::ReadAll:
            return "ReadAll";
        case FileOp::CreateDirectories:
            return "CreateDirectories";
    }
    return "?";
}

void FaultInjectingFileSystem::FailCall(int n) {
    // Zero and negative counts are stored as 0, which ShouldFail reads as disarmed. A failure
    // armed through FailOp is left as it is.
    callsUntilFailure_ = n > 0 ? n : 0;
}

void FaultInjectingFileSystem::FailOp(FileOp op, int nth) {
    // One operation can be armed at a time, so a second call replaces the first; an nth of zero or
    // less disarms it.
    opArmed_ = nth > 0;
    armedOp_ = op;
    opCallsUntilFailure_ = nth;
}

bool FaultInjectingFileSystem::ShouldFail(FileOp op, std::string* error) {
    // The call is recorded before the verdict, so Calls() lists failed calls too.
    calls_.push_back(op);
    bool fail = false;
    // Testing for a positive count first keeps a spent counter at 0. After FailCall(3) it goes 3,
    // 2, 1, 0: the third call fails and the fourth passes.
    if (callsUntilFailure_ > 0 && --callsUntilFailure_ == 0) fail = true;
    // The order of the tests matters: the countdown moves only for calls of the armed operation.
    // After FailOp(FileOp::Write, 2), the sequence Write, Sync, Write fails at the second Write,
    // and the failure then disarms itself. If both counters run out on the same call, it counts as
    // one failure.
    if (opArmed_ && op == armedOp_ && --opCallsUntilFailure_ == 0) {
        opArmed_ = false;
        fail = true;
    }
    if (!fail) return false;
    ++failures_;
    if (error) *error = std::string("injected failure of ") + FileOpName(op);
    return true;
}

bool FaultInjectingFileSystem::CreateTemporary(const std::string& target,
                                               std::optional<unsigned> mode, Handle& handle,
                                               std::string& temp, std::string* error) {
    if (ShouldFail(FileOp::CreateTemporary, error)) return false;
    return inner_.CreateTemporary(target, mode, handle, temp, error);
}

bool FaultInjectingFileSystem::Write(Handle handle, std::string_view bytes, std::string* error) {
    if (ShouldFail(FileOp::Write, error)) {
        // The null error keeps the injected reason from being overwritten. Half is rounded down,
        // so 9 bytes leave 4 in the file.
        inner_.Write(handle, bytes.substr(0, bytes.size() / 2), nullptr);
        return false;
    }
    return inner_.Write(handle, bytes, error);
}

bool FaultInjectingFileSystem::Sync(Handle handle, std::string* error) {
    if (ShouldFail(FileOp::Sync, error)) return false;
    return inner_.Sync(handle, error);
}

bool FaultInjectingFileSystem::Close(Handle handle, std::string* error) {
    if (ShouldFail(FileOp::Close, error)) {
        // The inner handle is closed for real, since a caller does not close again after a failure
        // and the descriptor would leak.
        inner_.Close(handle, nullptr);
        return false;
    }
    return inner_.Close(handle, error);
}

bool FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to,
                                      std::string* error) {
    if (ShouldFail(FileOp::Rename, error)) return false;
    return inner_.Rename(from, to, error);
}

bool FaultInjectingFileSystem::Remove(const std::string& path, std::string* error) {
    // The entry stays on disk here, so a failed Remove during the cleanup in WriteFileAtomic
    // leaves the temporary file behind.
    if (ShouldFail(FileOp::Remove, error)) return false;
    return inner_.Remove(path, error);
}

bool FaultInjectingFileSystem::SyncDirectory(const std::string& path, std::string* error) {
    if (ShouldFail(FileOp::SyncDirectory, error)) return false;
    return inner_.SyncDirectory(path, error);
}

std::optional<std::string> FaultInjectingFileSystem::ReadAll(const std::string& path,
                                                             size_t maxBytes, std::string* error) {
    if (ShouldFail(FileOp::ReadAll, error)) return std::nullopt;
    return inner_.ReadAll(path, maxBytes, error);
}

bool FaultInjectingFileSystem::CreateDirectories(const std::string& path, std::string* error) {
    if (ShouldFail(FileOp::CreateDirectories, error)) return false;
    return inner_.CreateDirectories(path, error);
}

}  // namespace numerate::platform
