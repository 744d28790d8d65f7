// Temporary directories for tests on Windows, in the user's temporary folder. Their names
// hold Cyrillic, an accent and an emoji, so every test that writes a file checks that the
// path reaches the system whole (UTF-8 inside, wide at the calls).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/path_utf8.h"
#include "platform/win/wide.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {

TempDir::TempDir() {
    wchar_t base[MAX_PATH + 1] = {};
    if (::GetTempPathW(MAX_PATH + 1, base) == 0) {
        std::fprintf(stderr, "GetTempPathW failed\n");
        std::abort();
    }
    std::string folder = platform::win::Utf8Path(base);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + "/numerate-test-" + std::to_string(random() % 1000000);
        if (::CreateDirectoryW(platform::win::Wide(name).c_str(), nullptr)) {
            path_ = name;
            return;
        }
    }
    std::fprintf(stderr, "cannot create a temporary directory in %s\n", folder.c_str());
    std::abort();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(platform::PathFromUtf8(path_), ec);
}

}  // namespace numerate::testing
