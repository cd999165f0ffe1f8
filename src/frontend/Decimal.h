#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace lapline {

// An exact decimal number: an integer mantissa and a count of decimal places, so 2.345 is
// held as 2345 with 3 places, never as the nearest binary fraction.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t integer) : mantissa_(integer) {}
    // mantissa x 10^-scale; throws std::out_of_range for a scale outside 0 ... 18.
    Decimal(std::int64_t mantissa, int scale);

    // "-12.50", "3", ".5": an optional sign, digits, an optional point and digits. Throws
    // std::invalid_argument for other text and std::out_of_range when it does not fit.
    static Decimal parse(std::string_view text);

    std::int64_t mantissa() const { return mantissa_; }
    int scale() const { return scale_; }

    // Rounded to `places` decimal places, halves away from zero. Fewer places are kept.
    Decimal roundedAwayFromZero(int places) const;

    // Plain decimal text, with as many places as the scale ("2.30").
    std::string toString() const;

    // By value: 2.3 equals 2.30.
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return a.compare(b) <=> 0;
    }

private:
    int compare(const Decimal& other) const;

    std::int64_t mantissa_ = 0;
    int scale_ = 0;
};

}  // namespace lapline
