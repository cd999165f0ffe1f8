#include "gamedata/LevelData.h"

#include <cmath>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/files/BoundedJson.h"
#include "engine/files/Folders.h"
#include "engine/files/RegularFile.h"

namespace lapline {

namespace {

using nlohmann::json;

constexpr size_t kMaxVertices = 1u << 20;
// A shipped level holds about 10,000 values.
constexpr JsonLimits kLevelJsonLimits{kMaxLevelFileBytes, 32, 1u << 20, 4096};

// Reads members of one JSON object and names what is wrong in terms of the file's fields.
class Reader {
public:
    Reader(const std::filesystem::path& file) : file_(file) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw LevelError("level file " + file_.string() + ": " + what);
    }

    const json& member(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end())
            fail(where + "\"" + key + "\" is missing");
        return *it;
    }

    float number(const json& v, const std::string& what) const {
        if (!v.is_number())
            fail(what + " must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6)
            fail(what + " is out of range");
        return static_cast<float>(d);
    }

    std::int32_t integer(const json& v, const std::string& what, std::int32_t min,
                         std::int32_t max) const {
        if (!v.is_number_integer())
            fail(what + " must be a whole number");
        // Past the signed range an unsigned number would wrap.
        const auto i = v.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                    v.get<std::uint64_t>(), INT64_MAX))
                                              : v.get<std::int64_t>();
        if (i < min || i > max)
            fail(what + " must be between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<std::int32_t>(i);
    }

    std::string text(const json& v, const std::string& what) const {
        if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 64)
            fail(what + " must be a text of 1 to 64 characters");
        return v.get<std::string>();
    }

    Vec3 point(const json& v, const std::string& what) const {
        if (!v.is_array() || v.size() != 3)
            fail(what + " must be a point [x, y, z]");
        return {number(v[0], what + "[0]"), number(v[1], what + "[1]"), number(v[2], what + "[2]")};
    }

    const json& array(const json& v, const std::string& what, size_t minSize) const {
        if (!v.is_array() || v.size() < minSize)
            fail(what + " must be an array of at least " + std::to_string(minSize) + " entries");
        if (v.size() > kMaxVertices) {
            fail(what + " has " + std::to_string(v.size()) + " entries, more than the " +
                 std::to_string(kMaxVertices) + " allowed");
        }
        return v;
    }

    const json& object(const json& v, const std::string& what) const {
        if (!v.is_object())
            fail(what + " must be an object");
        return v;
    }

    Color color(const json& v, const std::string& what) const {
        if (!v.is_array() || v.size() != 3)
            fail(what + " must be a colour [red, green, blue]");
        Color c{1, 1, 1, 1};
        float* channels[] = {&c.r, &c.g, &c.b};
        for (size_t k = 0; k < 3; ++k) {
            *channels[k] = number(v[k], what + "[" + std::to_string(k) + "]");
            if (*channels[k] < 0 || *channels[k] > 1)
                fail(what + "[" + std::to_string(k) + "] must be between 0 and 1");
        }
        return c;
    }

    LevelData::Box box(const json& v, const std::string& what) const {
        object(v, what);
        LevelData::Box b;
        if (auto it = v.find("name"); it != v.end())
            b.name = text(*it, what + ".name");
        b.center = point(member(v, "center", what + ": "), what + ".center");
        b.size = point(member(v, "size", what + ": "), what + ".size");
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0)
            fail(what + ".size must be positive");
        if (auto it = v.find("yaw"); it != v.end())
            b.yaw = number(*it, what + ".yaw");
        return b;
    }

private:
    std::filesystem::path file_;
};

