// The page's services through Emscripten: IDBFS for the data folder, navigator for the
// language, and Module fields that the page script and its tests read.
#include "platform/web/web_platform.h"

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "platform/log.h"

extern "C" void numerate_runtime_helpers();  // page_library.js

namespace numerate::platform::web {

// Module.numerateData: "loading", "ready" or "failed"; Module.numerateSaves counts the write
// backs that finished, so a test can wait for a save to reach the browser's storage. The
// folder is also written back when the page is hidden or closed.
// The bodies below are JavaScript: the C++ formatter would break them (it splits "===").
// clang-format off
EM_JS(void, numerate_mount_idbfs, (const char* path), {
    var dir = UTF8ToString(path);
    Module.numerateData = "loading";
    Module.numerateSaves = 0;
    Module.numerateSyncing = false;
    Module.numerateSyncAgain = false;
    Module.numerateWriteBack = function() {
        if (Module.numerateData !== "ready") return;
        if (Module.numerateSyncing) {
            Module.numerateSyncAgain = true;
            return;
        }
        Module.numerateSyncing = true;
        var run = function() {
            Module.numerateSyncAgain = false;
            FS.syncfs(false, function(err) {
                if (err) console.warn("numerate: the browser's storage refused the save: " + err);
                else Module.numerateSaves++;
                if (Module.numerateSyncAgain) run();
                else Module.numerateSyncing = false;
            });
        };
        run();
    };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") Module.numerateWriteBack();
    });
    window.addEventListener("pagehide", function() { Module.numerateWriteBack(); });
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        Module.numerateData = "failed";
        Module.numerateDataError = String(e);
        return;
    }
    FS.syncfs(true, function(err) {
        Module.numerateData = err ? "failed" : "ready";
        if (err) Module.numerateDataError = String(err);
    });
});

EM_JS(int, numerate_data_state, (), {
    var s = Module.numerateData;
    return s === "ready" ? 1 : s === "failed" ? 2 : 0;
});

EM_JS(char*, numerate_data_error, (), {
    var text = String(Module.numerateDataError || "unknown reason");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, numerate_write_back, (), { Module.numerateWriteBack(); });

EM_JS(char*, numerate_browser_language, (), {
    var lang = (typeof navigator === "object" && (navigator.language || (navigator.languages || [])[0])) || "";
    var size = lengthBytesUTF8(lang) + 1;
    var out = _malloc(size);
    stringToUTF8(lang, out, size);
    return out;
});

EM_JS(void, numerate_first_frame, (), {
    Module.numerateFirstFrame = performance.now();
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});
// clang-format on

void MountDataFolder(const std::string& path) {
    numerate_runtime_helpers();
    numerate_mount_idbfs(path.c_str());
}

DataFolderState DataFolderStateNow() {
    switch (numerate_data_state()) {
        case 1:
            return DataFolderState::Ready;
        case 2: {
            char* reason = numerate_data_error();
            Log::Warning(std::string("The browser's storage cannot be used (") + reason +
                         "); progress is kept until the page closes only");
            std::free(reason);
            return DataFolderState::Failed;
        }
        default:
            return DataFolderState::Loading;
    }
}

void WriteBackDataFolder() {
    numerate_write_back();
}

uint64_t FolderSignature(const std::string& path) {
    uint64_t digest = 0;
    DIR* dir = opendir(path.c_str());
    if (!dir) return digest;
    const int fd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
        uint64_t h = std::hash<std::string_view>{}(name);
        for (uint64_t v :
             {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
              static_cast<uint64_t>(st.st_mtim.tv_sec), static_cast<uint64_t>(st.st_mtim.tv_nsec)})
            h = (h ^ v) * 0x100000001b3ull;
        digest += h;  // the order of the entries does not matter
    }
    closedir(dir);
    return digest;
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

void SignalFirstFrame() {
    numerate_first_frame();
}

}  // namespace numerate::platform::web
