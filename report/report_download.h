// Handing a file to the player as a download: the browser page installs the handler (a link
// with the file's bytes, clicked); other builds have none.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace numerate::report {

using DownloadOffer =
    std::function<bool(const std::string& name, const std::string& mime, std::string_view bytes)>;

// Installs the handler; an empty function removes it.
void SetDownloadOffer(DownloadOffer offer);
bool CanOfferDownload();
// False when no handler is installed or it did not take the file.
bool OfferDownload(const std::string& name, const std::string& mime, std::string_view bytes);

}  // namespace numerate::report
