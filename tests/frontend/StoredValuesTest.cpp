/*
 * Tests three small value helpers: PlayerPref turns configured text into a typed preference,
 * StoredBool keeps a flag as an integer, and Money rounds a Decimal to two places. PlayerPref and
 * Money are tested by tables in which each row pairs an input with its expected result. The
 * Decimal tests at the end cover the parsing and comparing that the Money tests rely on.
 */
#include <gtest/gtest.h>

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

struct PrefCase {
    DataType type;
    std::string value;
    std::optional<SettingsStore::Value> stored;  // nothing: nothing stored, with a warning
};

class PlayerPrefTest : public ::testing::TestWithParam<PrefCase> {
protected:
    void SetUp() override { prefs::deleteAll(); }
    World world;
};

TEST_P(PlayerPrefTest, StoresTheValueAsItsTypeOrWarns) {
    const PrefCase& c = GetParam();
    auto& pref = world.createObject("Pref").addComponent<PlayerPref>();
    pref.playerPrefSetting = {"Configured", c.value, c.type};
    // Capturing begins only now, so the check below looks at what SetPlayerPref logs and not at
    // the setting up.
    LogCapture log;
    pref.SetPlayerPref();
    EXPECT_EQ(SettingsStore::shared().get("Configured"), c.stored);
    bool warned = false;
    for (const LogLine& line : log.lines())
        warned =
            warned || (line.level == LogLevel::Warning && line.text.starts_with("PlayerPref: "));
    // None is the one type that stores nothing without a warning; for the others an empty result
    // and a warning go together.
    EXPECT_EQ(warned, !c.stored && c.type != DataType::None);
}

// The whole text has to fit the type: a leading space, a decimal comma or a fraction in an integer
// is refused, not cut off. 3000000000 is refused because an int32 ends at 2147483647. A leading
// plus is accepted.
INSTANTIATE_TEST_SUITE_P(Types, PlayerPrefTest,
                         ::testing::Values(PrefCase{DataType::int_, "42", std::int32_t{42}},
                                           PrefCase{DataType::int_, "-7", std::int32_t{-7}},
                                           PrefCase{DataType::int_, "+7", std::int32_t{7}},
                                           PrefCase{DataType::int_, "4.2", std::nullopt},
                                           PrefCase{DataType::int_, " 42", std::nullopt},
                                           PrefCase{DataType::int_, "3000000000", std::nullopt},
                                           PrefCase{DataType::int_, "", std::nullopt},
                                           PrefCase{DataType::float_, "2.5", 2.5f},
                                           PrefCase{DataType::float_, "-0.125", -0.125f},
                                           PrefCase{DataType::float_, "2,5", std::nullopt},
                                           PrefCase{DataType::float_, "nan", std::nullopt},
                                           PrefCase{DataType::string_, "any text",
                                                    std::string("any text")},
                                           PrefCase{DataType::None, "42", std::nullopt}));

TEST(StoredBoolTest, OnlyOneIsTrueAndAMissingKeyGivesTheDefault) {
    prefs::deleteAll();
    EXPECT_TRUE(StoredBool::GetBool("flag", true));
    EXPECT_FALSE(StoredBool::GetBool("flag", false));
    // The default passed in is the opposite of the expected result, so falling back to it would
    // fail every row.
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        prefs::setInt("flag", stored);
        EXPECT_EQ(StoredBool::GetBool("flag", !expected), expected) << stored;
    }
    // The key exists but holds text, so the answer is false and not the default of true, even
    // though the text reads 1.
    prefs::setString("flag", "1");
    EXPECT_FALSE(StoredBool::GetBool("flag", true));
    StoredBool::SetBool("flag", true);
    EXPECT_EQ(prefs::getInt("flag", 0), 1);
    StoredBool::SetBool("flag", false);
    EXPECT_EQ(prefs::getInt("flag", 1), 0);
}

// The decimal text put in, and the exact text Money holds afterwards, trailing zeros included.
struct MoneyCase {
    const char* from;
    const char* held;
};

class MoneyTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTest, RoundsHalvesAwayFromZeroAtTwoPlaces) {
    const Money m(Decimal::parse(GetParam().from));
    // Compared as text because equality ignores the number of places: 2.30 equals 2.3, so only the
    // text tells 2.00 from 2.
    EXPECT_EQ(m.Value().toString(), GetParam().held);
    EXPECT_EQ(Money(m).Value(), m.Value());  // a copy keeps the value
    const Decimal back = m;
    EXPECT_EQ(back, Decimal::parse(GetParam().held));
}

// 0.0049999 lies just under the half and gives 0.00; rounding it in two steps, first to 0.005,
// would wrongly give 0.01. Values with two places or fewer keep their form, so 7 does not become
// 7.00. The last row carries through all its digits.
INSTANTIATE_TEST_SUITE_P(Values, MoneyTest,
                         ::testing::Values(MoneyCase{"2.345", "2.35"}, MoneyCase{"-2.345", "-2.35"},
                                           MoneyCase{"2.344", "2.34"}, MoneyCase{"-2.344", "-2.34"},
                                           MoneyCase{"0.005", "0.01"}, MoneyCase{"-0.005", "-0.01"},
                                           MoneyCase{"0.0049999", "0.00"}, MoneyCase{"2.3", "2.3"},
                                           MoneyCase{"7", "7"}, MoneyCase{"1.995", "2.00"},
                                           MoneyCase{"99999999999999.995", "100000000000000.00"}));

TEST(DecimalTest, ParsesExactlyAndRefusesWhatItCannotHold) {
    EXPECT_EQ(Decimal::parse("2.30"), Decimal::parse("2.3"));
    EXPECT_LT(Decimal::parse("-0.01"), Decimal(0));
    EXPECT_EQ(Decimal::parse(".5").toString(), "0.5");
    // The arguments are the digits and the number of places: -5 with 3 places is -0.005.
    EXPECT_EQ(Decimal(-5, 3).toString(), "-0.005");
    for (const char* bad : {"", "-", "1.2.3", "1e5", "abc", " 1"})
        EXPECT_THROW(Decimal::parse(bad), std::invalid_argument) << bad;
    // Both texts are well-formed numbers, so the error is out_of_range and not invalid_argument.
    // The first is too large as a whole number, the second has 19 places after the point.
    EXPECT_THROW(Decimal::parse("99999999999999999999"), std::out_of_range);
    EXPECT_THROW(Decimal::parse("0.1234567890123456789"), std::out_of_range);
}

}  // namespace
}  // namespace lapline::test
