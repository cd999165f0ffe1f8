#pragma once

// A flat stadium-shaped test track: two half circles joined by straights, a triangle-mesh
// ground, waypoints along the middle, and a driver that steers by a look-at pivot the way the
// game's opponents do.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/SmoothLookAt.h"

namespace lapline::testing {

struct OvalTrack {
    float radius = 80;
    float straight = 200;    // length of each straight
    bool clockwise = false;  // false: every bend turns left

    float length() const { return 2 * straight + 2 * 3.14159265f * radius; }

    // The centre line at distance s from the start, the middle of the straight at +X.
    Vec3 at(float s) const {
        if (clockwise)
            s = -s;
        s = std::fmod(std::fmod(s, length()) + length(), length());
        const float half = straight / 2, arc = 3.14159265f * radius;
        if (s < half)
            return {radius, 0, s};
        s -= half;
        if (s < arc) {
            const float a = s / radius;
            return {radius * std::cos(a), 0, half + radius * std::sin(a)};
        }
        s -= arc;
        if (s < straight)
            return {-radius, 0, half - s};
        s -= straight;
        if (s < arc) {
            const float a = s / radius;
            return {-radius * std::cos(a), 0, -half - radius * std::sin(a)};
        }
        s -= arc;
        return {radius, 0, -half + s};
    }

    // Distance of p from the centre line, measured level.
    float offLine(Vec3 p) const {
        const float half = straight / 2;
        if (std::fabs(p.z) <= half)
            return std::fabs(std::fabs(p.x) - radius);
        const float cz = p.z > 0 ? half : -half;
        return std::fabs(std::hypot(p.x, p.z - cz) - radius);
    }

    // Ground: a flat square of triangles, 50 m cells.
    SceneObject& buildGround(World& world) const {
        const int cells = 24;
        const float size = 1200, cell = size / cells;
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        for (int z = 0; z <= cells; ++z) {
            for (int x = 0; x <= cells; ++x)
                vertices.push_back({-size / 2 + x * cell, 0, -size / 2 + z * cell});
        }
        for (int z = 0; z < cells; ++z) {
            for (int x = 0; x < cells; ++x) {
                const uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        SceneObject& ground = world.createObject("Ground");
        ground.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(indices));
        return ground;
    }

    // Waypoints at most 60 apart, as children of one parent, in driving order.
    SceneObject& buildPath(World& world, float spacing = 60) const {
        SceneObject& path = world.createObject("Path");
        const int n = static_cast<int>(std::ceil(length() / spacing));
        for (int i = 0; i < n; ++i) {
            SceneObject& node = world.createObject("Node" + std::to_string(i));
            node.transform().setParent(&path.transform());
            node.transform().setPosition(at(length() * i / n));
        }
        return path;
    }
};

// Follows the path like the game's opponents: heads for the current node, moves on within
// 60 units of it, full throttle, steering from the pivot's local yaw by the game's table.
class PathDriver : public Component {
public:
    Ref<Transform> path;
    Ref<Transform> pivot;
    int currentTarget = 0;
    int nodesReached = 0;

protected:
    void onFrame() override {
        auto* car = getComponent<CarController>();
        const int n = static_cast<int>(path->childCount());
        Transform& node = path->child(currentTarget);
        if (distance(transform().position(), node.position()) < 60) {
            currentTarget = (currentTarget + 1) % n;
            ++nodesReached;
            pivot->sceneObject().getComponent<SmoothLookAt>()->target = &path->child(currentTarget);
        }
        if (!car->isAI)
            return;
        car->AImotorInput = 1;
        const float y = pivot->localEulerAngles().y;
        if (y > 0 && y < 40)
            car->AIsteerInput = y * 0.025f;
        else if (y > 320 && y < 359.99f)
            car->AIsteerInput = (360 - y) * -0.025f;
        else if (y > 40 && y < 179.5f)
            car->AIsteerInput = 1;
        else if (y > 180.5f && y < 319.9f)
            car->AIsteerInput = -1;
    }
};

// A car at distance s along the track, facing along it, driven by a PathDriver.
inline CarController& addPathCar(World& world, const OvalTrack& track, SceneObject& path, float s,
                                 float sideways, const std::string& name) {
    SceneObject& car = world.createObject(name);
    const Vec3 here = track.at(s), ahead = track.at(s + 1);
    const Vec3 forward = (ahead - here).normalized();
    const Vec3 right = cross(Vec3::up(), forward);
    car.transform().setPositionAndRotation(
        here + right * sideways + Vec3{0, CarSettings{}.rideHeight(), 0},
        Quat::lookRotation(forward));
    addCarPhysics(car).isAI = true;
    SceneObject& pivot = world.createObject(name + "Pivot");
    pivot.transform().setParent(&car.transform(), false);
    pivot.addComponent<SmoothLookAt>();
    auto& driver = car.addComponent<PathDriver>();
    driver.path = &path.transform();
    driver.pivot = &pivot.transform();
    // Start with the first node ahead of the car.
    const int n = static_cast<int>(path.transform().childCount());
    driver.currentTarget = (static_cast<int>(s / track.length() * n) + 1) % n;
    pivot.getComponent<SmoothLookAt>()->target = &path.transform().child(driver.currentTarget);
    return *car.getComponent<CarController>();
}

}  // namespace lapline::testing
