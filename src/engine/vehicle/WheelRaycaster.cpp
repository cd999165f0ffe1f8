#include "engine/vehicle/WheelRaycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

namespace lapline {

namespace {

bool pushesBack(const btCollisionObject& object, uint32_t layerMask) {
    return object.hasContactResponse() && ((layerMask >> (object.getUserIndex() & 31)) & 1u);
}

class GroundCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
        : ClosestRayResultCallback(from, to), layerMask_(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return pushesBack(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                          layerMask_);
    }

private:
    uint32_t layerMask_;
};

// Collects the track objects whose bounds meet a box.
class BoxQuery final : public btBroadphaseAabbCallback {
public:
    explicit BoxQuery(uint32_t layerMask) : layerMask_(layerMask) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (pushesBack(*object, layerMask_))
            found.push_back(object);
        return true;
    }
    std::vector<const btCollisionObject*> found;

private:
    uint32_t layerMask_;
};

// Collects a concave shape's triangles, in world space.
template <class Triangle>
class TriangleCollector final : public btTriangleCallback {
public:
    TriangleCollector(std::vector<Triangle>& out, const btCollisionObject& object)
        : out_(out), object_(object), pose_(object.getWorldTransform()) {}
    void processTriangle(btVector3* t, int, int) override {
        const btVector3 a = pose_(t[0]), b = pose_(t[1]), c = pose_(t[2]);
        btVector3 min = a, max = a;
        min.setMin(b);
        min.setMin(c);
        max.setMax(b);
        max.setMax(c);
        const btVector3 normal = (b - a).cross(c - a);
        out_.push_back({a, b, c, normal, a.dot(normal), min, max, &object_});
    }

private:
    std::vector<Triangle>& out_;
    const btCollisionObject& object_;
    const btTransform& pose_;
};

bool inside(const btVector3& p, const btVector3& min, const btVector3& max) {
    return p.x() >= min.x() && p.y() >= min.y() && p.z() >= min.z() && p.x() <= max.x() &&
           p.y() <= max.y() && p.z() <= max.z();
}

// How far the wheels may travel before a kept gathering is redone: about ten steps at top
// speed.
constexpr btScalar kKeepPad = 5;

// Height last: the wheel boxes and rays nearly always overlap the ground in height, so the
// flat axes reject sooner.
bool overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
              const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.z() <= maxB.z() &&
           minB.z() <= maxA.z() && minA.y() <= maxB.y() && minB.y() <= maxA.y();
}

}  // namespace

void WheelRaycaster::prepare(const btRaycastVehicle& vehicle) {
    const btTransform& chassis = vehicle.getChassisWorldTransform();
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle.getWheelInfo(i);
        const btVector3 from = chassis(wheel.m_chassisConnectionPointCS);
        const btVector3 to = from + chassis.getBasis() * wheel.m_wheelDirectionCS *
                                        (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        min.setMin(from);
        min.setMin(to);
        max.setMax(from);
        max.setMax(to);
    }
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    min -= pad;
    max += pad;

    const bool keep = trackVersion_ && gathered_ && *trackVersion_ == gatheredVersion_ &&
                      inside(min, boxMin_, boxMax_) && inside(max, boxMin_, boxMax_);
    if (!keep) {
        const btVector3 keepPad = trackVersion_ ? btVector3(kKeepPad, kKeepPad, kKeepPad) : pad;
        gather(min - keepPad + pad, max + keepPad - pad);
    }
    nearMin_ = min;
    nearMax_ = max;
    nearTriangles_.clear();
    for (const Triangle& t : triangles_) {
        if (overlaps(t.min, t.max, min, max))
            nearTriangles_.push_back(&t);
    }
    nearSolids_.clear();
    for (const Solid& s : solids_) {
        if (overlaps(s.min, s.max, min, max))
            nearSolids_.push_back(s.object);
    }
    prepared_ = true;
}

void WheelRaycaster::gather(const btVector3& min, const btVector3& max) {
    boxMin_ = min;
    boxMax_ = max;
    gathered_ = true;
    gatheredVersion_ = trackVersion_ ? *trackVersion_ : 0;

    BoxQuery query(layerMask_);
    const_cast<btCollisionWorld&>(world_).getBroadphase()->aabbTest(boxMin_, boxMax_, query);
    triangles_.clear();
    solids_.clear();
    for (const btCollisionObject* object : query.found) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->isConcave()) {
            btVector3 localMin, localMax;
            btTransformAabb(boxMin_, boxMax_, 0, object->getWorldTransform().inverse(), localMin,
                            localMax);
            TriangleCollector<Triangle> collect(triangles_, *object);
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&collect, localMin,
                                                                           localMax);
        } else {
            Solid solid{object, {}, {}};
            shape->getAabb(object->getWorldTransform(), solid.min, solid.max);
            solids_.push_back(solid);
        }
    }
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    if (!prepared_ || !inside(from, nearMin_, nearMax_) || !inside(to, nearMin_, nearMax_))
        return castAll(from, to, result);

    // The segment against each triangle, as Bullet's own triangle ray test does it: both
    // faces count, the normal faces the ray's start.
    const btCollisionObject* hitObject = nullptr;
    btScalar best = 1;
    btVector3 hitNormal;
    btVector3 rayMin = from, rayMax = from;
    rayMin.setMin(to);
    rayMax.setMax(to);
    for (const Triangle* triangle : nearTriangles_) {
        const Triangle& t = *triangle;
        if (!overlaps(t.min, t.max, rayMin, rayMax))
            continue;
        const btVector3& normal = t.normal;
        const btScalar plane = t.plane;
        const btScalar distFrom = normal.dot(from) - plane;
        const btScalar distTo = normal.dot(to) - plane;
        if (distFrom * distTo >= 0)
            continue;
        const btScalar fraction = distFrom / (distFrom - distTo);
        if (fraction >= best)
            continue;
        const btScalar tolerance = normal.length2() * btScalar(-0.0001);
        const btVector3 point = from.lerp(to, fraction);
        const btVector3 pa = t.a - point, pb = t.b - point, pc = t.c - point;
        if (pa.cross(pb).dot(normal) < tolerance || pb.cross(pc).dot(normal) < tolerance ||
            pc.cross(pa).dot(normal) < tolerance)
            continue;
        best = fraction;
        hitNormal = normal.normalized() * (distFrom > 0 ? 1 : -1);
        hitObject = t.object;
    }
    if (!nearSolids_.empty()) {
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        for (const btCollisionObject* object : nearSolids_) {
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_closestHitFraction = best;
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object),
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
            if (callback.hasHit() && callback.m_closestHitFraction < best) {
                best = callback.m_closestHitFraction;
                hitNormal = callback.m_hitNormalWorld.normalized();
                hitObject = object;
            }
        }
    }
    if (!hitObject)
        return nullptr;
    result.m_hitPointInWorld = from.lerp(to, best);
    result.m_hitNormalInWorld = hitNormal;
    result.m_distFraction = best;
    return const_cast<btCollisionObject*>(hitObject);
}

void* WheelRaycaster::castAll(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    GroundCallback callback(from, to, layerMask_);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit())
        return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    // The vehicle only tests the result for null; it treats all ground as fixed.
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace lapline
