// Opening faces once and setting their size; font files read from memory or a block cache.
#include "platform/sdl/font_faces.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace numerate::platform::sdl {

// Hands out one SDL_ttf font per path and face index, opened on first use and kept until the owner
// is destroyed. The faces of one path share a single entry holding the file's data: a small file
// is served straight from memory, a larger one through a per-face reading position over one shared
// set of cached blocks. Failures are stored as null entries, so a bad file or face is not tried
// again. A face's size is shared state, so a request for another size changes the font that
// earlier callers hold.
struct FontFaces::File {
    std::string bytes;            // a small file, whole
    SDL_RWops* source = nullptr;  // a large file, read a block at a time
    Sint64 size = 0;
    struct Block {
        Sint64 index = -1;  // the block's number in the file; -1: none yet
        uint64_t used = 0;
        size_t length = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Block> blocks;
    uint64_t uses = 0;
    // Points at the owner's fileReads_, which stays put because FontFaces can be neither copied
    // nor assigned.
    size_t* reads = nullptr;

    ~File() {
        if (source) SDL_RWclose(source);
    }
    // The block holding byte `at` of the file, read in place of the one used longest ago if
    // it is not cached; null when it cannot be read.
    const Block* BlockAt(Sint64 at) {
        const Sint64 index = at / static_cast<Sint64>(kBlockBytes);
        // Blocks not yet filled have used 0, so they are taken before a filled one is replaced.
        // The list must not be empty, which holds for large files only.
        Block* oldest = &blocks.front();
        for (Block& b : blocks) {
            if (b.index == index) {
                b.used = ++uses;
                return &b;
            }
            if (b.used < oldest->used) oldest = &b;
        }
        // Unmarked before its bytes are overwritten, so a failed seek or read cannot leave the old
        // number on wrong data.
        oldest->index = -1;
        oldest->bytes.resize(kBlockBytes);
        const Sint64 start = index * static_cast<Sint64>(kBlockBytes);
        if (SDL_RWseek(source, start, RW_SEEK_SET) != start) return nullptr;
        // The last block is usually short: in a file of 5,000,000 bytes, block 305 starts at
        // 4,997,120 and wants 2,880.
        const size_t want = static_cast<size_t>(std::min<Sint64>(kBlockBytes, size - start));
        size_t got = 0;
        while (got < want) {
            const size_t n = SDL_RWread(source, oldest->bytes.data() + got, 1, want - got);
            if (n == 0) break;
            got += n;
        }
        ++*reads;
        if (got == 0) return nullptr;
        oldest->index = index;
        oldest->length = got;
        oldest->used = ++uses;
        return oldest;
    }
};

namespace {

// A face's own reading position in a large file shared with the other faces of it.
struct Cursor {
    std::shared_ptr<FontFaces::File> file;
    Sint64 at = 0;
};

Cursor& CursorOf(SDL_RWops* rw) {
    return *static_cast<Cursor*>(rw->hidden.unknown.data1);
}

// The functions below capture nothing, as SDL takes plain function pointers; their state travels
// in data1, which the close function frees.
SDL_RWops* OpenCursor(std::shared_ptr<FontFaces::File> file) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Cursor{std::move(file), 0};
    rw->size = [](SDL_RWops* r) -> Sint64 { return CursorOf(r).file->size; };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        Cursor& c = CursorOf(r);
        // A position past the end is accepted, and reading there returns 0; one before the start
        // fails and leaves the position as it was.
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? c.at : c.file->size;
        const Sint64 to = base + offset;
        if (to < 0) return SDL_SetError("seek before the start of a font file");
        c.at = to;
        return to;
    };
    rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
        Cursor& c = CursorOf(r);
        if (size == 0 || c.at >= c.file->size) return 0;
        const size_t want =
            static_cast<size_t>(std::min<Sint64>(c.file->size - c.at, Sint64(size * count)));
        size_t done = 0;
        while (done < want) {
            // A read may span blocks: from position 20,000 it takes up to 12,768 bytes at offset
            // 3,616 of block 1, then goes on in block 2. Each piece is copied out before the next
            // lookup, which may reuse the block.
            const FontFaces::File::Block* block = c.file->BlockAt(c.at);
            if (!block) break;
            const size_t offset = static_cast<size_t>(
                c.at - block->index * static_cast<Sint64>(FontFaces::kBlockBytes));
            // A block cut short by an early end of reading has nothing at this offset; stopping
            // here avoids looping without progress.
            if (offset >= block->length) break;
            const size_t n = std::min(want - done, block->length - offset);
            std::memcpy(static_cast<uint8_t*>(out) + done, block->bytes.data() + offset, n);
            done += n;
            c.at += static_cast<Sint64>(n);
        }
        // SDL counts whole items: 10 bytes read as items of 4 give 2, though the position has
        // moved by 10.
        return done / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) -> int {
        delete &CursorOf(r);
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

// Fonts are closed here, before the members are destroyed, because faces of small files still
// point into the bytes that files_ owns.
FontFaces::~FontFaces() {
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
}

TTF_Font* FontFaces::OpenFace(const std::string& path, int faceIndex, int pixelSize) {
    auto known = files_.find(path);
    if (known == files_.end()) {
        std::shared_ptr<File> file;
        // Anything but a regular file (a named pipe would block the open) is no font.
        // The path is UTF-8, as SDL's and the file system helpers' are, on Windows too.
        const std::filesystem::path at(
            std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
        std::error_code ec;
        const auto status = std::filesystem::status(at, ec);
        const auto size = ec ? 0 : std::filesystem::file_size(at, ec);
        if (!ec && std::filesystem::is_regular_file(status) && size > 0) {
            file = std::make_shared<File>();
            file->reads = &fileReads_;
            if (size <= kWholeFileBytes) {
                if (auto bytes = ReadFile(path, nullptr, kWholeFileBytes)) {
                    ++fileReads_;
                    file->bytes = std::move(*bytes);
                    file->size = static_cast<Sint64>(file->bytes.size());
                } else {
                    file.reset();
                }
            } else if ((file->source = SDL_RWFromFile(path.c_str(), "rb"))) {
                file->size = SDL_RWsize(file->source);
                file->blocks.resize(kCachedBlocks);
            } else {
                file.reset();
            }
            // SDL_RWsize is negative on error; dropping the entry also closes its source.
            if (file && file->size <= 0) file.reset();
        }
        // A null entry is stored too, which is what keeps a failed path from being opened again.
        known = files_.emplace(path, std::move(file)).first;
    }
    const std::shared_ptr<File>& file = known->second;
    if (!file) return nullptr;
    // Each face gets its own stream, so faces of one file do not disturb each other's position.
    // The memory stream copies nothing and relies on files_ keeping the bytes.
    SDL_RWops* rw =
        file->source ? OpenCursor(file)
                     : SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
    if (!rw) return nullptr;
    return TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex);  // closes rw on failure
}

TTF_Font* FontFaces::At(const std::string& path, int faceIndex, int pixelSize) {
    if (path.empty()) return nullptr;
    using View = std::tuple<const std::string&, int>;
    auto it = fonts_.find(View(path, faceIndex));
    if (it == fonts_.end()) {
        Open open;
        open.font = OpenFace(path, faceIndex, pixelSize);
        if (open.font) {
            TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
            open.size = pixelSize;
        }
        it = fonts_.emplace(Key(path, faceIndex), open).first;
    }
    Open& open = it->second;
    if (!open.font) return nullptr;
    // A newly opened face already has its size and skips this: asking for 24, 36 and 24 opens once
    // and resizes twice.
    if (open.size != pixelSize) {
        ++resizes_;
        if (TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
        // Recorded only after success, so a size that failed is tried again at the next request.
        open.size = pixelSize;
    }
    return open.font;
}

// Entries with a null font are failed openings and are left out.
size_t FontFaces::count() const {
    return static_cast<size_t>(
        std::count_if(fonts_.begin(), fonts_.end(), [](const auto& f) { return f.second.font; }));
}

}  // namespace numerate::platform::sdl
