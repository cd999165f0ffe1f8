/*
 * Checks how configured text, stored flags and decimal amounts become typed values. PlayerPref
 * parses a string by its configured type and writes it to the shared settings store, and
 * StoredBool maps a bool to a stored integer; those tests clear the store first. The Decimal and
 * Money tests use no store: they parse text and mostly compare the result as text, so the number
 * of decimal places counts as well as the value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/Money.h"
#include "frontend/PlayerPref.h"
#include "frontend/StoredBool.h"

namespace lapline::test {
namespace {

using TovarnSDKSlim::StoredBool;

// A configured type and text with the expected entry. The typed literals in the table matter: 42
// must be stored as an integer and 2.5 as a float, not as text.
struct PrefCase {
    DataType type;
    std::string value;
    std::optional<SettingsStore::Value> stored;  // nothing: nothing stored, with a warning
};

class PlayerPrefTest : public ::testing::TestWithParam<PrefCase> {
protected:
    // The cases share one key, so a value left by an earlier case would break those that expect
    // nothing to be stored.
    void SetUp() override { prefs::deleteAll(); }
    World world;
};

// A value that cannot be parsed must leave the key absent, not store a zero or part of the number.
TEST_P(PlayerPrefTest, StoresTheValueAsItsTypeOrWarns) {
    const PrefCase& c = GetParam();
    auto& pref = world.createObject("Pref").addComponent<PlayerPref>();
    pref.playerPrefSetting = {"Configured", c.value, c.type};
    // The capture has to be in place before SetPlayerPref() runs, or the warning would be missed.
    LogCapture log;
    pref.SetPlayerPref();
    EXPECT_EQ(SettingsStore::shared().get("Configured"), c.stored);
    bool warned = false;
    // Only warnings with PlayerPref's own prefix count, so other log lines cannot satisfy the
    // check.
    for (const LogLine& line : log.lines())
        warned =
            warned || (line.level == LogLevel::Warning && line.text.starts_with("PlayerPref: "));
    // A warning goes with each failed parse. DataType::None also stores nothing, but must do so
    // silently.
    EXPECT_EQ(warned, !c.stored && c.type != DataType::None);
}

// As the maker's runtime reads them (int.Parse, float.Parse, invariant culture); the number
// rules themselves are tabled with the parser.
INSTANTIATE_TEST_SUITE_P(Types, PlayerPrefTest,
                         ::testing::Values(PrefCase{DataType::int_, "42", std::int32_t{42}},
                                           PrefCase{DataType::int_, "-7", std::int32_t{-7}},
                                           PrefCase{DataType::int_, "+7", std::int32_t{7}},
                                           PrefCase{DataType::int_, " 42", std::int32_t{42}},
                                           PrefCase{DataType::int_, "\t12\n", std::int32_t{12}},
                                           PrefCase{DataType::int_, "4.2", std::nullopt},
                                           PrefCase{DataType::int_, "3000000000", std::nullopt},
                                           PrefCase{DataType::int_, "", std::nullopt},
                                           PrefCase{DataType::float_, "2.5", 2.5f},
                                           PrefCase{DataType::float_, "-0.125 ", -0.125f},
                                           PrefCase{DataType::float_, "1e-50", 0.0f},
                                           PrefCase{DataType::float_, "2,5", 25.0f},
                                           PrefCase{DataType::float_, "-Infinity",
                                                    -std::numeric_limits<float>::infinity()},
                                           PrefCase{DataType::float_, "1e39", std::nullopt},
                                           PrefCase{DataType::float_, "nan", std::nullopt},
                                           PrefCase{DataType::string_, "any text",
                                                    std::string("any text")},
                                           PrefCase{DataType::None, "42", std::nullopt}));

// Just the integer 1 reads as true; 2 and -1 do not.
TEST(StoredBoolTest, OnlyOneIsTrueAndAMissingKeyGivesTheDefault) {
    prefs::deleteAll();
    EXPECT_TRUE(StoredBool::GetBool("flag", true));
    EXPECT_FALSE(StoredBool::GetBool("flag", false));
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        prefs::setInt("flag", stored);
        // The fallback is the opposite of the expected result, so returning it for a key that
        // exists would fail.
        EXPECT_EQ(StoredBool::GetBool("flag", !expected), expected) << stored;
    }
    // The key exists but holds text, so the result is false and not the fallback true, even though
    // the text is "1".
    prefs::setString("flag", "1");
    EXPECT_FALSE(StoredBool::GetBool("flag", true));
    // Writing a flag replaces the text with an integer. The fallbacks 0 and 1 below are the
    // opposites of the values written, so a missing or non-integer entry would show.
    StoredBool::SetBool("flag", true);
    EXPECT_EQ(prefs::getInt("flag", 0), 1);
    StoredBool::SetBool("flag", false);
    EXPECT_EQ(prefs::getInt("flag", 1), 0);
}

// The amount as parsed and the exact text Money must hold for it, including its decimal places.
struct MoneyCase {
    const char* from;
    const char* held;
};

class MoneyTest : public ::testing::TestWithParam<MoneyCase> {};

// The text is compared first because Decimal equality ignores trailing zeros and could not tell
// 2.3 from 2.30. The conversion back to Decimal must give the rounded amount, not the one passed
// in.
TEST_P(MoneyTest, RoundsHalvesAwayFromZeroAtTwoPlaces) {
    const Money m(Decimal::parse(GetParam().from));
    EXPECT_EQ(m.Value().toString(), GetParam().held);
    EXPECT_EQ(Money(m).Value(), m.Value());  // a copy keeps the value
    const Decimal back = m;
    EXPECT_EQ(back, Decimal::parse(GetParam().held));
}

INSTANTIATE_TEST_SUITE_P(
    Values, MoneyTest,
    ::testing::Values(
        MoneyCase{"2.345", "2.35"}, MoneyCase{"-2.345", "-2.35"}, MoneyCase{"2.344", "2.34"},
        MoneyCase{"-2.344", "-2.34"}, MoneyCase{"0.005", "0.01"}, MoneyCase{"-0.005", "-0.01"},
        MoneyCase{"0.0049999", "0.00"}, MoneyCase{"2.3", "2.3"}, MoneyCase{"2.30", "2.30"},
        MoneyCase{"7", "7"}, MoneyCase{"1.995", "2.00"}, MoneyCase{"-0.001", "0.00"},
        MoneyCase{"99999999999999.995", "100000000000000.00"},
        // the runtime's decimal: 96 bits and up to 28 places
        MoneyCase{"9223372036854775808", "9223372036854775808"},
        MoneyCase{"-9223372036854775808", "-9223372036854775808"},
        MoneyCase{"0.0050000000000000000000000000", "0.01"},
        MoneyCase{"-0.1250000000000000000000000000", "-0.13"},
        MoneyCase{"0.0000000000000000000000000001", "0.00"},
        MoneyCase{"792281625142643375935439.5050", "792281625142643375935439.51"},
        MoneyCase{"7922816251426433759354395033.5", "7922816251426433759354395033.5"},
        MoneyCase{"79228162514264337593543950335", "79228162514264337593543950335"},
        MoneyCase{"-79228162514264337593543950335", "-79228162514264337593543950335"}));

// Text for the parser with its expected form. A null value stands for a number too large to hold,
// not for malformed text.
struct ParseCase {
    const char* text;
    const char* value;  // nothing: out of range
};

// decimal.Parse: white space, a sign before or after, digit groups; the digits that do not fit
// in 96 bits are rounded, a final 5 followed by nothing but zeros (20 looked at) to even.
TEST(DecimalTest, ParsesAsTheRuntimeDoesAndRoundsPastWhatItHolds) {
    // At 28 places a final 15 becomes 2, 25 also becomes 2 and 35 becomes 4, since ties go to the
    // even digit. A 1 within the digits looked at breaks the tie and turns 25 into 3. The largest
    // value plus .4 rounds down and fits; plus .5 it would round up past 96 bits, so it throws.
    for (const ParseCase& c : {
             ParseCase{" 1.5 ", "1.5"},
             {"1,234.5", "1234.5"},
             {"5-", "-5"},
             {"+5", "5"},
             {".5", "0.5"},
             {"5.", "5"},
             {"000123", "123"},
             {"0.00", "0.00"},
             {"-0", "0"},
             {"0.000000000000000000000000000000", "0.0000000000000000000000000000"},
             {"0.0000000000000000000000000000000000000001", "0.0000000000000000000000000000"},
             {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
             {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
             {"0.00000000000000000000000000035", "0.0000000000000000000000000004"},
             {"0.0000000000000000000000000002500000000000000000001",
              "0.0000000000000000000000000003"},
             {"0.00000000000000000000000000025000000000000000000001",
              "0.0000000000000000000000000002"},  // the 1 is past the digits looked at
             {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
             {"1.00000000000000000000000000015", "1.0000000000000000000000000002"},
             {"12345678901234567890123456789.5", "12345678901234567890123456790"},
             {"79228162514264337593543950335.4", "79228162514264337593543950335"},
             {"79228162514264337593543950335.5", nullptr},
             {"79228162514264337593543950336", nullptr},
             {"-79228162514264337593543950336", nullptr},
             {"100000000000000000000000000000", nullptr},
         }) {
        // Comparing text shows that 0.00 keeps its places and that -0 loses its sign.
        if (c.value)
            EXPECT_EQ(Decimal::parse(c.text).toString(), c.value) << c.text;
        else
            EXPECT_THROW(Decimal::parse(c.text), std::out_of_range) << c.text;
    }
    // Malformed text throws a different exception from a number that is too large. Exponents,
    // brackets, a second sign, a leading comma and a space between sign or digits all count as
    // malformed.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "abc", "(5)", "- 5", "-5-", ",5", "1 2"})
        EXPECT_THROW(Decimal::parse(bad), std::invalid_argument) << bad;
}

// Values with different numbers of places are compared as numbers, so 2.30 equals 2.3 and a
// negative zero equals 0.
TEST(DecimalTest, ComparesByValueWhateverThePlaces) {
    EXPECT_EQ(Decimal::parse("2.30"), Decimal::parse("2.3"));
    EXPECT_EQ(Decimal::parse("-0.000"), Decimal(0));
    EXPECT_LT(Decimal::parse("-0.01"), Decimal(0));
    EXPECT_LT(Decimal::MinValue(), Decimal::parse("-0.0000000000000000000000000001"));
    EXPECT_GT(Decimal::MaxValue(), Decimal::parse("7922816251426433759354395033.5"));
    EXPECT_GT(Decimal::parse("1"), Decimal::parse("0.9999999999999999999999999999"));
    // The second argument is the number of decimal places: -5 with 3 places is -0.005.
    EXPECT_EQ(Decimal(-5, 3).toString(), "-0.005");
    // Three 32-bit words of all ones make 2^96 - 1, the largest magnitude; the flag makes it
    // negative and 28 puts the point after the first digit.
    EXPECT_EQ(Decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 28).toString(),
              "-7.9228162514264337593543950335");
    // 28 places is the limit. 29 is refused when constructing and when rounding, even for a plain
    // 1 that has nothing to round.
    EXPECT_THROW(Decimal(1, 29), std::out_of_range);
    EXPECT_THROW(Decimal(1).roundedAwayFromZero(29), std::out_of_range);
}

}  // namespace
}  // namespace lapline::test
