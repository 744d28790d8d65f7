// The log: information, warning and error lines. Lines go to standard error and to any
// capture that is installed (tests assert on exact lines through a capture).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numerate::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // When false (the default in tests), lines are not echoed to standard error.
    static void SetEcho(bool echo);
};

// Records every line written while it lives; captures nest (the innermost records too,
// and so do the outer ones).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace numerate::platform
