// Draws a report's document with cairo: as a PDF (vector pages, the game's fonts embedded as
// subsets) or a page as a picture. Only where cairo is part of the build (the Linux desktop);
// NUMERATE_HAVE_CAIRO says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/document.h"

namespace numerate::report {

// Whether this build can write PDF files.
bool CanWritePdf();

// Writes every page of the document to `path`: a new name, or a regular file that is replaced
// whole (written beside it, then renamed), so a failed write leaves the old file as it was. A
// folder, a FIFO or a device at the path is refused. False with *error when anything fails.
bool WritePdf(const Document& doc, const std::string& path, std::string* error);

}  // namespace numerate::report
