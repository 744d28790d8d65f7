// A file system that hands every call to another one (the real one by default): a test, or
// a tool that stages a fault, overrides only the calls it changes.
#pragma once

#include "platform/files.h"

namespace numerate::platform {

// Passes each call overridden here, arguments unchanged, to the wrapped file system and returns
// its result, so output parameters and error text are whatever that one leaves in them. A handle
// from CreateTemporary belongs to the wrapped file system, and Write, Sync and Close hand it back
// there, so a subclass that makes handles of its own has to override those calls together. An
// override sees calls made through this object, not those the wrapped file system makes on itself.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner = FileSystem::Real()) : inner_(inner) {}

    bool CreateTemporary(const std::string& target, std::optional<unsigned> mode, Handle& handle,
                         std::string& temp, std::string* error) override {
        return inner_.CreateTemporary(target, mode, handle, temp, error);
    }
    bool Write(Handle h, std::string_view b, std::string* e) override {
        return inner_.Write(h, b, e);
    }
    bool Sync(Handle h, std::string* e) override { return inner_.Sync(h, e); }
    bool Close(Handle h, std::string* e) override { return inner_.Close(h, e); }
    bool Rename(const std::string& f, const std::string& t, std::string* e) override {
        return inner_.Rename(f, t, e);
    }
    bool Remove(const std::string& p, std::string* e) override { return inner_.Remove(p, e); }
    bool SyncDirectory(const std::string& p, std::string* e) override {
        return inner_.SyncDirectory(p, e);
    }
    std::optional<std::string> ReadAll(const std::string& p, size_t maxBytes,
                                       std::string* e) override {
        return inner_.ReadAll(p, maxBytes, e);
    }
    bool Exists(const std::string& p) override { return inner_.Exists(p); }
    std::optional<unsigned> Mode(const std::string& p) override { return inner_.Mode(p); }
    std::optional<std::string> ResolveLinks(const std::string& p, std::string* e) override {
        return inner_.ResolveLinks(p, e);
    }
    bool DirectoryExists(const std::string& p) override { return inner_.DirectoryExists(p); }
    bool CreateDirectories(const std::string& p, std::string* e) override {
        return inner_.CreateDirectories(p, e);
    }

protected:
    // An override passes a call on through this; calling its own method by name instead would
    // recurse.
    FileSystem& inner() { return inner_; }

private:
    // Not owned: the wrapped file system must outlive this object.
    FileSystem& inner_;
};

}  // namespace numerate::platform
