// Opening a URL: the call is handed to whatever the running backend installed (the desktop's
// URL opener, or a recorder in tests). The outcome is not reported.
#pragma once

#include <functional>
#include <string>

namespace numerate::platform {

using UrlOpener = std::function<void(const std::string& url)>;

// Installs the handler; an empty function removes it.
void SetUrlOpener(UrlOpener opener);

// Hands the URL to the installed handler. With none installed it writes the information
// line "OpenUrl: no URL opener installed for " followed by the URL.
void OpenUrl(const std::string& url);

}  // namespace numerate::platform
