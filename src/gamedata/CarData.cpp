/*
 * Loads cars from JSON files in the cars folder and the garage's slot list from garage.json. Each
 * car file passes through a size-limited read, a bounded parse and field checks; the look is read
 * first, the physics settings are derived from it, and the tuning block then overrides single
 * values. A failed check throws CarDataError with the file's path, so callers get a complete car
 * or an exception. The garage is resolved against the catalog, which must be loaded before it.
 */
#include "gamedata/CarData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/files/BoundedJson.h"
#include "engine/files/Folders.h"
#include "engine/files/RegularFile.h"

namespace lapline {

namespace {

using nlohmann::json;

// The message in readLook spells these names out again, so a new style has to be added there too.
const std::set<std::string> kStyles{"hatch", "sedan", "coupe", "pickup", "van", "racer"};

// Ties a JSON name to the settings member it fills and its permitted range. readTuning takes both
// its list of known names and its reads from this table, so one new row is enough to make a number
// tunable.
struct NumberField {
    const char* name;
    float CarSettings::*member;
    float min, max;
};

// Every number of CarSettings a car file may set, with the range that still makes a car.
constexpr std::array kTuningNumbers{
    NumberField{"mass", &CarSettings::mass, 200, 10000},
    NumberField{"halfTrack", &CarSettings::halfTrack, 0.3f, 2},
    NumberField{"frontAxle", &CarSettings::frontAxle, 0.3f, 4},
    NumberField{"rearAxle", &CarSettings::rearAxle, -4, -0.3f},
    NumberField{"suspensionTop", &CarSettings::suspensionTop, -1, 1},
    NumberField{"wheelRadius", &CarSettings::wheelRadius, 0.15f, 1},
    NumberField{"suspensionRestLength", &CarSettings::suspensionRestLength, 0.05f, 1.5f},
    NumberField{"suspensionTravel", &CarSettings::suspensionTravel, 0.01f, 1},
    NumberField{"suspensionStiffness", &CarSettings::suspensionStiffness, 1, 500},
    NumberField{"dampingCompression", &CarSettings::dampingCompression, 0, 50},
    NumberField{"dampingRelaxation", &CarSettings::dampingRelaxation, 0, 50},
    NumberField{"grip", &CarSettings::grip, 0.1f, 10},
    NumberField{"rollInfluence", &CarSettings::rollInfluence, 0, 1},
    NumberField{"engineForce", &CarSettings::engineForce, 0, 100000},
    NumberField{"brakeForce", &CarSettings::brakeForce, 0, 200000},
    NumberField{"rollingResistance", &CarSettings::rollingResistance, 0, 10000},
    NumberField{"topSpeedKmh", &CarSettings::topSpeedKmh, 20, 400},
    NumberField{"reverseTopSpeedKmh", &CarSettings::reverseTopSpeedKmh, 1, 100},
    NumberField{"maxSteerAngle", &CarSettings::maxSteerAngle, 1, 60},
    NumberField{"steerAngleAtTopSpeed", &CarSettings::steerAngleAtTopSpeed, 0.5f, 60},
    NumberField{"steerRate", &CarSettings::steerRate, 0.1f, 50},
    NumberField{"fullLockGrip", &CarSettings::fullLockGrip, 0.2f, 5},
    NumberField{"downforce", &CarSettings::downforce, 0, 50},
    NumberField{"airDrag", &CarSettings::airDrag, 0, 10},
};

// Checks JSON values and names the file in every complaint. The what and where arguments carry the
// path inside the document, such as "look.style", into the message.
class Reader {
public:
    explicit Reader(const std::filesystem::path& file) : file_(file) {}

    // Never returns, which lets the checks below go on to use the value without an else branch.
    [[noreturn]] void fail(const std::string& what) const {
        throw CarDataError("car file " + file_.string() + ": " + what);
    }

    // Returns a reference into the given object, so the document must outlive its use.
    const json& member(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end())
            fail(where + "\"" + key + "\" is missing");
        return *it;
    }

