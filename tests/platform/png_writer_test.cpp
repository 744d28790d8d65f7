// The PNG writer: what it writes decodes to exactly the pixels it was given (alpha included),
// a flat frame is small, and the file is replaced whole or not at all. Also built for Windows
// and WebAssembly, whose builds deflate with stb_image_write's own compressor.
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/fault_injecting_file_system.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace numerate::platform;
using numerate::testing::TempDir;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a PNG file's bytes to RGBA; an empty picture when it is not one, or not RGBA.
Picture Decode(const std::string& png) {
    Picture p;
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &p.width, &p.height, &channels, 4);
    if (!data) return {};
    if (channels == 4) p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

Picture Make(const char* kind, int w, int h) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (!std::strcmp(kind, "flat")) {
                px[0] = 0x1e, px[1] = 0x2a, px[2] = 0x3c, px[3] = 255;
            } else if (!std::strcmp(kind, "gradient")) {  // every filter's arithmetic wraps
                px[0] = static_cast<uint8_t>(x * 7), px[1] = static_cast<uint8_t>(y * 13);
                px[2] = static_cast<uint8_t>(x * y), px[3] = static_cast<uint8_t>(255 - x - y);
            } else {  // noise: nothing to compress, every byte value
                for (int c = 0; c < 4; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    px[c] = static_cast<uint8_t>(seed >> 24);
                }
            }
        }
    return p;
}

}  // namespace

TEST(PngWriter, DecodesToTheSamePixels) {
    struct Case {
        const char* kind;
        int w, h;
    };
    const Case cases[] = {{"flat", 1, 1},     {"noise", 1, 1},      {"gradient", 3, 7},
                          {"noise", 5, 300},  {"gradient", 97, 61}, {"flat", 540, 960},
                          {"noise", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture in = Make(c.kind, c.w, c.h);
        const std::string png = EncodePng(c.w, c.h, in.rgba);
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const Picture out = Decode(png);
        EXPECT_EQ(out.width, c.w);
        EXPECT_EQ(out.height, c.h);
        EXPECT_TRUE(out.rgba == in.rgba) << "the decoded pixels differ";
    }
}

TEST(PngWriter, CompressesAFlatFrame) {
    const Picture flat = Make("flat", 540, 960);
    // Stored without compression it would be the 2 MB of its pixels and more.
    EXPECT_LT(EncodePng(540, 960, flat.rgba).size(), flat.rgba.size() / 50);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
    TempDir dir;
    const std::vector<uint8_t> four(4, 255);
    for (auto [w, h, n] : {std::tuple{2, 1, 4}, {0, 1, 0}, {1, -1, 4}, {1, 1, 3}}) {
        std::string error;
        EXPECT_TRUE(EncodePng(w, h, std::vector<uint8_t>(n, 1)).empty());
        EXPECT_FALSE(WritePng(dir.File("x.png"), w, h, std::vector<uint8_t>(n, 1), &error));
        EXPECT_NE(error.find("cannot encode"), std::string::npos) << error;
        EXPECT_FALSE(FileExists(dir.File("x.png")));
    }
    std::string error;
    EXPECT_TRUE(WritePng(dir.File("x.png"), 1, 1, four, &error)) << error;
}

// A full disk, a failed rename: the screenshot that was there stays whole, no temporary file
// is left, and the reason comes back.
TEST(PngWriter, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.File("shot.png");
    const Picture old = Make("gradient", 40, 30), next = Make("noise", 40, 30);
    ASSERT_TRUE(WritePng(path, old.width, old.height, old.rgba, nullptr));
    const std::optional<std::string> before = ReadFile(path);
    ASSERT_TRUE(before);
    for (FileOp op : {FileOp::CreateTemporary, FileOp::Write, FileOp::Sync, FileOp::Rename}) {
        SCOPED_TRACE(FileOpName(op));
        FaultInjectingFileSystem faulty;
        ScopedFileSystem scoped(faulty);
        faulty.FailOp(op);
        std::string error;
        EXPECT_FALSE(WritePng(path, next.width, next.height, next.rgba, &error));
        EXPECT_NE(error.find("injected failure"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path), before);
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
    // A file where the folder should be; a folder that cannot be written (unless the tests
    // run as root, who may write anyway).
    {
        std::string error;
        EXPECT_FALSE(WritePng(path + "/shot.png", 1, 1, {1, 2, 3, 255}, &error));
        EXPECT_FALSE(error.empty());
    }
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (geteuid() != 0) {
        const std::string locked = dir.File("locked");
        ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
        std::string error;
        EXPECT_FALSE(WritePng(locked + "/shot.png", 1, 1, {1, 2, 3, 255}, &error));
        EXPECT_FALSE(error.empty());
        chmod(locked.c_str(), 0755);
    }
#endif
}

// What lies at the path instead of a picture: a named pipe is replaced, never written into
// (which would wait for a reader for ever); a folder stays, and the write fails.
TEST(PngWriter, APipeAtThePathIsReplacedAndAFolderIsLeftAlone) {
    TempDir dir;
    const Picture p = Make("gradient", 8, 8);
    const std::string pipe = dir.File("pipe.png"), folder = dir.File("folder.png");
    std::filesystem::create_directory(folder);
    std::string error;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_TRUE(WritePng(pipe, p.width, p.height, p.rgba, &error)) << error;
    const auto written = ReadFile(pipe);
    ASSERT_TRUE(written);
    EXPECT_TRUE(Decode(*written).rgba == p.rgba);
#endif
    EXPECT_FALSE(WritePng(folder, p.width, p.height, p.rgba, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
