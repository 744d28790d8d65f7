// The preference file: lazy loading, strict parsing, atomic rewrite on change.
#include "platform/prefs.h"

#include <charconv>
#include <map>
#include <optional>

#include "platform/app_paths.h"
#include "platform/files.h"
#include "platform/log.h"

namespace numerate::platform {
namespace {

// The one in-memory copy behind all Prefs methods. After a failed write `values` is ahead of the
// file until a later write succeeds.
struct State {
    bool loaded = false;
    std::string path;  // the file the values came from
    // Ordered, so the file lists its keys in byte order; std::less<> lets find() take a
    // string_view without building a string.
    std::map<std::string, int, std::less<>> values;
};

State& GetState() {
    static State state;
    return state;
}

// Escapes what would end a key or a line early: the key "a=b" followed by a newline byte becomes
// a\=b\x0A. ParseLine undoes it.
std::string EscapeKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : key) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative
        // and pass for control bytes below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '=') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Parses one line; nullopt when it is not one the writer would produce.
std::optional<std::pair<std::string, int>> ParseLine(std::string_view line) {
    std::string key;
    size_t i = 0;
    // Stops at the first unescaped "="; escaped ones are consumed inside the body. An empty key is
    // accepted: "=5" gives "" with the value 5.
    for (; i < line.size() && line[i] != '='; ++i) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        if (c != '\\') {
            key += c;
            continue;
        }
        if (++i >= line.size()) return std::nullopt;
        if (line[i] == '\\' || line[i] == '=') {
            key += line[i];
        } else if (line[i] == 'x' && i + 2 < line.size() && HexValue(line[i + 1]) >= 0 &&
                   HexValue(line[i + 2]) >= 0) {
            key += static_cast<char>(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2]));
            // Leaves i on the second hex digit, and the loop's ++i steps past it. For "\x0A" the
            // byte is 0 * 16 + 10 = 10.
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (i >= line.size()) return std::nullopt;  // no "="
    const std::string_view number = line.substr(i + 1);
    int value = 0;
    // from_chars takes no leading space or "+" and reports overflow, so "2147483648" is refused
    // instead of wrapping. Text left after the digits, such as the "\r" of a CRLF line end, also
    // fails the line.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc{} || end != number.data() + number.size() || number.empty())
        return std::nullopt;
    return std::make_pair(std::move(key), value);
}

void Load(State& state, const std::string& path) {
    state.values.clear();
    state.path = path;
    // Set before reading, so a missing or unreadable file counts as loaded and empty and is not
    // tried again on each access.
    state.loaded = true;
    if (!FileExists(path)) return;
    std::string error;
    const std::optional<std::string> text = ReadFile(path, &error);
    if (!text) {
        Log::Warning("Prefs: cannot read " + path + " (" + error + "), starting empty");
        return;
    }
    size_t start = 0;
    int lineNumber = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // A last line without a newline is still read; start then passes the size and ends the
        // loop.
        if (end == std::string::npos) end = text->size();
        ++lineNumber;
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        auto entry = ParseLine(line);
        if (!entry) {
            // One bad line also drops the entries read before it, so callers never see half a
            // file.
            state.values.clear();
            Log::Warning("Prefs: damaged preference file " + path + " at line " +
                         std::to_string(lineNumber) + ", reading it as empty");
            return;
        }
        // When a key appears twice, the later line wins.
        state.values[std::move(entry->first)] = entry->second;
    }
}

// Every access goes through here. The path is compared each time, so a change of player data
// directory loads that directory's values before any are used or stored.
State& Loaded() {
    State& state = GetState();
    const std::string path = Prefs::FilePath();
    if (!state.loaded || state.path != path) Load(state, path);
    return state;
}

// Rewrites the whole file from the map, to the path the values were loaded from.
void Store(const State& state) {
    std::string text;
    for (const auto& [key, value] : state.values) {
        text += EscapeKey(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    std::string error;
    if (!WriteFileAtomic(state.path, text, &error)) {
        Log::Warning("Prefs: cannot write " + state.path + " (" + error + ")");
    }
}

}  // namespace

std::string Prefs::FilePath() {
    return PlayerDataPath() + "/prefs.txt";
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const State& state = Loaded();
    const auto it = state.values.find(key);
    return it == state.values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    State& state = Loaded();
    const auto it = state.values.find(key);
    if (it != state.values.end() && it->second == value) return;
    state.values[std::string(key)] = value;
    Store(state);
}

bool Prefs::HasKey(std::string_view key) {
    const State& state = Loaded();
    return state.values.find(key) != state.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& state = Loaded();
    const auto it = state.values.find(key);
    if (it == state.values.end()) return;
    state.values.erase(it);
    Store(state);
}

void Prefs::DeleteAll() {
    // Loading comes first even though the values are dropped, because it sets the path that Store
    // writes to.
    State& state = Loaded();
    state.values.clear();
    Store(state);
}

void Prefs::Reload() {
    // The old values stay in the map until Load clears them at the next access; one whose write
    // had failed is lost then.
    GetState().loaded = false;
}

}  // namespace numerate::platform
