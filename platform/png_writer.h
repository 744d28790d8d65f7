// A minimal PNG encoder (8-bit RGBA, stored deflate blocks): enough for screenshots
// without a dependency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace numerate::platform {

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Writes the picture whole (through the atomic file writer when available).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace numerate::platform
