// Floating-point numbers to text and back as std::to_chars / std::from_chars do (the shortest
// text that reads back the same; no leading '+' or blanks), also where the standard library lacks
// their floating-point forms (the browser build's).
#pragma once

#include <charconv>
#include <version>

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#endif

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

#else

template <class T> T readFloat(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
    char text[40];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
        if (readFloat<T>(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc()};
}

template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    std::string text(first, last);
    // What strtod takes and from_chars does not: blanks, a '+', hexadecimal.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    T read = readFloat<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

#endif

} // namespace engine
