/*
 * Checks number formatting and parsing that must not depend on the machine's locale. Tables of
 * cases go through formatDouble, parseInt32 and parseSingle, and each parse is checked for both
 * its failure kind and its value. The last test looks one level lower, at the sign, digits and
 * scale that scanNumber takes from a text under a given style.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/InvariantNumbers.h"

namespace lapline::test {
namespace {

using invariant::ParseFailure;

// One row of the formatting table: the double, and the exact text it must become.
struct DoubleCase {
    double value;
    const char* text;
};

// What the maker's runtime writes for double.ToString() under the invariant culture.
TEST(FormatDouble, FifteenDigitsHalvesAwayFromZeroAndTheRuntimesExponentForm) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The first row names its type because the loop's list takes its element type from it; the
    // bare braces of the later rows have no type of their own. On rounding: 1631.115478515625 has
    // 16 digits and ends in an exact 5, so at 15 digits it goes up to 1631.11547851563, where
    // rounding halves to even would give ...562. On notation: 0.0001 is still written out, while
    // 0.00001 becomes 1E-05, with at least two exponent digits.
    for (const DoubleCase& c : {
             // ties at the 15th digit, decided by the exact binary value
             DoubleCase{100000000000000.5, "100000000000001"},
             {1631.115478515625, "1631.11547851563"},
             {-1631.115478515625, "-1631.11547851563"},
             {999999999999999.5, "1E+15"},  // the carry reaches a 16th integer digit
             {0.1 + 0.2, "0.3"},
             {2.0 / 3.0, "0.666666666666667"},
             {1.0 / 3.0, "0.333333333333333"},
             // the limits of fixed notation
             {999999999999999.0, "999999999999999"},
             {1e14, "100000000000000"},
             {1e15, "1E+15"},
             {1e20, "1E+20"},
             {1.6e20, "1.6E+20"},
             {123456789012345678.0, "1.23456789012346E+17"},
             {0.0001, "0.0001"},
             {0.00012345, "0.00012345"},
             {0.00001, "1E-05"},
             {-0.000015, "-1.5E-05"},
             {1e-9, "1E-09"},
             {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
             {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
             {-1502345222199E-07, "-150234.5222199"},
             {-15023452221990199574E-09, "-15023452221.9902"},
             // plain values and the specials
             {10, "10"},
             {2.5, "2.5"},
             {-3.541, "-3.541"},
             {0.0, "0"},
             {-0.0, "0"},
             {std::nan(""), "NaN"},
             {inf, "Infinity"},
             {-inf, "-Infinity"},
         })
        EXPECT_EQ(invariant::formatDouble(c.value), c.text) << c.text;
}

// A row with a failure carries the value 0, since a failed parse must also leave its value at
// zero.
struct IntCase {
    const char* text;
    std::int32_t value;
    ParseFailure failure;
};

TEST(ParseInt32, WhiteSpaceAroundALeadingSignAndDigitsWithinTheRange) {
    constexpr auto ok = ParseFailure::None, format = ParseFailure::Format,
                   overflow = ParseFailure::Overflow;
    // The rows on either side of each limit pin the range: 2147483647 parses and 2147483648
    // overflows. The lowest value is written as -2147483647 - 1 because 2147483648, before its
    // minus sign is applied, does not fit an int. The long run of zeros shows that leading zeros
    // do not count towards overflow, and text that is not a whole number is a format failure, not
    // an overflow.
    for (const IntCase& c : {
             IntCase{"42", 42, ok},
             {" 12", 12, ok},
             {"12 ", 12, ok},
             {"\t12\n", 12, ok},
             {"\v\f\r12", 12, ok},
             {"+7", 7, ok},
             {"-7", -7, ok},
             {"007", 7, ok},
             {"-0", 0, ok},
             {"00000000000000000000000000000000000000000000000000000001", 1, ok},
             {"2147483647", 2147483647, ok},
             {"-2147483648", -2147483647 - 1, ok},
             {"2147483648", 0, overflow},
             {"-2147483649", 0, overflow},
             {"99999999999", 0, overflow},
             {"", 0, format},
             {"  ", 0, format},
             {"-", 0, format},
             {"4.2", 0, format},
             {"1,000", 0, format},
             {"- 5", 0, format},
             {"+-5", 0, format},
             {"5-", 0, format},
             {"1e3", 0, format},
             {"0x10", 0, format},
             {"12a", 0, format},
             {"1 2", 0, format},
             {"\xC2\xA0"
              "12",
              0, format},  // a no-break space is not white space here
         }) {
        // The quotes in the messages make rows that differ only in white space tell apart when one
        // fails.
        const auto parsed = invariant::parseInt32(c.text);
        EXPECT_EQ(parsed.failure, c.failure) << '"' << c.text << '"';
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
    }
}

struct FloatCase {
    const char* text;
    float value;
    ParseFailure failure;
};

TEST(ParseSingle, FloatStyleWithDigitGroupsNarrowedFromADouble) {
    constexpr auto ok = ParseFailure::None, format = ParseFailure::Format,
                   overflow = ParseFailure::Overflow;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The text is read as a double and then narrowed, which decides the edge rows. 3.4028235e38 is
    // slightly above the largest float but rounds to it, while 3.5e38 fits a double and overflows
    // on narrowing; 1e400 is already too large for a double. The names of the specials must match
    // in case, so "nan" and "inf" are refused.
    for (const FloatCase& c : {
             FloatCase{"2.5", 2.5f, ok},
             {"-0.125", -0.125f, ok},
             {" 1.5 ", 1.5f, ok},
             {"\t1.5\n", 1.5f, ok},
             {".5", 0.5f, ok},
             {"5.", 5.0f, ok},
             {"1.5e3", 1500.0f, ok},
             {"1E+3", 1000.0f, ok},
             {"25e-1", 2.5f, ok},
             {"1,000.5", 1000.5f, ok},
             {"2,5", 25.0f, ok},  // "," groups digits; it is never a decimal point
             {"3.4028235e38", std::numeric_limits<float>::max(), ok},
             {"1e-45", std::numeric_limits<float>::denorm_min(), ok},
             {"1e-50", 0.0f, ok},  // too small for a float: zero, not an error
             {"1e-400", 0.0f, ok},
             {"1e-99999", 0.0f, ok},
             {"0", 0.0f, ok},
             {"Infinity", inf, ok},
             {" -Infinity ", -inf, ok},
             {"3.5e38", 0, overflow},
             {"1e400", 0, overflow},
             {"", 0, format},
             {".", 0, format},
             {",5", 0, format},
             {"1e", 0, format},
             {"1e+", 0, format},
             {"1.5-", 0, format},
             {"1.2.3", 0, format},
             {"nan", 0, format},
             {"inf", 0, format},
             {"0x1p3", 0, format},
         }) {
        const auto parsed = invariant::parseSingle(c.text);
        EXPECT_EQ(parsed.failure, c.failure) << '"' << c.text << '"';
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
    }
    // NaN is tested apart from the table because it compares unequal even to itself.
    EXPECT_TRUE(std::isnan(invariant::parseSingle(" NaN ").value));
    // A double that is zero has no sign; a float that underflows from a negative double has.
    EXPECT_FALSE(std::signbit(invariant::parseSingle("-0").value));
    // Zero and minus zero compare equal, so the sign bit has to be asked for. -1e-400 is already
    // zero as a double and loses its sign; -1e-50 is a nonzero double that turns into minus zero
    // when narrowed.
    EXPECT_FALSE(std::signbit(invariant::parseSingle("-1e-400").value));
    EXPECT_TRUE(std::signbit(invariant::parseSingle("-1e-50").value));
}

TEST(ScanNumber, KeepsTrailingZerosAndAtMostFiftyDigits) {
    const auto n = invariant::scanNumber("-0012.3400", invariant::kNumber);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->negative);
    EXPECT_EQ(n->digits, "123400");
    EXPECT_EQ(n->scale, 2);
    // Digits past the fiftieth are dropped but still counted in the scale, so the number keeps its
    // size: 50 digits kept, scale 60.
    const auto many = invariant::scanNumber(std::string(60, '7'), invariant::kInteger);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->digits, std::string(50, '7'));
    EXPECT_EQ(many->scale, 60);
    // kNumber takes a sign on either side of the digits but not on both, and does not read
    // parentheses as a minus. The two parsers above refuse the trailing sign.
    EXPECT_TRUE(invariant::scanNumber("5-", invariant::kNumber)->negative);
    EXPECT_FALSE(invariant::scanNumber("-5-", invariant::kNumber));
    EXPECT_FALSE(invariant::scanNumber("(5)", invariant::kNumber));
}

}  // namespace
}  // namespace lapline::test
