// The page's services through Emscripten: the data folder's block store (data_store.js),
// navigator for the language and the storage, and Module fields that the page script and
// its tests read.
#include "platform/web/web_platform.h"

#include <dirent.h>
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.h"

extern "C" void numerate_runtime_helpers();  // page_library.js

namespace numerate::platform::web {

// The data folder's storage is data_store.js; these are its entry points.
extern "C" void numerate_store_open(const char* path);
extern "C" void numerate_store_write_back();
extern "C" int numerate_store_reports(int* failed);
extern "C" char* numerate_store_reason();

// The bodies below are JavaScript: the C++ formatter would break them (it splits "===").
// clang-format off
EM_JS(int, numerate_data_state, (), {
    var s = Module.numerateData;
    return s === "ready" ? 1 : s === "failed" ? 2 : 0;
});

EM_JS(char*, numerate_browser_language, (), {
    var lang = (typeof navigator === "object" && (navigator.language || (navigator.languages || [])[0])) || "";
    var size = lengthBytesUTF8(lang) + 1;
    var out = _malloc(size);
    stringToUTF8(lang, out, size);
    return out;
});

EM_JS(int, numerate_prefers_reduced_motion, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(void, numerate_first_frame, (), {
    Module.numerateFirstFrame = performance.now();
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});

EM_JS(void, numerate_cannot_draw, (), {
    if (typeof Module.onCannotDraw === "function") Module.onCannotDraw();
});

EM_JS(void, numerate_page_language, (const char* code), {
    document.documentElement.lang = UTF8ToString(code);
});

// Asks the browser once to keep this page's storage when space runs short.
EM_JS(void, numerate_keep_storage, (), {
    if (Module.numerateAskedToKeep) return;
    Module.numerateAskedToKeep = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function(kept) {
        return kept || navigator.storage.persist();
    }).then(function(kept) {
        Module.numerateStorageKept = !!kept;
    }, function() {});
});
// clang-format on

void MountDataFolder(const std::string& path) {
    numerate_runtime_helpers();
    numerate_store_open(path.c_str());
}

DataFolderState DataFolderStateNow() {
    switch (numerate_data_state()) {
        case 1:
            return DataFolderState::Ready;
        case 2: {
            static bool said = false;
            if (!said) {
                said = true;
                Log::Warning("The browser's storage cannot be used (" + StorageReason() +
                             "); progress is kept until the page closes only");
            }
            return DataFolderState::Failed;
        }
        default:
            return DataFolderState::Loading;
    }
}

void WriteBackDataFolder() {
    numerate_store_write_back();
}

std::string StorageReason() {
    char* reason = numerate_store_reason();
    std::string out = reason;
    std::free(reason);
    return out;
}

std::optional<bool> TakeWriteBackResult() {
    static int seen = 0;
    int failed = 0;
    const int reports = numerate_store_reports(&failed);
    if (reports == seen) return std::nullopt;
    seen = reports;
    return failed == 0;
}

void SetPageLanguage(const std::string& code) {
    numerate_page_language(code.c_str());
}

void CannotDraw() {
    numerate_cannot_draw();
}

void KeepStorage() {
    numerate_keep_storage();
}

namespace {
// The files of the open folder `dir` and those of its subfolders (the players' folders),
// `depth` levels down; it takes `dir` and closes it.
uint64_t Signature(DIR* dir, int depth) {
    uint64_t digest = 0;
    if (!dir) return digest;
    const int fd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
        uint64_t h = std::hash<std::string_view>{}(name);
        if (S_ISDIR(st.st_mode) && depth > 0) {
            const int sub = openat(fd, e->d_name, O_RDONLY | O_DIRECTORY);
            if (sub >= 0) {
                DIR* inner = fdopendir(sub);
                if (!inner) close(sub);
                h = (h ^ Signature(inner, depth - 1)) * 0x100000001b3ull;
            }
        }
        for (uint64_t v :
             {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
              static_cast<uint64_t>(st.st_mtim.tv_sec), static_cast<uint64_t>(st.st_mtim.tv_nsec)})
            h = (h ^ v) * 0x100000001b3ull;
        digest += h;  // the order of the entries does not matter
    }
    closedir(dir);
    return digest;
}

}  // namespace

uint64_t FolderSignature(const std::string& path) {
    return Signature(opendir(path.c_str()), 4);
}

void WriteBackWhenChanged(const std::string& path) {
    static uint64_t last = 0;
    static bool known = false;
    const uint64_t now = FolderSignature(path);
    if (!known) {  // the folder as loaded from the browser's storage
        known = true;
        last = now;
        return;
    }
    if (now == last) return;
    last = now;
    WriteBackDataFolder();
}

std::string BrowserLanguage() {
    char* lang = numerate_browser_language();
    std::string out = lang;
    std::free(lang);
    return out;
}

bool PrefersReducedMotion() {
    return numerate_prefers_reduced_motion() != 0;
}

void SignalFirstFrame() {
    numerate_first_frame();
}

}  // namespace numerate::platform::web
