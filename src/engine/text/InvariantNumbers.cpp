/*
 * Reads and writes numbers as text in a fixed notation. One scanner splits a text into sign,
 * significant digits and a decimal scale, under flags that say which parts are allowed; the
 * integer and float parsers turn that into a value or a reason for failure. Formatting goes the
 * other way, from the exact decimal expansion of a double to a rounded text in fixed or scientific
 * notation.
 */
#include "engine/text/InvariantNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/core/NumberText.h"

namespace lapline::invariant {

namespace {

bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmedWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// Past any real number's reach, so a text of a billion digits cannot wrap the scale.
constexpr int kScaleLimit = 1 << 28;

}  // namespace

// The result stands for 0.digits times ten to the scale, without leading zeros: "12.5" gives
// digits 125 and scale 2, "0.05" gives 5 and -1. Zero has no digits at all. The whole text must be
// consumed, or nothing is returned.
std::optional<NumberDigits> scanNumber(std::string_view text, unsigned styles) {
    NumberDigits number;
    size_t p = 0;
    const size_t n = text.size();
    bool signed_ = false;
    // White space, then a sign; no white space between the sign and the digits.
    while (p < n) {
        const char c = text[p];
        if (isWhite(c) && (styles & kLeadingWhite) && !signed_) {
            ++p;
        } else if ((styles & kLeadingSign) && !signed_ && (c == '+' || c == '-')) {
            signed_ = true;
            number.negative = c == '-';
            ++p;
        } else {
            break;
        }
    }
    bool anyDigit = false, nonZero = false, point = false;
    for (; p < n; ++p) {
        const char c = text[p];
        if (isDigit(c)) {
            anyDigit = true;
            if (c != '0' || nonZero) {
                // Digits past the limit are dropped, but the scale still counts those before the
                // point, so the magnitude stays right.
                if (number.digits.size() < NumberDigits::kMaxDigits)
                    number.digits.push_back(c);
                if (!point && number.scale < kScaleLimit)
                    ++number.scale;
                nonZero = true;
            } else if (point && number.scale > -kScaleLimit) {
                // A zero between the point and the first significant digit only moves the scale
                // down.
                --number.scale;
            }
        } else if ((styles & kDecimalPoint) && !point && c == '.') {
            point = true;
        } else if ((styles & kThousands) && anyDigit && !point && c == ',') {
            // a group separator: anywhere among the integer digits
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if ((styles & kExponent) && p < n && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        bool negative = false;
        if (q < n && (text[q] == '+' || text[q] == '-'))
            negative = text[q++] == '-';
        // "1e" or "1e+" is not an exponent: the letter then ends the number.
        if (q < n && isDigit(text[q])) {
            int exponent = 0;
            for (; q < n && isDigit(text[q]); ++q) {
                // Once the value passes 1000 any further digit pins it to 9999, so a long exponent
                // cannot overflow the int: "1e12345" reads as 9999.
                if (exponent <= 1000)
                    exponent = exponent * 10 + (text[q] - '0');
                else
                    exponent = 9999;
            }
            number.scale += negative ? -exponent : exponent;
            p = q;
        }
    }
    while (p < n) {
        const char c = text[p];
        if (isWhite(c) && (styles & kTrailingWhite)) {
            // White space may come before and after a trailing sign, but a sign is taken only if
            // none was seen earlier.
            ++p;
        } else if ((styles & kTrailingSign) && !signed_ && (c == '+' || c == '-')) {
            signed_ = true;
            number.negative = c == '-';
            ++p;
        } else {
            break;
        }
    }
    if (p != n)
        return std::nullopt;
    return number;
}

Parsed<std::int32_t> parseInt32(std::string_view text) {
    const auto number = scanNumber(text, kInteger);
    if (!number)
        return {0, ParseFailure::Format};
    // The largest int has ten digits, so more are out of range at once, and ten always fit the
    // 64-bit sum below. Leading zeros do not count toward the scale.
    if (number->scale > 10)
        return {0, ParseFailure::Overflow};
    std::int64_t magnitude = 0;
    for (int i = 0; i < number->scale; ++i) {
        const auto k = static_cast<size_t>(i);
        // Places beyond the stored digits count as zeros.
        magnitude = magnitude * 10 + (k < number->digits.size() ? number->digits[k] - '0' : 0);
    }
    // Negating in 64 bits lets -2147483648 through, whose magnitude does not fit an int32.
    const std::int64_t value = number->negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return {0, ParseFailure::Overflow};
    return {static_cast<std::int32_t>(value), ParseFailure::None};
}

Parsed<float> parseSingle(std::string_view text) {
    const auto number = scanNumber(text, kFloat | kThousands);
    if (!number) {
        // The words are tried only after the number scan fails, and they match by exact case:
        // "infinity" is a format failure.
        const std::string_view word = trimmedWhite(text);
        if (word == "Infinity")
            return {std::numeric_limits<float>::infinity(), ParseFailure::None};
        if (word == "-Infinity")
            return {-std::numeric_limits<float>::infinity(), ParseFailure::None};
        if (word == "NaN")
            return {std::numeric_limits<float>::quiet_NaN(), ParseFailure::None};
        return {0, ParseFailure::Format};
    }
    // As a double first: every digit counts, then one rounding to the nearest double.
    double d = 0;
    // Zero skips the range checks, so "0e9999" is 0 and not an overflow.
    if (!number->digits.empty()) {
        if (number->scale > 400)
            return {0, ParseFailure::Overflow};
        if (number->scale >= -400) {
            // "12.5" is rebuilt as "0.125e2". Scales below -400 never get here and leave d at 0.
            const std::string digits = "0." + number->digits + "e" + std::to_string(number->scale);
            const auto [end, ec] = fromChars(digits.data(), digits.data() + digits.size(), d);
            // An out-of-range result does not say which way it failed, so the sign of the scale
            // decides: "1e399" is too large, "1e-399" becomes 0.
            if (ec == std::errc::result_out_of_range)
                d = number->scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
            if (std::isinf(d))
                return {0, ParseFailure::Overflow};
            if (number->negative)
                d = -d;
        }
    }
    // The runtime gives a double that came out zero no sign: "-0" and "-1e-400" read as 0.
    if (d == 0)
        d = 0.0;
    // The range is tested again after narrowing: 1e39 is finite as a double but infinite as a
    // float.
    const auto value = static_cast<float>(d);
    if (std::isinf(value))
        return {0, ParseFailure::Overflow};
    return {value, ParseFailure::None};
}

std::string formatGeneral(double value, int significantDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, so no "-0" is written, and guarantees a nonzero first digit
    // below.
    if (value == 0)
        return "0";
    const int precision = std::clamp(significantDigits, 1, 17);
    // Every digit of the exact binary value: a double has at most 767 significant ones.
    char exact[800];
    std::snprintf(exact, sizeof exact, "%.770e", std::fabs(value));
    std::string digits;
    const char* p = exact;
    for (; *p && *p != 'e'; ++p) {
        if (isDigit(*p))
            digits.push_back(*p);
    }
    int exponent = std::atoi(p + 1);
    // Half away from zero at the last digit kept: the exact value decides, the next digit alone.
    const bool up = digits[static_cast<size_t>(precision)] >= '5';
    digits.resize(static_cast<size_t>(precision));
    if (up) {
        // The carry runs left through nines. For 9.96 at two digits, 99 turns into 00, a 1 goes in
        // front, the last 0 drops off and the exponent rises from 0 to 1, giving "10".
        int i = precision - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    // Fixed notation from 0.0001 up to as many integer digits as are kept, as the runtime's
    // general format.
    const bool scientific = exponent >= precision || exponent < -4;
    if (scientific) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int e = exponent < 0 ? -exponent : exponent;
        text += exponent < 0 ? "E-" : "E+";
        // The exponent has at least two digits, as in "1E-05" and "1E+15".
        text += (e < 10 ? "0" : "") + std::to_string(e);
    } else if (exponent >= 0) {
        const auto integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            // Zeros dropped above come back as integer places: digits 15 with exponent 3 give
            // "1500".
            text += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    } else {
        // An exponent of -2 puts one zero after the point: "0.05".
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}

// Fifteen digits hide binary noise, so 0.1 + 0.2 reads "0.3"; in return, two close doubles can
// give the same text.
std::string formatDouble(double value) {
    return formatGeneral(value, 15);
}

}  // namespace lapline::invariant
