#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "sdk/objects/EngineExtensions.h"
#include "sdk/objects/TransformExtensions.h"
#include "support/TempDir.h"

namespace {

using namespace EngineExtensions;
using lapline::Vec3;
using Bytes = std::vector<std::uint8_t>;

TEST(EngineValues, ToV3StringUsesSevenSignificantDigits) {
    const std::vector<std::pair<Vec3, std::string>> cases = {
        {{1, 2, 3}, "1, 2, 3"},
        {{0.1f, -2.5f, 1.0f / 3.0f}, "0.1, -2.5, 0.3333333"},
        {{1234567.0f, 12345678.0f, 123456789.0f}, "1234567, 1.234568E+07, 1.234568E+08"},
        {{0.0001f, 0.00001f, 1.5e-7f}, "0.0001, 1E-05, 1.5E-07"},
        {{-0.0f, 3.14159265f, 100.5f}, "0, 3.141593, 100.5"},
        {{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()},
         "NaN, Infinity, -Infinity"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(ToV3String(v), text);
}

TEST(EngineValues, ExactTiesRoundAwayFromZero) {
    const std::vector<std::pair<float, std::string>> cases = {
        {43647.625f, "43647.63"},   {1234566.5f, "1234567"},
        {-204638.25f, "-204638.3"}, {-14676025.0f, "-1.467603E+07"},
        {9999999.5f, "1E+07"},      {16777215.0f, "1.677722E+07"},
        {1.0e-45f, "1.401298E-45"}, {3.4028235e38f, "3.402823E+38"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToString(value), text) << value;
}

// Against the shortest correct rounding (ties to even), only exact ties may differ.
TEST(EngineValues, FloatTextDiffersFromTiesToEvenOnlyAtExactTies) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int differing = 0;
    for (int k = 0; k < 200000; ++k) {
        const float value = std::bit_cast<float>(bits(rng));
        if (!std::isfinite(value) || value == 0.0f)
            continue;
        char even[32];
        const auto [end, ec] =
            std::to_chars(even, even + sizeof even, value, std::chars_format::general, 7);
        std::string expected(even, end);
        for (char& c : expected)
            c = c == 'e' ? 'E' : c;
        if (FloatToString(value) == expected)
            continue;
        ++differing;
        char exact[160];
        std::to_chars(exact, exact + sizeof exact, std::fabs(static_cast<double>(value)),
                      std::chars_format::scientific, 120);
        const std::string digits = std::string(1, exact[0]) + std::string(exact + 2, exact + 122);
        EXPECT_EQ(digits.substr(7).find_first_not_of('0', 1), std::string::npos)
            << value << " is no tie";
        EXPECT_EQ(digits[7], '5') << value;
    }
    EXPECT_GT(differing, 0);
}

TEST(EngineValues, VectorAndColourHelpers) {
    EXPECT_EQ(ZeroY({1, 2, 3}), (Vec3{1, 0, 3}));
    EXPECT_EQ(RotateAroundY({1, 2, 3}, {7, 8, 9}), (Vec3{1, 8, 3}));
    EXPECT_EQ(WithAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), (lapline::Color{0.1f, 0.2f, 0.3f, 0.5f}));

    const std::vector<int> numbers = {3, 1, 2};
    const auto texts = EngineConvertAll(numbers, [](int n) { return std::to_string(n * 10); });
    EXPECT_EQ(texts, (std::vector<std::string>{"30", "10", "20"}));
    EXPECT_TRUE(EngineConvertAll(std::vector<int>{}, [](int n) { return n; }).empty());
}

TEST(EngineText, StringToBytesAddsTheUtf8Mark) {
    EXPECT_EQ(EngineStringToBytes("abc"), (Bytes{0xEF, 0xBB, 0xBF, 0x61, 0x62, 0x63}));
    EXPECT_EQ(EngineStringToBytes(""), std::nullopt);
    EXPECT_EQ(EngineStringToBytes(std::nullopt), std::nullopt);
}

TEST(EngineText, BytesToStringFollowsTheMark) {
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0xEF, 0xBB, 0xBF, 0x61, 0x62, 0x63}, "abc"},
        {{0x61, 0x62, 0x63}, "abc"},
        {{}, ""},
        {{0xFF, 0xFE, 0x61, 0x00, 0xAC, 0x20}, "a\xE2\x82\xAC"},
        {{0xFE, 0xFF, 0x00, 0x61, 0xD8, 0x34, 0xDD, 0x1E}, "a\xF0\x9D\x84\x9E"},
        {{0xFF, 0xFE, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}, "a"},
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x01, 0xD1, 0x1E}, "\xF0\x9D\x84\x9E"},
        // Invalid sequences become U+FFFD.
        {{0x61, 0xFF, 0x62},
         "a\xEF\xBF\xBD"
         "b"},
        {{0xE2, 0x82}, "\xEF\xBF\xBD"},
        {{0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xFF, 0xFE, 0x00, 0xD8, 0x61, 0x00},
         "\xEF\xBF\xBD"
         "a"},
        {{0xFE, 0xFF, 0x00}, "\xEF\xBF\xBD"},
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x11, 0x00, 0x00}, "\xEF\xBF\xBD"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(EngineBytesToString(bytes), text) << ::testing::PrintToString(bytes);
}

