// Parsing of colour codes.
#include "platform/math.h"

#include <cstring>

namespace numerate::platform {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so a six-digit code comes out opaque.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        // For "#14FF00", i = 1 reads text[3] and text[4], giving 15 * 16 + 15 = 255.
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    // Assigned only after every pair has parsed, so a bad last digit cannot leave out half
    // changed.
    out = Rgb8(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace numerate::platform
