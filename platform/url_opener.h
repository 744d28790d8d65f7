// Opening a URL: the call is handed to whatever the running backend installed (the desktop's
// URL opener, or a recorder in tests), which says whether it handed the link on.
#pragma once

#include <functional>
#include <string>

namespace numerate::platform {

using UrlOpener = std::function<bool(const std::string& url)>;

// Installs the handler; an empty function removes it.
void SetUrlOpener(UrlOpener opener);

// Hands the URL to the installed handler and returns its answer. With none installed it
// writes the information line "OpenUrl: no URL opener installed for " followed by the URL
// and returns false.
bool OpenUrl(const std::string& url);

}  // namespace numerate::platform
