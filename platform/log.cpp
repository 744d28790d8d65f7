// Log sinks: standard error and the stack of captures.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace numerate::platform {
namespace {
// Passes each log line to every installed capture and then, if echo is on, to standard error.
// Captures register themselves on construction and leave the list on destruction, so the list
// holds plain pointers it does not own.
bool g_echo = true;
// A function-local static is built on first use, so a capture constructed during static
// initialization still finds a working list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Runs before the echo check, so captures record lines even when echo is off.
    for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
    if (!g_echo) return;
    const char* prefix = level == LogLevel::Info      ? ""
                         : level == LogLevel::Warning ? "warning: "
                                                      : "error: ";
    // The explicit length is needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removes by address rather than popping the last entry, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const LogLine& line : lines_) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Matches whole lines, not substrings; Contains relies on the same test.
size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace numerate::platform
