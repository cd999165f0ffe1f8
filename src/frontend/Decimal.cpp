#include "frontend/Decimal.h"

#include <stdexcept>

#include "engine/text/InvariantNumbers.h"

namespace lapline {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr Wide kTwoTo96 = Wide{1} << 96;
// The largest magnitude that can take one more digit without leaving 96 bits (for digits
// up to 5): 7922816251426433759354395033.
constexpr Wide kLastTenfold = (kTwoTo96 - 1) / 10;

constexpr Wide pow10(int n) {
    Wide p = 1;
    for (int k = 0; k < n; ++k)
        p *= 10;
    return p;
}

void checkScale(int scale) {
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::out_of_range("decimal scale " + std::to_string(scale) + " is not 0 ... 28");
}

Wide magnitude(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi) {
    return (Wide{hi} << 64) | (Wide{mid} << 32) | lo;
}

Decimal fromWide(Wide m, bool negative, int scale) {
    return Decimal(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                   static_cast<std::uint32_t>(m >> 64), negative, scale);
}

}  // namespace

Decimal::Decimal(std::int64_t mantissa, int scale) : Decimal(mantissa) {
    checkScale(scale);
    scale_ = scale;
}

Decimal::Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool isNegative, int scale)
    : lo_(lo), mid_(mid), hi_(hi), negative_(isNegative), scale_(scale) {
    checkScale(scale);
}

Decimal Decimal::MaxValue() {
    return Decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0);
}

Decimal Decimal::MinValue() {
    return Decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 0);
}

Decimal Decimal::parse(std::string_view text) {
    const auto number = invariant::scanNumber(text, invariant::kNumber);
    if (!number)
        throw std::invalid_argument("not a decimal number: " + std::string(text));
    auto outOfRange = [&] {
        return std::out_of_range("decimal out of range: " + std::string(text));
    };
    const std::string& digits = number->digits;
    // The digit at i, or the end mark '\0' past the last one.
    auto at = [&](std::ptrdiff_t i) {
        return i >= 0 && static_cast<size_t>(i) < digits.size() ? digits[static_cast<size_t>(i)]
                                                                : '\0';
    };
    int e = number->scale;  // value = 0.digits x 10^e
    Wide m = 0;
    if (digits.empty()) {
        e = e > 0 ? 0 : e;
    } else {
        if (e > kMaxScale + 1)
            throw outOfRange();
        std::ptrdiff_t i = 0;
        while ((e > 0 || (at(i) != '\0' && e > -kMaxScale)) &&
               (m < kLastTenfold || (m == kLastTenfold && at(i) <= '5'))) {
            m *= 10;
            if (at(i) != '\0')
                m += static_cast<unsigned>(at(i++) - '0');
            --e;
        }
        // The first digit that did not fit rounds; a 5 with nothing but zeros after it (the
        // runtime looks 20 digits on) rounds to even.
        const char next = at(i++);
        if (next >= '5') {
            bool up = true;
            if (next == '5' && (i < 2 || (at(i - 2) - '0') % 2 == 0)) {
                int look = 20;
                while (at(i) == '0' && look != 0) {
                    ++i;
                    --look;
                }
                up = at(i) != '\0' && look != 0;
            }
            if (up && ++m == kTwoTo96) {
                m = kLastTenfold + 1;
                ++e;
            }
        }
    }
    if (e > 0)
        throw outOfRange();
    // More places than the scale holds: only a zero gets there.
    if (e < -kMaxScale)
        return fromWide(0, number->negative, kMaxScale);
    return fromWide(m, number->negative, -e);
}

Decimal Decimal::roundedAwayFromZero(int places) const {
    if (places < 0 || places > kMaxScale)
        throw std::out_of_range("decimal places " + std::to_string(places) + " is not 0 ... 28");
    if (scale_ <= places)
        return *this;
    const Wide divisor = pow10(scale_ - places);
    const Wide m = magnitude(lo_, mid_, hi_);
    Wide q = m / divisor;
    if (m % divisor >= divisor / 2)
        ++q;
    return fromWide(q, negative_, places);
}

std::string Decimal::toString() const {
    std::string digits;
    for (Wide v = magnitude(lo_, mid_, hi_); v > 0; v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    const bool zero = digits.empty();
    if (digits.size() <= static_cast<size_t>(scale_))
        digits.insert(0, static_cast<size_t>(scale_) + 1 - digits.size(), '0');
    if (scale_ > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale_), ".");
    return (negative_ && !zero ? "-" : "") + digits;
}

int Decimal::compare(const Decimal& other) const {
    Wide a = magnitude(lo_, mid_, hi_), b = magnitude(other.lo_, other.mid_, other.hi_);
    const int sa = a == 0 ? 0 : (negative_ ? -1 : 1);
    const int sb = b == 0 ? 0 : (other.negative_ ? -1 : 1);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    // Brought to the same places by tens; past 2^100 a side is larger than any magnitude.
    int magnitudeOrder = 0;
    for (int s = scale_; s < other.scale_ && magnitudeOrder == 0; ++s) {
        a *= 10;
        magnitudeOrder = a > (Wide{1} << 100) ? 1 : 0;
    }
    for (int s = other.scale_; s < scale_ && magnitudeOrder == 0; ++s) {
        b *= 10;
        magnitudeOrder = b > (Wide{1} << 100) ? -1 : 0;
    }
    if (magnitudeOrder == 0)
        magnitudeOrder = a < b ? -1 : (a > b ? 1 : 0);
    return sa * magnitudeOrder;
}

}  // namespace lapline
