// A PNG encoder for screenshots and charts: 8-bit RGBA, each row filtered by
// stb_image_write and the whole deflated (zlib on the Linux desktop, stb's own deflate in the
// browser and on Windows: the same pixels, files of other sizes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace numerate::platform {

// The PNG file of a `width` x `height` picture, rows top to bottom, 4 bytes a pixel; empty
// when the size does not match the pixels or the encoder fails.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Encodes the picture and replaces `path` with it through WriteFileAtomic: a reader finds
// the old file or the whole new one, and a failed write leaves the old one as it was.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace numerate::platform
