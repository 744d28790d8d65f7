// A report's page drawn as a picture without cairo: the boxes, discs, lines and marks by their
// distance to each pixel (anti-aliased as the PDF viewer draws them), the texts with FreeType
// in the game's fonts. The browser build offers this picture where the desktop writes a PDF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/document.h"

namespace numerate::report {

// Page `index` on white at `pixelsPerPoint`, as 8-bit RGBA rows (platform::EncodePng makes a
// PNG file of them).
bool DrawPagePicture(const Document& doc, size_t index, float pixelsPerPoint, int* width,
                     int* height, std::vector<uint8_t>* rgba, std::string* error);

}  // namespace numerate::report
