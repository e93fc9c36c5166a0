// Floating-point numbers to text and back as std::to_chars / std::from_chars do (the shortest
// text that reads back the same; no leading '+' or blanks), also where the standard library lacks
// their floating-point forms (the browser build's): there the C library's conversions stand in.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace engine {

namespace floatchars {

template <class T> T read(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

/// The stand-in for std::to_chars: the fewest significant digits that read back the same value,
/// written plainly or with an exponent, whichever is shorter (plainly on a tie).
template <class T> std::to_chars_result toCharsByPrintf(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
    char scientific[48], plain[400];
    int scientificLength = 0, plainLength = -1;
    for (int digits = 1; digits <= 17; ++digits) {
        scientificLength = std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
        if (read<T>(scientific, nullptr) == value) break;
    }
    for (int decimals = 0; decimals < 360; ++decimals) {
        int length = std::snprintf(plain, sizeof plain, "%.*f", decimals, double(value));
        if (length < 0 || length >= int(sizeof plain) || length > scientificLength) break;
        if (read<T>(plain, nullptr) == value) {
            plainLength = length;
            break;
        }
    }
    const char* text = plainLength >= 0 ? plain : scientific;
    int length = plainLength >= 0 ? plainLength : scientificLength;
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc()};
}

/// The stand-in for std::from_chars: what strtod takes and from_chars does not (blanks, a '+',
/// hexadecimal) is refused or read as from_chars reads it.
template <class T> std::from_chars_result fromCharsByStrtod(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    std::string text(first, last);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, std::errc::invalid_argument};
    // "0x1A" is the number 0 followed by other text, as from_chars reads it.
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    T got = read<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = got;
    return {stop, std::errc()};
}

} // namespace floatchars

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}
#else
template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    return floatchars::toCharsByPrintf(first, last, value);
}
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return floatchars::fromCharsByStrtod(first, last, value);
}
#endif

} // namespace engine
