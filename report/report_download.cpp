/*
 * Keeps one handler for the whole program behind a function-local static, which the three public
 * functions set, test and call.
 */
#include "report/report_download.h"

namespace numerate::report {

namespace {
DownloadOffer& Handler() {
    static DownloadOffer handler;
    return handler;
}
}  // namespace

void SetDownloadOffer(DownloadOffer offer) {
    Handler() = std::move(offer);
}

bool CanOfferDownload() {
    return static_cast<bool>(Handler());
}

bool OfferDownload(const std::string& name, const std::string& mime, std::string_view bytes) {
    // Calls a copy, so a handler that replaces itself stays alive until it returns.
    const DownloadOffer handler = Handler();
    return handler && handler(name, mime, bytes);
}

}  // namespace numerate::report
