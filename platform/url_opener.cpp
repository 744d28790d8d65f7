// The installable URL handler.
#include "platform/url_opener.h"

#include "platform/log.h"

namespace numerate::platform {
namespace {
UrlOpener& Handler() {
    static UrlOpener handler;
    return handler;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) {
    Handler() = std::move(opener);
}

bool OpenUrl(const std::string& url) {
    // A copy: the handler may replace itself while it runs.
    const UrlOpener handler = Handler();
    if (!handler) {
        Log::Info("OpenUrl: no URL opener installed for " + url);
        return false;
    }
    return handler(url);
}

}  // namespace numerate::platform