std::string at(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// The "scenery" object: every member may be left out, and keeps the park's look then.
LevelData::Scenery readScenery(const Reader& r, const json& v) {
    using Scenery = LevelData::Scenery;
    r.object(v, "scenery");
    Scenery s;
    if (auto it = v.find("name"); it != v.end())
        s.name = r.text(*it, "scenery.name");
    const std::pair<const char*, Color Scenery::*> colours[] = {
        {"sky", &Scenery::sky},
        {"horizon", &Scenery::horizon},
        {"ground", &Scenery::ground},
        {"beyond", &Scenery::beyond},
        {"verge", &Scenery::verge},
        {"bank", &Scenery::bank},
        {"fenceWall", &Scenery::fenceWall},
        {"fenceBand", &Scenery::fenceBand},
        {"foliage", &Scenery::foliage},
        {"trunk", &Scenery::trunk},
        {"sunColor", &Scenery::sunColor},
        {"skyLight", &Scenery::skyLight},
    };
    for (const auto& [key, field] : colours) {
        if (auto it = v.find(key); it != v.end())
            s.*field = r.color(*it, std::string("scenery.") + key);
    }
    if (v.find("ground") != v.end() && v.find("beyond") == v.end())
        s.beyond = s.ground;
    if (auto it = v.find("plants"); it != v.end()) {
        const std::string plants = r.text(*it, "scenery.plants");
        if (plants == "trees")
            s.plants = Scenery::Plants::Trees;
        else if (plants == "rocks")
            s.plants = Scenery::Plants::Rocks;
        else if (plants == "palms")
            s.plants = Scenery::Plants::Palms;
        else
            r.fail("scenery.plants must be \"trees\", \"rocks\" or \"palms\", not " +
                   quote(plants));
    }
    if (auto it = v.find("sunElevation"); it != v.end()) {
        s.sunElevation = r.number(*it, "scenery.sunElevation");
        if (s.sunElevation < 1 || s.sunElevation > 90)
            r.fail("scenery.sunElevation must be between 1 and 90");
    }
    if (auto it = v.find("sunAzimuth"); it != v.end())
        s.sunAzimuth = r.number(*it, "scenery.sunAzimuth");
    if (auto it = v.find("hazeFrom"); it != v.end())
        s.hazeFrom = r.number(*it, "scenery.hazeFrom");
    if (auto it = v.find("hazeTo"); it != v.end())
        s.hazeTo = r.number(*it, "scenery.hazeTo");
    if (s.hazeFrom < 0 || s.hazeTo <= s.hazeFrom)
        r.fail("scenery.hazeTo must be beyond scenery.hazeFrom, both from 0 on");
    return s;
}

}  // namespace

int LevelData::maxCars() const {
    return std::min<int>(kMaxCars,
                         static_cast<int>(std::min(opponents.size() + 1, spawnGrid.size())));
}