    const json& object(const json& v, const std::string& what) const {
        if (!v.is_object())
            fail(what + " must be an object");
        return v;
    }

    // The length is counted in bytes, so a letter that takes two bytes in UTF-8 counts twice
    // towards the 64.
    std::string text(const json& v, const std::string& what) const {
        if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 64)
            fail(what + " must be a text of 1 to 64 characters");
        return v.get<std::string>();
    }

    float number(const json& v, const std::string& what, float min, float max) const {
        if (!v.is_number())
            fail(what + " must be a number");
        const double d = v.get<double>();
        // Checked as a double, before narrowing, so a huge value is refused instead of overflowing
        // the float. NaN needs the isfinite test because both of its comparisons are false.
        if (!std::isfinite(d) || d < min || d > max) {
            std::ostringstream range;
            range << what << " must be between " << min << " and " << max;
            fail(range.str());
        }
        return static_cast<float>(d);
    }

    Vec3 vec3(const json& v, const std::string& what, float limit) const {
        if (!v.is_array() || v.size() != 3)
            fail(what + " must be [x, y, z]");
        // Braces evaluate from left to right, so the first bad component is the one reported.
        return {number(v[0], what + "[0]", -limit, limit),
                number(v[1], what + "[1]", -limit, limit),
                number(v[2], what + "[2]", -limit, limit)};
    }

    Color color(const json& v, const std::string& what) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            fail(what + " must be [r, g, b] or [r, g, b, a], each 0 to 1");
        // Alpha is 1, opaque, unless a fourth number is given.
        Color c{number(v[0], what + "[0]", 0, 1), number(v[1], what + "[1]", 0, 1),
                number(v[2], what + "[2]", 0, 1), 1};
        if (v.size() == 4)
            c.a = number(v[3], what + "[3]", 0, 1);
        return c;
    }

    // Rejects members the block does not know, so a misspelt name is not silently ignored.
    void onlyKnown(const json& block, const std::set<std::string>& known,
                   const std::string& where) const {
        for (const auto& [key, value] : block.items()) {
            if (!known.contains(key))
                fail(where + ".\"" + key + "\" is not a known field");
        }
    }

private:
    std::filesystem::path file_;
};

CarLook readLook(const Reader& r, const json& block) {
    r.object(block, "look");
    r.onlyKnown(
        block,
        {"style", "length", "width", "bodyHeight", "cabinLength", "cabinHeight", "cabinOffset",
         "wheelRadius", "wheelWidth", "bodyColor", "cabinColor", "trimColor"},
        "look");
    // Every field is optional: one missing from the block keeps the default of CarLook.
    CarLook look;
    if (auto it = block.find("style"); it != block.end()) {
        look.style = r.text(*it, "look.style");
        if (!kStyles.contains(look.style))
            r.fail("look.style \"" + look.style +
                   "\" must be one of hatch, sedan, coupe, pickup, van, racer");
    }
    auto number = [&](const char* key, float& field, float min, float max) {
        if (auto it = block.find(key); it != block.end())
            field = r.number(*it, std::string("look.") + key, min, max);
    };
    number("length", look.length, 2, 8);
    number("width", look.width, 1, 3);
    number("bodyHeight", look.bodyHeight, 0.2f, 2.5f);
    number("cabinLength", look.cabinLength, 0, 8);
    number("cabinHeight", look.cabinHeight, 0, 2);
    number("cabinOffset", look.cabinOffset, -4, 4);
    number("wheelRadius", look.wheelRadius, 0.15f, 1);
    number("wheelWidth", look.wheelWidth, 0.05f, 1);
    // Tested on the final values, defaults included, so changing only the length can fail too.
    // With length 4 and cabinLength 2, an offset of 1 gives 2 and fits, while 1.2 gives 2.2 and is
    // refused. The small margin absorbs float rounding.
    if (std::fabs(look.cabinOffset) + look.cabinLength / 2 > look.length / 2 + 1e-4f)
        r.fail("look: the cabin reaches past the body (cabinOffset and cabinLength)");
    // Keeps the two wheels of an axle from filling the whole width: with width 1, a wheelWidth of
    // 0.5 is already refused.
    if (look.wheelWidth * 2 >= look.width)
        r.fail("look.wheelWidth must be less than half the width");
    auto color = [&](const char* key, Color& field) {
        if (auto it = block.find(key); it != block.end())
            field = r.color(*it, std::string("look.") + key);
    };
    color("bodyColor", look.bodyColor);
    color("cabinColor", look.cabinColor);
    color("trimColor", look.trimColor);
    return look;
}

