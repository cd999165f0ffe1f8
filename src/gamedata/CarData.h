#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/vehicle/CarSettings.h"

namespace lapline {

// How a car looks: a lower body box, a cabin on it and four wheels, in metres in the car's
// frame (+Z forward). Styles: "hatch", "sedan", "coupe", "pickup", "van", "racer".
struct CarLook {
    std::string style = "hatch";
    float length = 4.2f, width = 1.8f, bodyHeight = 0.7f;
    float cabinLength = 2.0f, cabinHeight = 0.55f, cabinOffset = -0.2f;  // cabin centre along Z
    float wheelRadius = 0.35f, wheelWidth = 0.25f;
    Color bodyColor{0.8f, 0.1f, 0.1f, 1}, cabinColor{0.15f, 0.15f, 0.2f, 1},
        trimColor{0.9f, 0.9f, 0.9f, 1};  // trim: stripes, bumpers, lights
};

// One car model of content/cars/<id>.json.
struct CarData {
    std::string id;  // file name without .json
    std::string name;
    CarLook look;
    CarSettings tuning;  // chassis and wheel geometry follow the look unless the file sets them
};

using CarCatalog = std::map<std::string, CarData>;

// A car file that cannot be used; the message names the file and what is wrong.
class CarDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::uintmax_t kMaxCarFileBytes = 64u << 10;
constexpr int kGarageSize = 10;

// Reads and checks one car file; the id is the file name without .json. Throws CarDataError.
CarData loadCarFile(const std::filesystem::path& file);
CarData parseCar(const std::string& text, const std::filesystem::path& file);

// content/cars/ of the application data folder.
std::filesystem::path carsFolder();
// Every car of content/cars/ by id; throws CarDataError naming the file.
std::map<std::string, CarData> loadCarCatalog();
// The ten garage cars in slot order (content/cars/garage.json); throws CarDataError.
std::vector<CarData> loadGarage();
std::vector<CarData> loadGarage(const CarCatalog& catalog);

// The car models a race scene is built from: every model by id, and the garage in slot order.
struct RaceCars {
    CarCatalog catalog;
    std::vector<CarData> garage;  // kGarageSize cars
};
// content/cars/; throws CarDataError.
RaceCars loadRaceCars();

}  // namespace lapline
