// The open fonts of the SDL backend: one SDL_ttf font object per face of a font file, shared
// by the layout's metrics and the glyph atlas, each set to the size last asked for. A face of
// a CJK collection holds over 2 MiB of FreeType's tables, so it is opened once, not once for
// each of its users.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace numerate::platform::sdl {

class FontFaces {
public:
    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face set to `pixelSize`; null when the path is empty, the file cannot be opened
    // (tried once) or the size cannot be set.
    TTF_Font* At(const std::string& path, int faceIndex, int pixelSize);
    // Faces opened so far.
    size_t count() const;
    // Times a face was set to another size than it had (each drops SDL_ttf's glyph cache).
    size_t resizes() const { return resizes_; }

private:
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    using Key = std::tuple<std::string, int>;
    // Looked up without a copy of the path (std::less<>).
    std::map<Key, Open, std::less<>> fonts_;
    size_t resizes_ = 0;
};

}  // namespace numerate::platform::sdl
