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

bool RenderPage(const Document&, size_t, float, int*, int*, std::vector<uint8_t>*,
                std::string* error) {
    *error = "this build draws no report pages";
    return false;
}

}  // namespace numerate::report
