#pragma once

#include <charconv>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lapline {

// std::from_chars for every number type. clang 14's library (the web build's) reads only
// whole numbers; there its floating-point reading takes the same text as std::from_chars
// (no blanks, no '+', no hexadecimal) and hands the number to strtod, which the "C" locale
// the game keeps makes exact.
template <std::integral T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

template <std::floating_point T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    const char* p = first;
    auto digits = [&] {
        const char* start = p;
        while (p != last && *p >= '0' && *p <= '9')
            ++p;
        return p - start;
    };
    auto word = [&](const char* text) {
        const char* q = p;
        for (; *text; ++text, ++q) {
            if (q == last || (*q | 0x20) != *text)
                return false;
        }
        p = q;
        return true;
    };
    if (p != last && *p == '-')
        ++p;
    if (word("infinity") || word("inf") || word("nan")) {
    } else {
        const auto whole = digits();
        auto fraction = decltype(whole){0};
        if (p != last && *p == '.') {
            ++p;
            fraction = digits();
        }
        if (whole + fraction == 0)
            return {first, std::errc::invalid_argument};
        if (p != last && (*p == 'e' || *p == 'E')) {
            const char* mark = p++;
            if (p != last && (*p == '+' || *p == '-'))
                ++p;
            if (digits() == 0)
                p = mark;
        }
    }
    const std::string text(first, p);
    errno = 0;
    char* end = nullptr;
    const long double read = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {p, std::errc::result_out_of_range};
    value = static_cast<T>(read);
    return {p, std::errc()};
#endif
}

// std::to_chars of a floating-point number, shortest or in a format at a precision. Without the
// library's, printf's digits: the shortest %g that reads back, and %e or %f as asked.
template <std::floating_point T>
std::to_chars_result toChars(char* first, char* last, T value) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value);
#else
    for (int precision = 1; precision <= 17; ++precision) {
        const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g",
                                    precision, static_cast<double>(value));
        if (n < 0 || n >= last - first)
            return {last, std::errc::value_too_large};
        if (static_cast<T>(std::strtod(first, nullptr)) == value || precision == 17)
            return {first + n, std::errc()};
    }
    return {last, std::errc::value_too_large};
#endif
}

template <std::floating_point T>
std::to_chars_result toChars(char* first, char* last, T value, std::chars_format format,
                             int precision) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value, format, precision);
#else
    const char* spec = format == std::chars_format::scientific ? "%.*e"
                       : format == std::chars_format::fixed    ? "%.*f"
                                                               : "%.*g";
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), spec, precision,
                                static_cast<double>(value));
    if (n < 0 || n >= last - first)
        return {last, std::errc::value_too_large};
    return {first + n, std::errc()};
#endif
}

}  // namespace lapline