// The chassis and wheels follow the look; with the default look these are CarSettings' own
// defaults.
CarSettings settingsFromLook(const CarLook& look) {
    // For a look 4 long, 1.8 wide and 0.6 high with wheels 0.2 wide, the axles sit at 1.25 and
    // -1.25, halfTrack is 0.825, the centre of mass lies at height -0.35 and suspensionTop is
    // -0.1. Settings not assigned here keep their defaults.
    CarSettings s;
    s.chassisSize = {look.width, look.bodyHeight, look.length};
    s.centerOfMass = {0, -look.bodyHeight / 2 - 0.05f, 0.1f};
    s.halfTrack = (look.width - look.wheelWidth) / 2 + 0.025f;
    s.frontAxle = look.length / 2 - 0.75f;
    s.rearAxle = -s.frontAxle;
    s.suspensionTop = 0.2f - look.bodyHeight / 2;
    s.wheelRadius = look.wheelRadius;
    return s;
}

CarSettings readTuning(const Reader& r, const json& block, const CarLook& look) {
    r.object(block, "tuning");
    // The two vectors are listed by hand because the table holds only single numbers.
    std::set<std::string> known{"chassisSize", "centerOfMass"};
    for (const NumberField& f : kTuningNumbers)
        known.insert(f.name);
    r.onlyKnown(block, known, "tuning");
    // Starts from the look, so a block that sets only the mass keeps a chassis and wheels that fit
    // the body.
    CarSettings s = settingsFromLook(look);
    for (const NumberField& f : kTuningNumbers) {
        if (auto it = block.find(f.name); it != block.end())
            s.*f.member = r.number(*it, std::string("tuning.") + f.name, f.min, f.max);
    }
    if (auto it = block.find("chassisSize"); it != block.end()) {
        s.chassisSize = r.vec3(*it, "tuning.chassisSize", 10);
        // vec3 allows -10 to 10, so zero and negative sizes need this extra test.
        if (s.chassisSize.x <= 0 || s.chassisSize.y <= 0 || s.chassisSize.z <= 0)
            r.fail("tuning.chassisSize must be positive");
    }
    if (auto it = block.find("centerOfMass"); it != block.end())
        s.centerOfMass = r.vec3(*it, "tuning.centerOfMass", 5);
    // Compared after all overrides, since either angle may come from the file or from the
    // defaults. A maxSteerAngle of 10 with a top-speed angle of 12 is refused.
    if (s.steerAngleAtTopSpeed > s.maxSteerAngle)
        r.fail("tuning.steerAngleAtTopSpeed must not exceed maxSteerAngle");
    return s;
}

// Throws with the file's path in front of the reason; what names the kind of file in that message.
std::string readText(const std::filesystem::path& file, std::uintmax_t limit, const char* what) {
    const std::string prefix = std::string(what) + " " + file.string() + ": ";
    std::string error;
    auto text = readRegularFile(file, limit, error);
    if (!text) {
        // Words the size error with the limit in KB: the shift by 10 divides by 1024, so 65536
        // bytes read as 64 KB.
        if (error.starts_with("is larger than"))
            error = "larger than " + std::to_string(limit >> 10) + " KB";
        throw CarDataError(prefix + error);
    }
    // Without the move the text would be copied, as a dereferenced optional is not moved out by
    // itself.
    return std::move(*text);
}

