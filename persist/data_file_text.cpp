// Printing and parsing the save record's members.
#include "persist/data_file_text.h"

#include <charconv>
#include <cstdio>

#include "core/operations.h"

namespace numerate::persist {
namespace {

using Record = std::shared_ptr<core::StatisticUnit>;

// The save record is turned into name=value lines, and a single such assignment is applied to a
// record. DataFileLines prints the plain members first and then the records, one line per
// operation, while SetDataFileField finds the member by the text before the "=" and parses the
// rest. Both use kRecords for the record names and core::kOperationTable for the fields inside.
// Quote and Unquote are a pair: what one escapes, the other must be able to read.
struct RecordMember {
    const char* name;
    Record DataFile::*field;
};
const RecordMember kRecords[3] = {{"TotalAnswerTime", &DataFile::TotalAnswerTime},
                                  {"TotalSums", &DataFile::TotalSums},
                                  {"CorrectSums", &DataFile::CorrectSums}};

std::string Float(float f) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, result.ptr);
}

// Control bytes are escaped so that a value stays on one line: a newline becomes \x0a. The loop
// uses unsigned char because a signed one would make UTF-8 bytes negative and have them escaped as
// control bytes too.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Room for the backslash, the x, two digits and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool Unquote(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    text = text.substr(1, text.size() - 2);
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return false;
        if (text[i] == '"' || text[i] == '\\') {
            out += text[i];
        } else if (text[i] == 'x' && i + 2 < text.size()) {
            // Here i stands on the x, and both digits must be used up: \x0a gives byte 10, while
            // \x1g stops after one digit and is refused. Adding 2 then leaves i on the last digit,
            // and the loop steps past it.
            unsigned value = 0;
            auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (r.ptr != text.data() + i + 3) return false;
            out += static_cast<char>(value);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool ParseBool(std::string_view v, bool& out) {
    if (v == "true" || v == "1") return out = true, true;
    if (v == "false" || v == "0") return out = false, true;
    return false;
}

// The whole text has to be a number: 12x fails because parsing stops before the end, and a value
// too large for the type fails through r.ec. A leading plus sign is refused as well.
template <class Number>
bool ParseNumber(std::string_view v, Number& out) {
    if (v.empty()) return false;
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::vector<std::string> DataFileLines(const DataFile& f) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    std::vector<std::string> lines = {
        "sound=" + b(f.sound),
        "rated=" + b(f.rated),
        "tester=" + b(f.tester),
        "best_score=" + std::to_string(f.best_score),
        "best_level=" + std::to_string(f.best_level),
        "games_played=" + std::to_string(f.games_played),
        "custom_language=" + (f.custom_language ? Quote(*f.custom_language) : std::string("null")),
        "language=" + std::to_string(static_cast<int32_t>(f.language)),
    };
    for (size_t r = 0; r < 3; ++r) {
        const Record& record = f.*kRecords[r].field;
        std::string name = kRecords[r].name;
        if (!record) {
            lines.push_back(name + "=null");
            continue;
        }
        // Looks for the same record under an earlier name. If CorrectSums shares its record with
        // TotalSums, the line is CorrectSums=@TotalSums; if all three share one, both later lines
        // name TotalAnswerTime.
        size_t earlier = 0;
        while (earlier < r && (f.*kRecords[earlier].field) != record) ++earlier;
        if (earlier < r) {
            lines.push_back(name + "=@" + kRecords[earlier].name);
            continue;
        }
        for (const core::OperationInfo& op : core::kOperationTable)
            lines.push_back(name + "." + op.member + "=" + Float((*record).*op.field));
    }
    return lines;
}

bool SetDataFileField(DataFile& f, std::string_view assignment, std::string* error) {
    // The first "=" splits the text, so a value may contain more of them.
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return Fail(error, "Not name=value: " + std::string(assignment));
    std::string_view name = assignment.substr(0, eq);
    std::string_view value = assignment.substr(eq + 1);
    // Returns false through Fail, which is what lets the lines below write "parse or bad".
    auto bad = [&](const char* expected) {
        return Fail(error, "Bad value for " + std::string(name) + " (" + expected +
                               "): " + std::string(value));
    };

    if (name == "sound") return ParseBool(value, f.sound) || bad("true or false");
    if (name == "rated") return ParseBool(value, f.rated) || bad("true or false");
    if (name == "tester") return ParseBool(value, f.tester) || bad("true or false");
    if (name == "best_score") return ParseNumber(value, f.best_score) || bad("a 32-bit integer");
    if (name == "best_level") return ParseNumber(value, f.best_level) || bad("a 32-bit integer");
    if (name == "games_played")
        return ParseNumber(value, f.games_played) || bad("a 32-bit integer");
    if (name == "language") {
        // Parsed into a local first, so a bad value leaves the language as it was.
        int32_t code;
        if (!ParseNumber(value, code)) return bad("a language code");
        f.language = static_cast<core::LanguageCode>(code);
        return true;
    }
    if (name == "custom_language") {
        // Only the bare word means null; "null" in quotes is the four-letter text.
        if (value == "null") {
            f.custom_language.reset();
            return true;
        }
        if (!value.empty() && value.front() == '"') {
            std::string text;
            if (!Unquote(value, text)) return bad("a quoted string");
            f.custom_language = std::move(text);
            return true;
        }
        // Unquoted text is taken as it stands, backslashes included, and an empty value gives an
        // empty string, not null.
        f.custom_language = std::string(value);
        return true;
    }

    // Without a dot, find returns npos and substr keeps the whole name; the equal sizes below then
    // mean the record itself is being set.
    std::string_view recordName = name.substr(0, name.find('.'));
    for (const auto& r : kRecords) {
        if (recordName != r.name) continue;
        Record& record = f.*r.field;
        if (recordName.size() == name.size()) {
            if (value == "null") {
                record.reset();
            } else if (value == "new") {
                record = std::make_shared<core::StatisticUnit>();
            } else {
                return bad("null or new");
            }
            return true;
        }
        std::string_view member = name.substr(recordName.size() + 1);
        for (const core::OperationInfo& op : core::kOperationTable) {
            if (member != op.member) continue;
            float number;
            if (!ParseNumber(value, number)) return bad("a number");
            // Setting one number is enough to create a null record. If the record is shared, the
            // change shows under the other name too; assigning "new" first separates them.
            if (!record) record = std::make_shared<core::StatisticUnit>();
            (*record).*op.field = number;
            return true;
        }
    }
    // Also reached when the record is known but the operation after the dot is not.
    return Fail(error, "No member " + std::string(name));
}

}  // namespace numerate::persist
