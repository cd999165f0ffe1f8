#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace lapline {

// std::from_chars for every number type. clang 14's library (the web build's) reads only
// whole numbers; there floating point is read by detail::fromCharsByStrto (the "C" locale the
// game keeps makes strtod's reading the same).
template <std::integral T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

namespace detail {

// std::from_chars of a floating-point number where the library has none: the same text (no
// blanks, no '+', no hexadecimal; "inf", "infinity", "nan" and "nan(...)" in any case) and the
// same answers (a result that rounds to zero or infinity is out of range; a subnormal is not),
// the number itself read by strtof or strtod, which round correctly.
template <std::floating_point T>
std::from_chars_result fromCharsByStrto(const char* first, const char* last, T& value) {
    const char* p = first;
    bool nonzero = false;
    auto digits = [&] {
        const char* start = p;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            nonzero = nonzero || *p != '0';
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
    bool infinite = false;
    if (word("infinity") || word("inf")) {
        infinite = true;
    } else if (word("nan")) {
        // "nan(" letters, digits and '_' ")" belongs to it; without the ")" it does not.
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q; q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_');)
                ++q;
            if (q != last && *q == ')')
                p = q + 1;
        }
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
            const char* exponent = p;
            while (p != last && *p >= '0' && *p <= '9')
                ++p;
            if (p == exponent)
                p = mark;
        }
    }
    const std::string text(first, p);
    T read;
    if constexpr (std::is_same_v<T, float>)
        read = std::strtof(text.c_str(), nullptr);
    else if constexpr (std::is_same_v<T, double>)
        read = std::strtod(text.c_str(), nullptr);
    else
        read = std::strtold(text.c_str(), nullptr);
    if ((std::isinf(read) && !infinite) || (read == 0 && nonzero))
        return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace detail

template <std::floating_point T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    return detail::fromCharsByStrto(first, last, value);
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
    const char* printfFormat = format == std::chars_format::scientific ? "%.*e"
                               : format == std::chars_format::fixed    ? "%.*f"
                                                                       : "%.*g";
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), printfFormat,
                                precision, static_cast<double>(value));
    if (n < 0 || n >= last - first)
        return {last, std::errc::value_too_large};
    return {first + n, std::errc()};
#endif
}

}  // namespace lapline
