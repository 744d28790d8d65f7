// Builds without cairo (the browser, Windows) write no PDF.
#include "report/pdf_writer.h"

namespace numerate::report {

bool CanWritePdf() {
    return false;
}

bool WritePdf(const Document&, const std::string& path, std::string* error) {
    *error = "cannot write " + path + ": this build writes no PDF";
    return false;
}

}  // namespace numerate::report