json parseJson(const std::string& text, const Reader& r) {
    JsonDocument doc = parseBoundedJson(text, {kMaxCarFileBytes, 16, 4096, 4096});
    if (!doc.value)
        r.fail(doc.error);
    return std::move(*doc.value);
}

}  // namespace

// Takes the text as an argument and never opens the file; the path serves only for the id and the
// error messages.
CarData parseCar(const std::string& text, const std::filesystem::path& file) {
    const Reader r(file);
    const json doc = parseJson(text, r);
    r.object(doc, "the file");
    r.onlyKnown(doc, {"name", "look", "tuning"}, "the file");
    CarData car;
    // The id is the file name without its extension, so van.json becomes "van". Renaming a car
    // file therefore breaks the garage slots that name it.
    car.id = file.stem().string();
    car.name = r.text(r.member(doc, "name", ""), "name");
    if (auto it = doc.find("look"); it != doc.end())
        car.look = readLook(r, *it);
    // Set even without a tuning block, so that the physics still match the look.
    car.tuning = settingsFromLook(car.look);
    if (auto it = doc.find("tuning"); it != doc.end())
        car.tuning = readTuning(r, *it, car.look);
    return car;
}

CarData loadCarFile(const std::filesystem::path& file) {
    return parseCar(readText(file, kMaxCarFileBytes, "car file"), file);
}

std::filesystem::path carsFolder() {
    return folders::appData() / "cars";
}

// One faulty car file fails the whole catalog, because the exception from loadCarFile is not
// caught here.
std::map<std::string, CarData> loadCarCatalog() {
    CarCatalog catalog;
    std::error_code ec;
    std::filesystem::directory_iterator it(carsFolder(), ec);
    if (ec)
        throw CarDataError("car folder " + carsFolder().string() + ": cannot be read (" +
                           ec.message() + ")");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        const auto& path = entry.path();
        // garage.json lies in the same folder but lists slots, so it must not be parsed as a car.
        if (path.extension() == ".json" && path.stem() != "garage")
            files.push_back(path);
    }
    // A directory is listed in no guaranteed order; sorting makes the first faulty file reported
    // the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        CarData car = loadCarFile(file);
        // The key is copied from car.id before the car itself is moved, as the first half of a map
        // entry is built before the second.
        catalog.emplace(car.id, std::move(car));
    }
    return catalog;
}

// Entry k of the result is the car of slot k. Cars are copied out of the catalog, so the list does
// not depend on it afterwards, and one id may fill several slots.
std::vector<CarData> loadGarage(const CarCatalog& catalog) {
    const auto file = carsFolder() / "garage.json";
    const Reader r(file);
    const json doc = parseJson(readText(file, kMaxCarFileBytes, "car file"), r);
    r.object(doc, "the file");
    const json& slots = r.member(doc, "slots", "");
    // Neither a shorter nor a longer list is accepted, so each slot has a car.
    if (!slots.is_array() || slots.size() != kGarageSize)
        r.fail("slots must list " + std::to_string(kGarageSize) + " car ids");
    std::vector<CarData> garage;
    for (size_t k = 0; k < slots.size(); ++k) {
        const std::string where = "slots[" + std::to_string(k) + "]";
        const std::string id = r.text(slots[k], where);
        auto car = catalog.find(id);
        // Names the slot and the id, since the mistake may be either a wrong id or a missing car
        // file.
        if (car == catalog.end())
            r.fail(where + " \"" + id + "\" has no file in " + carsFolder().string());
        garage.push_back(car->second);
    }
    return garage;
}

std::vector<CarData> loadGarage() {
    return loadGarage(loadCarCatalog());
}

RaceCars loadRaceCars() {
    RaceCars cars;
    // The catalog is read once and passed on; calling loadGarage without it would read every car
    // file a second time.
    cars.catalog = loadCarCatalog();
    cars.garage = loadGarage(cars.catalog);
    return cars;
}

}  // namespace lapline
