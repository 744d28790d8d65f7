// The words, numbers and dates of a printed report in one language, read from that language's
// string table (so the game's language and the tool's --lang give the same text), with
// English for a key the table lacks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/font_paths.h"
#include "i18n/string_table.h"
#include "platform/number_format.h"

namespace numerate::report {

class Strings {
public:
    // The table of a language tag ("en", "de", ... as i18n/languages.h lists them), from the
    // string-table folder; nullopt with *error for a tag no language has or a table that
    // cannot be read.
    static std::optional<Strings> Load(std::string_view tag, std::string* error);
    // English from the code alone (no table read): for tests and a missing asset folder.
    Strings() = default;
    Strings(std::string tag, i18n::StringMap strings, i18n::FontRole font)
        : tag_(std::move(tag)), strings_(std::move(strings)), font_(font) {}

    const std::string& tag() const { return tag_; }
    i18n::FontRole font() const { return font_; }

    std::string Get(const char* key, const char* english) const;
    // Get, then the composite format's "{0}", "{1}" items replaced by the arguments.
    std::string Format(const char* key, const char* english,
                       std::initializer_list<platform::FormatArg> args) const;

    // A whole number with the language's group separator (1,234 / 1.234 / 1 234).
    std::string Number(int64_t value) const;
    // A number with `decimals` decimals and the language's decimal sign.
    std::string Decimal(double value, int decimals) const;
    // The day as the language writes a date in full ("31 December 2026", "2026年12月31日").
    std::string LongDate(int64_t localDay) const;
    // The day and its month, as the charts write it ("31 Dec").
    std::string ShortDate(int64_t localDay) const;

private:
    std::string Month(int32_t month, const char* key, const char* english) const;

    std::string tag_ = "en";
    i18n::StringMap strings_;
    i18n::FontRole font_ = i18n::FontRole::Interface;
};

void ReplaceAll(std::string& s, std::string_view from, std::string_view to);

}  // namespace numerate::report
