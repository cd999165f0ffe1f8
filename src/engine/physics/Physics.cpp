/*
 * Runs the Bullet simulation and keeps it in step with the scene. simulatePhysics() pushes poses
 * changed from outside into Bullet, makes one step, pulls the resulting body poses back and then
 * reports the touches that began or ended. Entries record the transform version they last synced,
 * so a pose that came from Bullet is not pushed back as an outside change. Ray queries share one
 * cast(), which searches either the main world or the separate track world.
 */
#include "engine/physics/Physics.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

namespace lapline {

namespace {

// The mask keeps the result within 0 to 31, so it can be used as a shift count and an index into
// 32 layer masks.
int layerOf(const btCollisionObject& object) {
    return object.getUserIndex() & 31;
}

// Closest hit, with layers and triggers filtered, remembering which compound child was hit.
class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object without contact response is how a trigger shows itself here.
        if (!hitTriggers_ && !object->hasContactResponse())
            return false;
        return (layerMask_ >> layerOf(*object)) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        // For a compound shape Bullet passes the child's number as the triangle index. Bullet
        // reports a hit only if it is nearer than the last, so the value left at the end belongs
        // to the closest one.
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    // Stays -1 when the hit names no part; colliderOf() then takes a body's first child.
    int part = -1;

private:
    uint32_t layerMask_;
    bool hitTriggers_;
};

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Two static objects cannot push each other, so their pairs are dropped before any contact
    // work.
    if ((objectA->getUserIndex2() & kStaticFlag) && (objectB->getUserIndex2() & kStaticFlag))
        return false;
    return (masks_[layerOf(*objectA)] >> layerOf(*objectB)) & 1u;
}

btDefaultCollisionConstructionInfo Physics::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

