#pragma once

// The physics system's inner state; only the physics library's own files include this.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace lapline {

// A Bullet shape and the triangle data it reads from. A large static mesh comes in pieces
// instead (see MeshPieces.h), each its own collision object; shape is then null.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<ColliderShape> pieces;

    bool empty() const { return !shape && pieces.empty(); }
};

struct BodyEntry;

// Bullet objects tell what they stand for by their user pointer and this kind (user index 3).
enum class OwnerKind : int { None = 0, Body = 1, Collider = 2 };

// Flags in a collision object's user index 2.
constexpr int kStaticFlag = 1;

struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint64_t id = 0;
    BodyEntry* body = nullptr;  // nearest body in the world above it; null: static
    int childIndex = -1;        // place in the body's compound shape; -1: not in it
    ColliderShape shape;
    // Static colliders and triggers: one object per shape piece; static solid colliders also
    // have copies in the track world.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btCollisionObject>> trackObjects;
    Vec3 builtScale;
    uint64_t syncedVersion = 0;
    int layer = 0;
    uint64_t ownKey = 0;    // contact receiver key of the collider's own object
    bool unusable = false;  // a static-only shape under a body, or an empty mesh
};

struct BodyEntry {
    RigidBody* body = nullptr;
    uint64_t id = 0;
    btRigidBody* rigid = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> children;  // in id order; index = compound child index
    uint64_t syncedVersion = 0;
    Vec3 builtScale;
    int layer = 0;
};

// One side of a touching pair, as its receiver sees it.
struct ContactRecord {
    uint64_t receiverKey = 0;
    uint64_t otherKey = 0;
    bool trigger = false;
    Ref<SceneObject> receiver;
    Ref<Collider> other;
    Vec3 point;
    Vec3 normal;  // pushes the receiver away from the other side
};

class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const std::array<uint32_t, 32>& masks) : masks_(masks) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const std::array<uint32_t, 32>& masks_;
};

struct Physics::Impl {
    Impl();
    ~Impl();

    // Bullet's pools of contact manifolds and collision algorithms, made and written through
    // up front; a race needs a few hundred at most, and past them Bullet allocates as it goes.
    static btDefaultCollisionConstructionInfo poolSizes();

    std::array<uint32_t, 32> layerMasks;
    LayerFilter filter{layerMasks};
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher trackDispatcher{&config};
    btDbvtBroadphase trackBroadphase;
    btCollisionWorld track{&trackDispatcher, &trackBroadphase, &config};
    uint64_t trackVersion = 0;  // see Physics::trackVersion

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // in id order
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // in id order
    uint64_t nextId = 1;
    std::vector<ContactRecord> touching;  // as of the last step, sorted by keys

    // Registry (PhysicsRegistry.cpp).
    BodyEntry* nearestBody(const Collider& collider) const;
    void attach(ColliderEntry& entry, BodyEntry* body, bool rebuildNow);
    void detach(ColliderEntry& entry, bool rebuildNow);
    void rebuild(BodyEntry& body);
    void addOwnObject(ColliderEntry& entry);
    void removeOwnObject(ColliderEntry& entry);
    void reattachBelow(const SceneObject& top);

    // Each step (Physics.cpp).
    void pushMovedTransforms();
    void pullBodyTransforms();

    std::optional<RaycastHit> cast(const btCollisionWorld& in, Vec3 origin, Vec3 direction,
                                   float maxDistance, uint32_t layerMask, bool hitTriggers) const;

    // Contacts (Contacts.cpp).
    std::vector<ContactRecord> gatherTouches() const;
    ColliderEntry* colliderOf(const btCollisionObject* object, int childIndex) const;
};

// World poses: a collider's shape (its object moved by its centre) and a body's centre of mass.
btTransform colliderPose(const Collider& collider);
btTransform bodyPose(const RigidBody& body);
Vec3 absScale(Vec3 scale);
// The shape of a body with no collider: no extent.
btCollisionShape& emptyShape();

// Delivers the ends and starts between two sorted touch lists, in key order.
void deliverContacts(World& world, const std::vector<ContactRecord>& before,
                     const std::vector<ContactRecord>& now);

}  // namespace lapline
