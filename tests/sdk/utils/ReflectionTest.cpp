/*
 * Checks how Utils finds types by name in the shared TypeRegistry and reads their static members.
 * The types below are registered while the program starts, before a test runs, and stay registered
 * for all tests. A look-up goes from a full type name to the registered type, then from a member
 * name to a property, a field or an operation, whose value comes back in a std::any. An unknown
 * name gives an empty result and an error line, while an operation without an instance throws.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "sdk/utils/Utils.h"

namespace utils_test {
namespace {

using lapline::LogLevel;
using TovarnSDKSlim::Utils;

// The number sets the load order: the module with 50 is searched before the one with 500.
constexpr lapline::TypeModule kEarly{"Tests.Early", 50};
constexpr lapline::TypeModule kLate{"Tests.Late", 500};

// A type with a static property and a static field of the same name, and an instance
// operation called on its "afInstance".
struct Scoreboard {
    static inline int Best = 7;  // the field
    // Operations are called on this object. It is a plain pointer, so whoever sets it must clear
    // it before the object goes.
    static inline Scoreboard* afInstance = nullptr;
    int laps = 3;
    int Laps() const { return laps; }
};

struct Orphan {
    void Run() {}
};

// "Count" is a second name for the static Best. Through it the field can be read, since under
// "Best" the property hides it.
inline const auto& ScoreboardType =
    lapline::TypeRegistry::shared()
        .add<Scoreboard>(kEarly)
        .property("Best", [] { return std::any(std::string("from the property")); })
        .field("Best", &Scoreboard::Best)
        .field("Count", &Scoreboard::Best)
        .field("afInstance", &Scoreboard::afInstance)
        .operation("Laps", &Scoreboard::Laps);
inline const auto& OrphanType =
    lapline::TypeRegistry::shared().add<Orphan>(kEarly).operation("Run", &Orphan::Run);

// The same full names in two modules: the earlier module wins.
inline const auto& LateTwin = lapline::TypeRegistry::shared().add(kLate, "Tests.Twin");
// Registered after the late twin and still found before it, so the module's number decides and not
// the order of registration.
inline const auto& EarlyOther = lapline::TypeRegistry::shared().add(kEarly, "Tests.Other");
inline const auto& LateOther = lapline::TypeRegistry::shared().add(kLate, "Tests.Other");

TEST(ReflectionTest, LookUpsWalkTheModulesInLoadOrderBeforeTheNamesInTheirOrder) {
    // No names at all is a valid call that finds nothing.
    EXPECT_EQ(Utils::GetTypeByString(), nullptr);
    // "Tests.Other" comes later in the list but lives in the earlier module.
    EXPECT_EQ(Utils::GetTypeByString("Tests.Twin", "Tests.Other"), &EarlyOther);
    EXPECT_EQ(Utils::GetTypeByString("Tests.Twin"), &LateTwin);
    EXPECT_TRUE(Utils::TypeExists("Nobody.Knows", "TovarnSDKSlim.Constants"));
    EXPECT_FALSE(Utils::TypeExists("Nobody.Knows"));
    EXPECT_FALSE(Utils::TypeExists());
}

TEST(ReflectionTest, GetTypeByNameWritesTheShortNameOfWhatItFinds) {
    lapline::LogCapture log;
    EXPECT_EQ(Utils::GetTypeByName("utils_test.(anonymous namespace).Scoreboard"), &ScoreboardType);
    // The line holds the short name, without the namespaces, and is written at Error level
    // although the look-up succeeded.
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scoreboard"));
    log.clear();
    EXPECT_EQ(Utils::GetTypeByName("Nobody.Knows"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ReflectionTest, GetFieldValuePrefersThePropertyThenTheFieldThenAnOperation) {
    const std::string type = ScoreboardType.fullName();
    EXPECT_EQ(std::any_cast<std::string>(Utils::GetFieldValue(type, "Best")), "from the property");
    Scoreboard::Best = 9;
    // Reads 9 and not the initial 7, so the value is fetched at the time of the call and not kept
    // from registration.
    EXPECT_EQ(std::any_cast<int>(Utils::GetFieldValue(type, "Count")), 9);

    Scoreboard board;
    board.laps = 5;
    Scoreboard::afInstance = &board;
    // 5 comes from this board and not from the default of 3, which shows that the operation ran on
    // afInstance.
    EXPECT_EQ(std::any_cast<int>(Utils::GetFieldValue(type, "Laps")), 5);
    // Cleared before board goes out of scope. The null pointer also sets up the next check: an
    // operation with no instance throws.
    Scoreboard::afInstance = nullptr;
    EXPECT_THROW(Utils::GetFieldValue(type, "Laps"), std::invalid_argument);
}

TEST(ReflectionTest, WhatCannotBeFoundIsAnErrorLineAndAbsent) {
    lapline::LogCapture log;
    EXPECT_FALSE(Utils::GetFieldValue("Nobody.Knows", "x").has_value());
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "GetFieldValue(): can't find type: Nobody.Knows field: x"));
    EXPECT_FALSE(Utils::GetFieldValue(ScoreboardType.fullName(), "missing").has_value());
    EXPECT_TRUE(log.contains(LogLevel::Error, "GetFieldValue(): can't find type: " +
                                                  ScoreboardType.fullName() + " field: missing"));

    // An operation on a type without "afInstance": its look-up fails, then the call does.
    EXPECT_THROW(Utils::GetFieldValue(OrphanType.fullName(), "Run"), std::invalid_argument);
    EXPECT_TRUE(log.contains(LogLevel::Error, "GetFieldValue(): can't find type: " +
                                                  OrphanType.fullName() + " field: afInstance"));
}

TEST(ReflectionTest, TheToolkitsOwnTypesAreRegistered) {
    EXPECT_EQ(std::any_cast<std::string>(Utils::GetFieldValue("TovarnSDKSlim.Constants", "k_None")),
              "None");
    // Read at run time, because other tests in the same process may already have copied files.
    const int copied = Utils::CopiedFiles;
    EXPECT_EQ(std::any_cast<int>(Utils::GetFieldValue("TovarnSDKSlim.Utils", "CopiedFiles")),
              copied);
}

}  // namespace
}  // namespace utils_test
