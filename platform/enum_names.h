// Names of enumeration values and exact parsing of a name back into a value. An enumeration
// takes part by specializing EnumNames<E> with its table of {value, "Name"} entries:
//
//     template <> struct numerate::platform::EnumNames<View> {
//         static constexpr EnumEntry<View> table[] = {{View::MenuMain, "MenuMain"}, ...};
//     };
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace numerate::platform {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;  // the identifier as declared ("Statisctics", "iPhone65", "DE")
};

// Specialize with `static constexpr EnumEntry<E> table[] = {...};`.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::table;
};

// The declared name of the value; a value missing from the table reads as its number
// ("57"), so an out-of-range value read from a file still prints something sensible.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const EnumEntry<E>& entry : EnumNames<E>::table) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// True and `out` set when `text` is exactly one of the names (case-sensitive, no spaces,
// no numbers); otherwise false and `out` unchanged.
template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
    for (const EnumEntry<E>& entry : EnumNames<E>::table) {
        if (entry.name == text) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

}  // namespace numerate::platform
