// A fresh temporary directory for one test, removed with everything in it on destruction.
#pragma once

#include <string>

namespace numerate::testing {

class TempDir {
public:
    // Creates "<TMPDIR or /tmp>/numerate-test-XXXXXX"; aborts the test run when it cannot.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing separator.
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace numerate::testing
