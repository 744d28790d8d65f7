/*
 * Turns keys, numbers and day counts into one language's text for the printed reports. Load finds
 * the language and reads its table into a Strings object, or reports why it cannot; the formatting
 * methods then look up their patterns and separators through Get. Dates go from a day number to a
 * civil date, then through Month for the name and Fill for the pattern. English defaults sit at
 * each call, so an empty table still gives complete text.
 */
#include "report/report_text.h"

#include <cmath>
#include <cstdio>

#include "history/local_day.h"
#include "i18n/languages.h"
#include "platform/files.h"

namespace numerate::report {

// Resumes the search after the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text matches at every position and would never end the loop,
// hence the early return.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::optional<Strings> Strings::Load(std::string_view tag, std::string* error) {
    const i18n::LanguageInfo* language = i18n::FindLanguage(tag);
    if (!language) {
        std::string known;
        for (const i18n::LanguageInfo& l : i18n::Languages()) known += std::string(" ") + l.tag;
        *error = "unknown language: " + std::string(tag) + " (" + known + " )";
        return std::nullopt;
    }
    const std::string path = i18n::StringTablePath(language->table);
    std::string why;
    const std::optional<std::string> text = platform::ReadFile(path, &why, 4 << 20);
    if (!text) {
        *error = "cannot read the string table " + path + ": " + why;
        return std::nullopt;
    }
    i18n::StringTableRead read = i18n::ReadStringTable(*text);
    if (!read.WellFormed()) {
        *error = "cannot read the string table " + path + ": " + read.problem;
        return std::nullopt;
    }
    return Strings(language->tag, std::move(read.strings), language->font);
}

// English stands in only for an absent key; an entry that is present but empty is returned empty.
std::string Strings::Get(const char* key, const char* english) const {
    const auto it = strings_.find(key);
    return it == strings_.end() ? std::string(english) : it->second;
}

std::string Strings::Format(const char* key, const char* english,
                            std::initializer_list<platform::FormatArg> args) const {
    return platform::FormatComposite(Get(key, english), args);
}

std::string Strings::Number(int64_t value) const {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    const std::string group = Get("number_group", ",");
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: 1234567 gets one at i =
        // 1 (six left) and i = 4 (three left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string Strings::Decimal(double value, int decimals) const {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // A negative value that rounds to zero prints without its sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    // Must follow the sign check above, which recognises a zero by its "." and not by the
    // language's sign.
    ReplaceAll(out, ".", Get("number_decimal", "."));
    return out;
}

// Walks the names between bars; the last has no bar after it and takes the rest. A month outside 1
// to 12, or past the end of a short list, comes back as its number.
std::string Strings::Month(int32_t month, const char* key, const char* english) const {
    const std::string months = Get(key, english);
    size_t start = 0;
    for (int m = 1; m <= 12; ++m) {
        const size_t end = months.find('|', start);
        if (m == month)
            return months.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::to_string(month);
}

namespace {

// {month} and {mon} both take the name passed in, so the caller's list decides between long and
// short.
std::string Fill(std::string pattern, const history::CivilDate& date, const std::string& month) {
    const std::string mm = (date.month < 10 ? "0" : "") + std::to_string(date.month);
    ReplaceAll(pattern, "{month}", month);
    ReplaceAll(pattern, "{mon}", month);
    ReplaceAll(pattern, "{mm}", mm);
    ReplaceAll(pattern, "{m}", std::to_string(date.month));
    ReplaceAll(pattern, "{d}", std::to_string(date.day));
    ReplaceAll(pattern, "{yyyy}", std::to_string(date.year));
    return pattern;
}

}  // namespace

std::string Strings::LongDate(int64_t localDay) const {
    const history::CivilDate date = history::DateOfDay(localDay);
    return Fill(Get("date_long", "{d} {month} {yyyy}"), date,
                Month(date.month, "months_long",
                      "January|February|March|April|May|June|July|August|September|October|"
                      "November|December"));
}

std::string Strings::ShortDate(int64_t localDay) const {
    const history::CivilDate date = history::DateOfDay(localDay);
    return Fill(
        Get("date_day_month", "{d} {mon}"), date,
        Month(date.month, "months_short", "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"));
}

}  // namespace numerate::report
