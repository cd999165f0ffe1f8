#include "frontend/Decimal.h"

#include <stdexcept>

namespace lapline {

namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t pow10(int n) {
    std::int64_t p = 1;
    for (int k = 0; k < n; ++k)
        p *= 10;
    return p;
}

Wide scaled(const Decimal& d, int scale) {
    return static_cast<Wide>(d.mantissa()) * pow10(scale - d.scale());
}

}  // namespace

Decimal::Decimal(std::int64_t mantissa, int scale) : mantissa_(mantissa), scale_(scale) {
    if (scale < 0 || scale > kMaxScale)
        throw std::out_of_range("decimal scale " + std::to_string(scale) + " is not 0 ... 18");
}

Decimal Decimal::parse(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    Wide m = 0;
    int scale = 0, digits = 0;
    bool point = false;
    constexpr Wide kLimit = static_cast<Wide>(INT64_MAX);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            throw std::invalid_argument("not a decimal number: " + std::string(text));
        ++digits;
        if (point && ++scale > kMaxScale)
            throw std::out_of_range("too many decimal places: " + std::string(text));
        m = m * 10 + (c - '0');
        if (m > kLimit)
            throw std::out_of_range("decimal out of range: " + std::string(text));
    }
    if (digits == 0)
        throw std::invalid_argument("not a decimal number: " + std::string(text));
    const auto value = static_cast<std::int64_t>(m);
    return Decimal(negative ? -value : value, scale);
}

Decimal Decimal::roundedAwayFromZero(int places) const {
    if (places < 0 || places > kMaxScale)
        throw std::out_of_range("decimal places " + std::to_string(places) + " is not 0 ... 18");
    if (scale_ <= places)
        return *this;
    const std::int64_t divisor = pow10(scale_ - places);
    std::int64_t q = mantissa_ / divisor;
    const std::int64_t r = mantissa_ % divisor;  // carries the sign of the mantissa
    // |r| >= divisor / 2, written so that it cannot overflow.
    const std::int64_t magnitude = r < 0 ? -r : r;
    if (magnitude >= divisor - magnitude)
        q += mantissa_ < 0 ? -1 : 1;
    return Decimal(q, places);
}

std::string Decimal::toString() const {
    const Wide m = mantissa_;
    std::string digits;
    for (Wide v = m < 0 ? -m : m; v > 0; v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    if (digits.size() <= static_cast<size_t>(scale_))
        digits.insert(0, static_cast<size_t>(scale_) + 1 - digits.size(), '0');
    if (scale_ > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale_), ".");
    return (mantissa_ < 0 ? "-" : "") + digits;
}

int Decimal::compare(const Decimal& other) const {
    const int common = scale_ > other.scale_ ? scale_ : other.scale_;
    const Wide a = scaled(*this, common), b = scaled(other, common);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace lapline
