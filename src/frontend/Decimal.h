#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace lapline {

// The maker's runtime's decimal: a 96-bit integer magnitude, a sign and a count of decimal
// places from 0 to 28, so 2.345 is held as 2345 with 3 places, never as the nearest binary
// fraction. The places are part of the value's text ("2.30" keeps both).
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t integer)
        : lo_(static_cast<std::uint32_t>(magnitudeOf(integer))),
          mid_(static_cast<std::uint32_t>(magnitudeOf(integer) >> 32)),
          negative_(integer < 0) {}
    // mantissa x 10^-scale; throws std::out_of_range for a scale outside 0 ... 28.
    Decimal(std::int64_t mantissa, int scale);
    // The magnitude as three 32-bit parts, low first; throws as above.
    Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool isNegative, int scale);

    // 79228162514264337593543950335 and its negative.
    static Decimal MaxValue();
    static Decimal MinValue();

    // As the runtime's decimal.Parse: white space around, a sign before or after, digit
    // groups split by ",", a "." and places; digits past what 96 bits hold are rounded
    // (a final 5 to even). Throws std::invalid_argument for other text and std::out_of_range
    // for a value outside MinValue ... MaxValue.
    static Decimal parse(std::string_view text);

    bool isNegative() const { return negative_; }
    int scale() const { return scale_; }

    // Rounded to `places` decimal places, halves away from zero; fewer places are kept.
    Decimal roundedAwayFromZero(int places) const;

    // Plain decimal text, with as many places as the scale ("2.30"); a zero has no sign.
    std::string toString() const;

    // By value: 2.3 equals 2.30, and -0 equals 0.
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return a.compare(b) <=> 0;
    }

private:
    static constexpr std::uint64_t magnitudeOf(std::int64_t v) {
        return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    }
    int compare(const Decimal& other) const;

    std::uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
    bool negative_ = false;
    int scale_ = 0;
};

}  // namespace lapline
