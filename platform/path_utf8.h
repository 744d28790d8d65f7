// Paths are UTF-8 inside the game. std::filesystem reads a narrow string in the system's
// code page on Windows, so every path handed to it goes through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace numerate::platform {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The UTF-8 form of a path, with '/' between its parts on every system.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace numerate::platform
