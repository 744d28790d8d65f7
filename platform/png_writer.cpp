// PNG encoding through stb_image_write into memory; the file is written by WriteFileAtomic.
#include "platform/png_writer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"

#if NUMERATE_HAVE_ZLIB
#include <zlib.h>

namespace {
// stb_image_write's hook for another deflate: a buffer of malloc (which it frees), or null.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int quality) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), std::min(quality, 9)) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS ZlibCompress
#endif

// The implementation lives in this one file, without its stdio functions (the file is
// written here, through the project's file system), with zlib's deflate where the build has
// it (see CMakeLists.txt).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace numerate::platform {
namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}
}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) return {};
    return png;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    const std::string png = EncodePng(width, height, rgba);
    if (png.empty()) {
        if (error)
            *error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture of " + std::to_string(rgba.size()) + " bytes as PNG";
        return false;
    }
    return WriteFileAtomic(path, png, error);
}

}  // namespace numerate::platform
