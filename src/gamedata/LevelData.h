#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace lapline {

// One level as its file describes it (content/levels/levelN.json).
struct LevelData {
    struct MeshPart {
        std::string name;
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> triangles;  // three indices a triangle
    };
    // A wall standing on a polyline.
    struct Fence {
        std::string name;
        std::vector<Vec3> points;
        float height = 1.5f;
        bool closed = true;
    };
    struct Box {
        std::string name;
        Vec3 center;
        Vec3 size;
        float yaw = 0;  // degrees
    };
    struct Slot {
        Vec3 position;
        float yaw = 0;
        // Metres right of the path (left when negative) of the line an opponent starting here
        // follows.
        float lane = 0;
    };
    struct Opponent {
        std::string name;
        std::string tag;
        std::string car;                   // id of its car model in content/cars/
        std::optional<float> topSpeedKmh;  // the car's own unless given
    };

    // How the land round the track looks (a green park, a dry canyon, a coast at dusk); the
    // defaults are the park's.
    struct Scenery {
        enum class Plants { Trees, Rocks, Palms };
        std::string name = "park";
        Color sky{0.24f, 0.46f, 0.8f, 1};       // overhead
        Color horizon{0.74f, 0.83f, 0.92f, 1};  // low in the sky, and the haze
        Color ground{0.33f, 0.5f, 0.2f, 1};     // the land round the track
        Color beyond{0.33f, 0.5f, 0.2f, 1};     // what lies past the land's edge, to the haze
        Color verge{0.34f, 0.52f, 0.2f, 1};     // the strips beside the road
        Color bank{0.3f, 0.46f, 0.19f, 1};      // the slopes down from the fences
        Color fenceWall{0.74f, 0.74f, 0.72f, 1};
        Color fenceBand{0.13f, 0.32f, 0.72f, 1};  // along the top, every other piece white
        Plants plants = Plants::Trees;
        Color foliage{0.15f, 0.36f, 0.16f, 1};  // leaves, or the rocks
        Color trunk{0.38f, 0.26f, 0.15f, 1};
        float sunElevation = 50;  // degrees above the horizon
        float sunAzimuth = -40;   // degrees of yaw the sunlight travels toward
        Color sunColor{1.0f, 0.96f, 0.88f, 1};
        Color skyLight{0.52f, 0.58f, 0.68f, 1};  // the light from the sky in the shade
        float hazeFrom = 120, hazeTo = 950;      // metres
    };

    std::filesystem::path file;
    std::string name;
    std::int32_t numberOfLaps = 1;
    std::int32_t numberOFCarsend = 0;
    std::vector<MeshPart> ground;
    std::vector<Fence> fences;
    std::vector<Box> deadZones;
    std::vector<Vec3> waypoints;  // node 0 after the finish line, the final node before it
    Box finishLine;
    std::vector<Slot> spawnGrid;
    std::vector<Opponent> opponents;
    Scenery scenery;

    // Cars the level can start: the player and as many opponents as the grid has room for.
    int maxCars() const;
};

// Levels by number (1, 2, ...).
using LevelSet = std::map<int, LevelData>;

// A level file that cannot be used; the message names the file and what is wrong.
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::uintmax_t kMaxLevelFileBytes = 16u << 20;
constexpr int kMaxCars = 11;  // every place has its ordinal text
// Far more than any track needs (the shipped ones have about 40): every waypoint is a scene
// object, and each car's follower walks them one a frame.
constexpr size_t kMaxWaypoints = 20000;

// Reads and checks a level file; throws LevelError.
LevelData loadLevelFile(const std::filesystem::path& file);
LevelData parseLevel(const std::string& text, const std::filesystem::path& file);

// content/levels/level<n>.json of the application data folder.
std::filesystem::path levelFile(int level);
// The levels shipped: 1, 2, ... up to the first number without a file.
int shippedLevelCount();
// Every shipped level that loads; the others are logged as warnings and left out.
LevelSet loadShippedLevels();

}  // namespace lapline