TEST(EngineObjects, ParentHierarchyRunsFromTheRoot) {
    lapline::World world;
    lapline::SceneObject& root = world.createObject("Root");
    lapline::SceneObject& car = world.createObject("Car");
    lapline::SceneObject& wheel = world.createObject("Wheel");
    car.transform().setParent(&root.transform());
    wheel.transform().setParent(&car.transform());

    EXPECT_EQ(ToStringParentHierarchy(&wheel), "Root > Car > Wheel");
    EXPECT_EQ(ToStringParentHierarchy(&root), "Root");
    EXPECT_EQ(ToStringParentHierarchy(nullptr), "");
    root.setName("");
    EXPECT_EQ(ToStringParentHierarchy(&wheel), "Car > Wheel");
}

TEST(EngineObjects, PositionSettersWorkInTheirSpace) {
    using namespace TransformExtensions;
    lapline::World world;
    lapline::SceneObject& parent = world.createObject("Parent");
    lapline::SceneObject& child = world.createObject("Child");
    parent.transform().setPosition({10, 20, 30});
    child.transform().setParent(&parent.transform());
    lapline::Transform& t = child.transform();

    SetPositionX(t, 1);
    SetPositionY(t, 2);
    SetPositionZ(t, 3);
    EXPECT_EQ(t.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t.localPosition(), (Vec3{-9, -18, -27}));
    EXPECT_EQ(GetPositionX(t), 1);
    EXPECT_EQ(GetPositionY(t), 2);
    EXPECT_EQ(GetPositionZ(t), 3);

    SetPositionLocalX(t, 0);
    SetPositionLocalY(t, 1);
    SetPositionLocalZ(t, 2);
    EXPECT_EQ(t.localPosition(), (Vec3{0, 1, 2}));
    EXPECT_EQ(t.position(), (Vec3{10, 21, 32}));

    EXPECT_EQ(SetPositionX(Vec3{1, 2, 3}, 9), (Vec3{9, 2, 3}));
    EXPECT_EQ(SetPositionY(Vec3{1, 2, 3}, 9), (Vec3{1, 9, 3}));
    EXPECT_EQ(SetPositionZ(Vec3{1, 2, 3}, 9), (Vec3{1, 2, 9}));
}

struct Tuning {
    float grip = 0;
    static constexpr auto serialMembers() {
        return std::tuple{Serialization::member("grip", &Tuning::grip)};
    }
};

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "resources" / "cars");
        lapline::folders::setAppData(dir.path());
    }
    void TearDown() override { lapline::folders::reset(); }
    void put(const std::string& name, const std::string& content) {
        std::ofstream(dir.path() / "resources" / name) << content;
    }
    lapline::test::TempDir dir;
};

TEST_F(Resources, LoadsTextBytesAndRecords) {
    put("cars/name.txt", "Red");
    put("cars/tuning.xml", "<Tuning><grip>0.75</grip></Tuning>");
    lapline::LogCapture log;
    EXPECT_EQ(LoadFromResources<std::string>("cars/name", true), "Red");
    EXPECT_EQ(LoadFromResources<std::vector<std::uint8_t>>("cars/name", true),
              (Bytes{'R', 'e', 'd'}));
    EXPECT_EQ(LoadFromResources<Tuning>("cars/tuning", true)->grip, 0.75f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Resources, MissingOrUnreadableWritesTheErrorLineAnyway) {
    put("cars/broken.xml", "<Tuning><grip>fast</grip></Tuning>");
    for (const bool errorOnNull : {false, true}) {
        lapline::LogCapture log;
        EXPECT_EQ(LoadFromResources<std::string>("cars/missing", errorOnNull), std::nullopt);
        EXPECT_TRUE(
            log.contains(lapline::LogLevel::Error, "Unable to load resource: cars/missing"));
        EXPECT_EQ(LoadFromResources<Tuning>("cars/broken", errorOnNull), std::nullopt);
        EXPECT_TRUE(log.contains(lapline::LogLevel::Error, "Unable to load resource: cars/broken"));
        EXPECT_EQ(LoadFromResources<Tuning>("../outside", errorOnNull), std::nullopt);
        EXPECT_TRUE(log.contains(lapline::LogLevel::Error, "Unable to load resource: ../outside"));
        EXPECT_EQ(log.lines().size(), 4u) << "three error lines and why broken is unreadable";
    }
}

}  // namespace
