#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as text the way the maker's runtime reads and writes them under its invariant culture
// ("." decimal point, "," digit groups, "NaN", "Infinity"), so values that pass between our
// files and logs and the maker's tools read the same on both sides.
namespace lapline::invariant {

// Which parts a number text may have around and between its digits.
enum NumberStyle : unsigned {
    kLeadingWhite = 1u << 0,
    kTrailingWhite = 1u << 1,
    kLeadingSign = 1u << 2,
    kTrailingSign = 1u << 3,
    kDecimalPoint = 1u << 4,
    kThousands = 1u << 5,
    kExponent = 1u << 6,
    // The runtime's named combinations.
    kInteger = kLeadingWhite | kTrailingWhite | kLeadingSign,
    kNumber = kInteger | kTrailingSign | kDecimalPoint | kThousands,
    kFloat = kInteger | kDecimalPoint | kExponent,
};

// The digits of a number text: value = 0.digits x 10^scale, negated when negative. Leading
// zeros are dropped; trailing zeros are kept (a decimal keeps them as places). At most
// kMaxDigits digits are held; later ones count towards the scale only.
struct NumberDigits {
    static constexpr int kMaxDigits = 50;
    bool negative = false;
    std::string digits;
    int scale = 0;
};

// Nothing when the text is not a number of that style.
std::optional<NumberDigits> scanNumber(std::string_view text, unsigned styles);

enum class ParseFailure { None, Format, Overflow };

template <class T>
struct Parsed {
    T value{};
    ParseFailure failure = ParseFailure::None;
    explicit operator bool() const { return failure == ParseFailure::None; }
};

// int.Parse: white space around, a leading sign, digits.
Parsed<std::int32_t> parseInt32(std::string_view text);
// float.Parse: as a double first, then narrowed; a value too small for a float is 0, one too
// large fails with Overflow. "NaN", "Infinity" and "-Infinity" (case as written) are accepted.
Parsed<float> parseSingle(std::string_view text);

// The runtime's general number format with that many significant digits (1 to 17): the exact
// binary value rounded half away from zero; exponent form beyond that many integer digits or
// below 0.0001; -0 is "0".
std::string formatGeneral(double value, int significantDigits);
// double.ToString(): 15 significant digits, the exact binary value rounded half away from zero;
// exponent form "1E+15", "1E-05" beyond 15 integer digits or below 0.0001; -0 is "0".
std::string formatDouble(double value);

}  // namespace lapline::invariant