Physics::Impl::Impl() {
    layerMasks.fill(kAllLayers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Moving proxies get room ahead of them, so a car re-enters the tree every few steps
    // instead of every step.
    broadphase.setVelocityPrediction(1);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects are re-bounded when they move; nothing else needs it each step.
    world.setForceUpdateAllAabbs(false);
    track.setForceUpdateAllAabbs(false);
}

Physics::Impl::~Impl() {
    for (auto& c : colliders)
        removeOwnObject(*c);
    for (auto& b : bodies) {
        // A body without a broadphase handle is not in the world, so there is nothing to remove.
        if (b->rigid->getBroadphaseHandle())
            world.removeRigidBody(b->rigid);
        b->rigid->setCollisionShape(&emptyShape());
    }
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

// The body runs before impl_ is destroyed, so the entries can still be walked here.
Physics::~Physics() {
    // Components outliving their world's physics forget it.
    for (auto& c : impl_->colliders) {
        c->collider->entry_ = nullptr;
        c->collider->physics_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->body->entry_ = nullptr;
        b->body->physics_ = nullptr;
    }
}

Physics* Physics::of(World& world) {
    return world.system<Physics>();
}

Vec3 Physics::gravity() const {
    return bullet::fromBt(impl_->world.getGravity());
}

void Physics::setGravity(Vec3 g) {
    impl_->world.setGravity(bullet::toBt(g));
    // Bullet's own setter passes the new gravity to active bodies only; this loop reaches sleeping
    // ones too, and leaves out those that opted out of gravity or are kinematic.
    for (auto& b : impl_->bodies) {
        if (b->body->useGravity() && !b->body->isKinematic())
            b->rigid->setGravity(bullet::toBt(g));
    }
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    // Both directions are written so the masks stay symmetric: for layers 2 and 5, bit 5 of mask 2
    // and bit 2 of mask 5 change together.
    auto set = [&](int x, int y) {
        if (collide) {
            impl_->layerMasks[x] |= 1u << y;
        } else {
            impl_->layerMasks[x] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
    // Pairs already found keep their state until the broadphase meets them again; drop them.
    auto* cache = impl_->broadphase.getOverlappingPairCache();
    for (int i = 0; i < impl_->world.getNumCollisionObjects(); ++i) {
        btCollisionObject* object = impl_->world.getCollisionObjectArray()[i];
        if (layerOf(*object) == a || layerOf(*object) == b)
            cache->cleanProxyFromPairs(object->getBroadphaseHandle(), &impl_->dispatcher);
    }
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (impl_->layerMasks[a] >> b) & 1u;
}

btDiscreteDynamicsWorld& Physics::dynamicsWorld() {
    return impl_->world;
}

btCollisionWorld& Physics::trackWorld() {
    return impl_->track;
}

// Returns a reference, so a caller can keep it and compare the number later without asking again.
const uint64_t& Physics::trackVersion() const {
    return impl_->trackVersion;
}

int Physics::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int Physics::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

// ---------------------------------------------------------------- stepping

void Physics::simulatePhysics(World& world, float step) {
    impl_->pushMovedTransforms();
    // With zero substeps Bullet makes exactly one step of the given length, without dividing it or
    // saving up time.
    impl_->world.stepSimulation(step, 0);
    impl_->pullBodyTransforms();
    // gatherTouches() runs before the exchange, so it still sees the previous list when it
    // reserves room. The old list comes back for comparison, and delivery comes last so that
    // handlers find the poses of this step.
    std::vector<ContactRecord> before = std::exchange(impl_->touching, impl_->gatherTouches());
    deliverContacts(world, before, impl_->touching);
}

void Physics::Impl::pushMovedTransforms() {
    for (auto& b : bodies) {
        const RigidBody& body = *b->body;
        const Transform& t = body.transform();
        const uint64_t version = t.version();
        // Tested ahead of the version, so a change of layer is noticed even when the transform has
        // not moved.
        if (body.sceneObject().layer() != b->layer) {
            rebuild(*b);
            continue;
        }
        if (version == b->syncedVersion)
            continue;
        // The shape was built for one scale, so a new scale needs a rebuild and not just a new
        // pose.
        if (absScale(t.lossyScale()) != b->builtScale) {
            rebuild(*b);
            continue;
        }
        const btTransform pose = bodyPose(body);
        // Setting both poses makes the move a jump: no difference is left between them for Bullet
        // to read as motion.
        b->rigid->setWorldTransform(pose);
        b->rigid->setInterpolationWorldTransform(pose);
        // A sleeping body would stay where it was put, hanging in the air for example, and
        // pullBodyTransforms() would skip it.
        if (!body.isKinematic())
            b->rigid->activate(true);
        b->syncedVersion = version;
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& c = *colliders[i];
        // A collider without objects of its own has no separate pose to update here.
        if (c.objects.empty())
            continue;
        const Transform& t = c.collider->transform();
        const uint64_t version = t.version();
        if (t.sceneObject().layer() != c.layer) {
            removeOwnObject(c);
            addOwnObject(c);
            continue;
        }
        if (version == c.syncedVersion)
            continue;
        if (absScale(t.lossyScale()) != c.builtScale) {
            // The body is remembered before detaching because attach() needs it again afterwards.
            // The scale is stored before buildShape() so that the shape and the recorded scale
            // agree.
            BodyEntry* body = c.body;
            detach(c, false);
            c.builtScale = absScale(t.lossyScale());
            c.shape = c.collider->buildShape(c.builtScale);
            attach(c, body, true);
            continue;
        }
        const btTransform pose = colliderPose(*c.collider);
        for (auto& object : c.objects) {
            object->setWorldTransform(pose);
            // Bullet is told not to refresh all bounds each step, so without this call rays and
            // pairs would go on using the old place.
            world.updateSingleAabb(object.get());
        }
        for (auto& object : c.trackObjects) {
            object->setWorldTransform(pose);
            track.updateSingleAabb(object.get());
        }
        // Lets holders of trackVersion() notice that track geometry has moved.
        if (!c.trackObjects.empty())
            ++trackVersion;
        c.syncedVersion = version;
    }
}

void Physics::Impl::pullBodyTransforms() {
    for (auto& b : bodies) {
        const RigidBody& body = *b->body;
        // Kinematic bodies follow their transform, and a sleeping body has not moved since it was
        // last pulled or pushed.
        if (body.isKinematic() || !b->rigid->isActive())
            continue;
        const btTransform& pose = b->rigid->getWorldTransform();
        const Quat rotation = bullet::fromBt(pose.getRotation());
        Transform& t = body.transform();
        // Bullet's pose sits at the centre of mass, so the rotated offset is taken off to find the
        // object's origin. Without rotation, a centre of mass 0.5 up and a pose at height 2 put
        // the object at 1.5.
        t.setPositionAndRotation(bullet::fromBt(pose.getOrigin()) - rotation * body.centerOfMass(),
                                 rotation);
        // Read after the write, which may change the version; otherwise the next push would take
        // this pose for an outside move and wake the body.
        b->syncedVersion = t.version();
    }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> Physics::Impl::cast(const btCollisionWorld& in, Vec3 origin,
                                              Vec3 direction, float maxDistance, uint32_t layerMask,
                                              bool hitTriggers) const {
    const Vec3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir.lengthSquared() == 0 || !(maxDistance > 0))
        return std::nullopt;
    const btVector3 from = bullet::toBt(origin);
    const btVector3 to = bullet::toBt(origin + dir * maxDistance);
    RayCallback callback(from, to, layerMask, hitTriggers);
    in.rayTest(from, to, callback);
    if (!callback.hasHit())
        return std::nullopt;
    ColliderEntry* entry = colliderOf(callback.m_collisionObject, callback.part);
    RaycastHit hit;
    hit.point = bullet::fromBt(callback.m_hitPointWorld);
    hit.normal = bullet::fromBt(callback.m_hitNormalWorld).normalized();
    // The fraction runs along the whole ray, so 0.25 of a 100 unit ray is a distance of 25.
    hit.distance = static_cast<float>(callback.m_closestHitFraction) * maxDistance;
    // A hit on an object with no known collider still returns its point, normal and distance. The
    // body stays null for static geometry.
    if (entry) {
        hit.collider = entry->collider;
        hit.object = &entry->collider->sceneObject();
        hit.body = entry->body ? entry->body->body : nullptr;
    }
    return hit;
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) const {
    return impl_->cast(impl_->world, origin, direction, maxDistance, layerMask, hitTriggers);
}

std::optional<RaycastHit> Physics::raycastTrack(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask) const {
    // Searches the track world alone and passes false for triggers, so they do not stop the ray.
    return impl_->cast(impl_->track, origin, direction, maxDistance, layerMask, false);
}

}  // namespace lapline