LevelData parseLevel(const std::string& text, const std::filesystem::path& file) {
    const Reader r(file);
    const JsonDocument parsed = parseBoundedJson(text, kLevelJsonLimits);
    if (!parsed.value)
        r.fail(parsed.error);
    const json& doc = *parsed.value;
    r.object(doc, "the file");

    LevelData level;
    level.file = file;
    if (auto it = doc.find("name"); it != doc.end())
        level.name = r.text(*it, "name");
    if (auto it = doc.find("numberOfLaps"); it != doc.end())
        level.numberOfLaps = r.integer(*it, "numberOfLaps", 1, 99);

    for (const json& g : r.array(r.member(doc, "ground", ""), "ground", 1)) {
        const std::string where = at("ground", level.ground.size());
        r.object(g, where);
        LevelData::MeshPart part;
        part.name = r.text(r.member(g, "name", where + ": "), where + ".name");
        const json& vs = r.array(r.member(g, "vertices", where + ": "), where + ".vertices", 3);
        for (size_t k = 0; k < vs.size(); ++k)
            part.vertices.push_back(r.point(vs[k], where + "." + at("vertices", k)));
        const json& ts = r.array(r.member(g, "triangles", where + ": "), where + ".triangles", 3);
        if (ts.size() % 3 != 0)
            r.fail(where + ".triangles must hold three indices a triangle");
        for (size_t k = 0; k < ts.size(); ++k) {
            part.triangles.push_back(static_cast<std::uint32_t>(
                r.integer(ts[k], where + "." + at("triangles", k), 0,
                          static_cast<std::int32_t>(part.vertices.size()) - 1)));
        }
        level.ground.push_back(std::move(part));
    }

    if (auto it = doc.find("fences"); it != doc.end()) {
        for (const json& f : r.array(*it, "fences", 0)) {
            const std::string where = at("fences", level.fences.size());
            r.object(f, where);
            LevelData::Fence fence;
            fence.name = r.text(r.member(f, "name", where + ": "), where + ".name");
            const json& ps = r.array(r.member(f, "points", where + ": "), where + ".points", 2);
            for (size_t k = 0; k < ps.size(); ++k)
                fence.points.push_back(r.point(ps[k], where + "." + at("points", k)));
            if (auto h = f.find("height"); h != f.end())
                fence.height = r.number(*h, where + ".height");
            if (fence.height <= 0)
                r.fail(where + ".height must be positive");
            if (auto c = f.find("closed"); c != f.end()) {
                if (!c->is_boolean())
                    r.fail(where + ".closed must be true or false");
                fence.closed = c->get<bool>();
            }
            level.fences.push_back(std::move(fence));
        }
    }

    if (auto it = doc.find("deadZones"); it != doc.end()) {
        for (const json& d : r.array(*it, "deadZones", 0))
            level.deadZones.push_back(r.box(d, at("deadZones", level.deadZones.size())));
    }

    const json& ws = r.array(r.member(doc, "waypoints", ""), "waypoints", 3);
    if (ws.size() > kMaxWaypoints) {
        r.fail("waypoints has " + std::to_string(ws.size()) + " entries, more than the " +
               std::to_string(kMaxWaypoints) + " a track may have");
    }
    for (size_t k = 0; k < ws.size(); ++k)
        level.waypoints.push_back(r.point(ws[k], at("waypoints", k)));

    level.finishLine = r.box(r.member(doc, "finishLine", ""), "finishLine");

    const json& grid = r.array(r.member(doc, "spawnGrid", ""), "spawnGrid", 1);
    for (size_t k = 0; k < grid.size(); ++k) {
        const std::string where = at("spawnGrid", k);
        r.object(grid[k], where);
        LevelData::Slot slot;
        slot.position = r.point(r.member(grid[k], "position", where + ": "), where + ".position");
        if (auto y = grid[k].find("yaw"); y != grid[k].end())
            slot.yaw = r.number(*y, where + ".yaw");
        if (auto lane = grid[k].find("lane"); lane != grid[k].end()) {
            slot.lane = r.number(*lane, where + ".lane");
            if (std::fabs(slot.lane) > 20)
                r.fail(where + ".lane must be between -20 and 20");
        }
        level.spawnGrid.push_back(slot);
    }

    if (auto it = doc.find("opponents"); it != doc.end()) {
        std::set<std::string> tags{"Player"};
        for (const json& o : r.array(*it, "opponents", 0)) {
            const std::string where = at("opponents", level.opponents.size());
            r.object(o, where);
            LevelData::Opponent opponent;
            opponent.name = r.text(r.member(o, "name", where + ": "), where + ".name");
            opponent.tag = r.text(r.member(o, "tag", where + ": "), where + ".tag");
            opponent.car = r.text(r.member(o, "car", where + ": "), where + ".car");
            if (auto speed = o.find("topSpeedKmh"); speed != o.end()) {
                opponent.topSpeedKmh = r.number(*speed, where + ".topSpeedKmh");
                if (!(*opponent.topSpeedKmh >= 20 && *opponent.topSpeedKmh <= 400))
                    r.fail(where + ".topSpeedKmh must be between 20 and 400");
            }
            if (!tags.insert(opponent.tag).second)
                r.fail(where + ".tag " + quote(opponent.tag) + " is not distinct");
            level.opponents.push_back(std::move(opponent));
        }
        if (level.opponents.size() > kMaxCars - 1)
            r.fail("opponents lists more than " + std::to_string(kMaxCars - 1) + " cars");
    }

    if (auto it = doc.find("scenery"); it != doc.end())
        level.scenery = readScenery(r, *it);

    level.numberOFCarsend = level.maxCars();
    if (auto it = doc.find("numberOFCarsend"); it != doc.end())
        level.numberOFCarsend = r.integer(*it, "numberOFCarsend", 0, kMaxCars);
    return level;
}

LevelData loadLevelFile(const std::filesystem::path& file) {
    std::string error;
    const auto text = readRegularFile(file, kMaxLevelFileBytes, error);
    if (!text) {
        if (error.starts_with("is larger than"))
            error = "larger than " + std::to_string(kMaxLevelFileBytes >> 20) + " MB";
        throw LevelError("level file " + file.string() + ": " + error);
    }
    return parseLevel(*text, file);
}

std::filesystem::path levelFile(int level) {
    return folders::appData() / "levels" / ("level" + std::to_string(level) + ".json");
}

int shippedLevelCount() {
    // A folder that cannot be read holds no levels; it is no reason to stop.
    std::error_code ignored;
    int n = 0;
    while (n < 999 && std::filesystem::exists(levelFile(n + 1), ignored))
        ++n;
    return n;
}

LevelSet loadShippedLevels() {
    LevelSet levels;
    for (int n = 1; n <= shippedLevelCount(); ++n) {
        try {
            levels.emplace(n, loadLevelFile(levelFile(n)));
        } catch (const LevelError& e) {
            log::warning(e.what());
        }
    }
    return levels;
}

}  // namespace lapline
