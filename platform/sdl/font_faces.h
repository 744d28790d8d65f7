// The open fonts of the SDL backend: one SDL_ttf font object per face of a font file, shared
// by the layout's metrics and the glyph atlas, each set to the size last asked for. A face of
// a CJK collection holds over 2 MiB of FreeType's tables, so it is opened once, not once for
// each of its users.
//
// FreeType reads a glyph's outline from its file each time it renders one, in many small
// reads: through a stdio stream each costs a seek and often a read of the system, which made
// rendering a glyph twice as slow as from memory. So a font file of up to kWholeFileBytes is
// read whole when first opened and its faces read from memory; a larger one (a CJK
// collection of 20 MiB) is read through a cache of kCachedBlocks blocks of kBlockBytes.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace numerate::platform::sdl {

class FontFaces {
public:
    static constexpr size_t kWholeFileBytes = size_t{4} << 20;
    static constexpr size_t kBlockBytes = size_t{16} << 10;
    static constexpr size_t kCachedBlocks = 32;

    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face set to `pixelSize`; null when the path is empty, the file cannot be opened
    // or is not a regular file (tried once) or the size cannot be set.
    TTF_Font* At(const std::string& path, int faceIndex, int pixelSize);
    // Faces opened so far.
    size_t count() const;
    // Times a face was set to another size than it had (each drops SDL_ttf's glyph cache).
    size_t resizes() const { return resizes_; }
    // Reads of a font file from the system so far: one per file read whole, one per block of
    // a large file brought into its cache.
    size_t fileReads() const { return fileReads_; }

    struct File;  // a font file's bytes, shared by its faces

private:
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    using Key = std::tuple<std::string, int>;
    TTF_Font* OpenFace(const std::string& path, int faceIndex, int pixelSize);
    // Looked up without a copy of the path (std::less<>).
    std::map<Key, Open, std::less<>> fonts_;
    std::map<std::string, std::shared_ptr<File>, std::less<>> files_;
    size_t resizes_ = 0;
    size_t fileReads_ = 0;
};

}  // namespace numerate::platform::sdl
