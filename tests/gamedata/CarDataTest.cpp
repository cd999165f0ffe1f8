#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

#include "engine/files/Folders.h"
#include "gamedata/CarData.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

TEST(CarDataTest, ShippedGarageHoldsTenCarsThatLookDifferent) {
    const CarCatalog catalog = loadCarCatalog();
    const std::vector<CarData> garage = loadGarage(catalog);
    ASSERT_EQ(garage.size(), 10u);
    std::set<std::string> ids, names, styles;
    std::set<std::tuple<float, float, float>> colors;
    std::set<std::tuple<std::string, float, float, float>> shapes;
    for (const CarData& car : garage) {
        SCOPED_TRACE(car.id);
        ids.insert(car.id);
        names.insert(car.name);
        styles.insert(car.look.style);
        colors.insert({car.look.bodyColor.r, car.look.bodyColor.g, car.look.bodyColor.b});
        shapes.insert({car.look.style, car.look.length, car.look.bodyHeight, car.look.cabinLength});
        // The chassis the physics drives is the body the player sees.
        EXPECT_EQ(car.tuning.chassisSize.x, car.look.width);
        EXPECT_EQ(car.tuning.chassisSize.y, car.look.bodyHeight);
        EXPECT_EQ(car.tuning.chassisSize.z, car.look.length);
        EXPECT_EQ(car.tuning.wheelRadius, car.look.wheelRadius);
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(colors.size(), 10u);
    EXPECT_EQ(shapes.size(), 10u);
    EXPECT_EQ(styles.size(), 6u) << "every style appears";
    EXPECT_GT(catalog.size(), garage.size()) << "opponents drive cars of their own";
}

// Each slot costs more than the one before; it must drive better too.
TEST(CarDataTest, GarageCarsGetFasterSlotBySlot) {
    const std::vector<CarData> garage = loadGarage();
    ASSERT_EQ(garage.size(), 10u);
    for (size_t k = 1; k < garage.size(); ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const CarSettings& before = garage[k - 1].tuning;
        const CarSettings& car = garage[k].tuning;
        EXPECT_GT(car.topSpeedKmh, before.topSpeedKmh);
        EXPECT_GE(car.engineForce / car.mass, before.engineForce / before.mass);
        EXPECT_GE(car.grip, before.grip);
    }
}

class CarFileTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& text) {
        const auto file = dir.path() / "test_car.json";
        std::ofstream(file) << text;
        return file;
    }
    std::string errorFor(const std::string& text) {
        const auto file = write(text);
        try {
            loadCarFile(file);
        } catch (const CarDataError& e) {
            const std::string prefix = "car file " + file.string() + ": ";
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
            return std::string(e.what()).substr(prefix.size());
        }
        ADD_FAILURE() << "no error for " << text;
        return "";
    }
    test::TempDir dir;
};

TEST_F(CarFileTest, MissingFieldsKeepTheDefaultsAndGeometryFollowsTheLook) {
    const CarData plain = loadCarFile(write(R"({"name": "Plain"})"));
    EXPECT_EQ(plain.id, "test_car");
    const CarSettings defaults;
    EXPECT_EQ(plain.look.style, "hatch");
    EXPECT_EQ(plain.tuning.chassisSize, defaults.chassisSize);
    EXPECT_EQ(plain.tuning.centerOfMass, defaults.centerOfMass);
    EXPECT_FLOAT_EQ(plain.tuning.halfTrack, defaults.halfTrack);
    EXPECT_FLOAT_EQ(plain.tuning.frontAxle, defaults.frontAxle);
    EXPECT_FLOAT_EQ(plain.tuning.rearAxle, defaults.rearAxle);
    EXPECT_FLOAT_EQ(plain.tuning.suspensionTop, defaults.suspensionTop);
    EXPECT_EQ(plain.tuning.topSpeedKmh, defaults.topSpeedKmh);

    const CarData van = loadCarFile(write(R"({"name": "Van",
        "look": {"style": "van", "length": 5, "width": 2, "bodyHeight": 1.1, "wheelRadius": 0.4,
                 "bodyColor": [1, 1, 1], "cabinColor": [0, 0, 0, 0.5]},
        "tuning": {"mass": 1600, "topSpeedKmh": 95, "wheelRadius": 0.45,
                   "centerOfMass": [0, -0.7, 0]}})"));
    EXPECT_EQ(van.tuning.chassisSize, (Vec3{2, 1.1f, 5}));
    EXPECT_FLOAT_EQ(van.tuning.frontAxle, 1.75f);
    EXPECT_EQ(van.tuning.wheelRadius, 0.45f) << "the tuning's own value wins";
    EXPECT_EQ(van.tuning.centerOfMass, (Vec3{0, -0.7f, 0}));
    EXPECT_EQ(van.tuning.mass, 1600.0f);
    EXPECT_EQ(van.tuning.topSpeedKmh, 95.0f);
    EXPECT_EQ(van.look.cabinColor, (Color{0, 0, 0, 0.5f}));
}

TEST_F(CarFileTest, MalformedFilesSayWhatIsWrong) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"[]", "the file must be an object"},
        {R"({"look": {}})", "\"name\" is missing"},
        {R"({"name": "A", "looks": {}})", "\"looks\" is not a known field"},
        {R"({"name": "A", "look": {"style": "tank"}})", "look.style \"tank\" must be one of"},
        {R"({"name": "A", "look": {"length": -1}})", "look.length must be between 2 and 8"},
        {R"({"name": "A", "look": {"bodyColor": [1, 0]}})", "look.bodyColor must be [r, g, b]"},
        {R"({"name": "A", "look": {"trimColor": [1, 0, 2]}})", "look.trimColor[2] must be between"},
        {R"({"name": "A", "look": {"cabinLength": 4, "cabinOffset": 1}})",
         "the cabin reaches past the body"},
        {R"({"name": "A", "tuning": {"topSpeed": 120}})",
         "tuning.\"topSpeed\" is not a known field"},
        {R"({"name": "A", "tuning": {"mass": "heavy"}})", "tuning.mass must be a number"},
        {R"({"name": "A", "tuning": {"grip": 0}})", "tuning.grip must be between"},
        {R"({"name": "A", "tuning": {"chassisSize": [1, 0, 4]}})",
         "tuning.chassisSize must be positive"},
        {R"({"name": "A", "tuning": {"maxSteerAngle": 10, "steerAngleAtTopSpeed": 20}})",
         "steerAngleAtTopSpeed must not exceed maxSteerAngle"},
    };
    for (const Case& c : cases) {
        const std::string error = errorFor(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST_F(CarFileTest, GarageMustNameTenCarsOfTheCatalogue) {
    std::filesystem::create_directories(dir.path() / "cars");
    folders::setAppData(dir.path());
    std::ofstream(dir.path() / "cars" / "only_one.json") << R"({"name": "Only"})";
    auto garageError = [&](const std::string& text) {
        std::ofstream(dir.path() / "cars" / "garage.json") << text;
        try {
            loadGarage();
        } catch (const CarDataError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    std::string ten = R"({"slots": [)";
    for (int k = 0; k < 10; ++k)
        ten += std::string(k ? ", " : "") + (k == 7 ? "\"missing\"" : "\"only_one\"");
    ten += "]}";
    EXPECT_NE(garageError(R"({"slots": ["only_one"]})").find("slots must list 10 car ids"),
              std::string::npos);
    EXPECT_NE(garageError(ten).find("slots[7] \"missing\" has no file"), std::string::npos);
    EXPECT_EQ(loadCarCatalog().size(), 1u) << "garage.json is not a car";
    folders::reset();
}

}  // namespace
}  // namespace lapline
