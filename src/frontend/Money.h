#pragma once

#include "frontend/Decimal.h"

namespace lapline {

// An amount of money, always held rounded to 2 decimal places, halves away from zero.
class Money {
public:
    constexpr Money() = default;
    Money(Decimal value) : Value_(value.roundedAwayFromZero(2)) {}
    Money(const Money&) = default;
    Money& operator=(const Money&) = default;

    const Decimal& Value() const { return Value_; }
    operator Decimal() const { return Value_; }

    friend bool operator==(const Money&, const Money&) = default;

private:
    Decimal Value_;
};

}  // namespace lapline
