// Opening faces once and setting their size.
#include "platform/sdl/font_faces.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace numerate::platform::sdl {

FontFaces::~FontFaces() {
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
}

// Callers share one font object per face, so asking for another size also changes the font behind
// pointers returned earlier.
TTF_Font* FontFaces::At(const std::string& path, int faceIndex, int pixelSize) {
    if (path.empty()) return nullptr;
    using View = std::tuple<const std::string&, int>;
    auto it = fonts_.find(View(path, faceIndex));
    if (it == fonts_.end()) {
        Open open;
        open.font = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
        if (open.font) {
            TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
            open.size = pixelSize;
        }
        // A failed open is stored too, as a null font, so later calls return null without trying
        // the file again.
        it = fonts_.emplace(Key(path, faceIndex), open).first;
    }
    Open& open = it->second;
    if (!open.font) return nullptr;
    if (open.size != pixelSize) {
        ++resizes_;
        // On failure the recorded size stays as it was, so the next request for this size tries
        // again.
        if (TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
        open.size = pixelSize;
    }
    return open.font;
}

size_t FontFaces::count() const {
    return static_cast<size_t>(
        std::count_if(fonts_.begin(), fonts_.end(), [](const auto& f) { return f.second.font; }));
}

}  // namespace numerate::platform::sdl
