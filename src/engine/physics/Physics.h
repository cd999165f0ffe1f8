#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec.h"

class btCollisionWorld;
class btDiscreteDynamicsWorld;

namespace lapline {

class Collider;
class RigidBody;
class SceneObject;
class World;

inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's scene object
    RigidBody* body = nullptr;      // the body the collider belongs to, if any
};

// The physics engine of a World, on Bullet: add it with world.addSystem<Physics>() before
// building scenes. It owns the dynamics world; colliders and rigid bodies join it when they
// are enabled. Each physics step it carries transforms moved by game code into the bodies,
// steps the simulation, writes the bodies' poses back into their transforms, then reports
// contacts.
//
// Contacts: a pair of colliders touching (or a trigger overlapping a collider) is followed
// across steps. When it starts, both sides get a collision-contact (or trigger-entry) call;
// when it ends, a collision-end (or trigger-exit) call. Each side's call goes to the
// collider's own object and, when the collider sits on a child of its rigid body, also to
// the body's object; Contact::other is the other collider's object. A receiver hears once per
// other collider, however many of its own colliders touch it. When a collider leaves the
// world its pairs end at the next step; the other side hears of it only if the collider's
// object still exists. Two static colliders never touch.
//
// Layers: the scene object's layer (0 ... 31), a body's own layer for all of its colliders.
// Every layer collides with every layer unless setLayersCollide says otherwise.
class Physics final : public EngineSystem {
public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static Physics* of(World& world);

    Vec3 gravity() const;
    void setGravity(Vec3 metresPerSecondSquared);

    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // Closest hit along the ray, against colliders whose layer is in layerMask; triggers only
    // when asked. The world as of the last step (moves since then count from the next one).
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false) const;
    // The same against the track only: static colliders that are not triggers. Much cheaper
    // than raycast with many bodies about; the car's wheels use it.
    std::optional<RaycastHit> raycastTrack(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask = kAllLayers) const;

    void simulatePhysics(World& world, float step) override;

    // Bullet's worlds, for the vehicle layer: the dynamics world, and a collision world that
    // holds copies of the track colliders (see raycastTrack). Each collision object's user
    // index is its layer.
    btDiscreteDynamicsWorld& dynamicsWorld();
    btCollisionWorld& trackWorld();
    // Changes whenever the track world's contents move, come or go.
    const uint64_t& trackVersion() const;

    // Counts, for tests and diagnostics.
    int bodyCount() const;
    int colliderCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void bodySettingsChanged(RigidBody& body);

    std::unique_ptr<Impl> impl_;
};

}  // namespace lapline
