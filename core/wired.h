// What the scene guarantees, checked where it is used: a reference the scene builder always
// sets, a view it always makes. A debug or test build stops at the first one that is
// missing, naming it and the place, so a scene built wrong shows at once; a release build
// goes on without the piece, as a guard would. What can fail at run time (files, input, the
// machine) is not for this: it keeps its error strings.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace numerate::core {

// True when `ok`; otherwise, in a debug build, writes "file:line: not wired: what" to
// standard error and aborts.
inline bool Wired(bool ok, const char* what, const char* file, int line) {
#ifndef NDEBUG
    if (!ok) {
        std::fprintf(stderr, "%s:%d: not wired: %s\n", file, line, what);
        std::abort();
    }
#else
    (void)what;
    (void)file;
    (void)line;
#endif
    return ok;
}

}  // namespace numerate::core

// `if (!NUMERATE_WIRED(panel && refs.overlays)) return;`: the guard of a release build, the
// check of a debug one.
#define NUMERATE_WIRED(condition) \
    ::numerate::core::Wired(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
