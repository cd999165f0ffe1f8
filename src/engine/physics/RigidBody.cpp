/*
 * Holds a body's settings and passes them to Bullet through Physics. A setter stores its value
 * and, while the body is registered, has Physics rebuild it; otherwise the value waits for
 * Physics::add. The Bullet body is made on first need, by enabling or by a velocity or force call,
 * and is kept through disabling. Physics sets and clears physics_ and entry_, which tell whether
 * the body is registered.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

namespace lapline {

RigidBody::RigidBody() = default;

// The velocity getters read the other's live Bullet body if it has one. The copy starts
// unregistered, without a Bullet body.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      canSleep_(other.canSleep_),
      centerOfMass_(other.centerOfMass_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      copiedVelocity_(other.velocity()),
      copiedAngularVelocity_(other.angularVelocity()) {}

RigidBody::~RigidBody() = default;

btRigidBody& RigidBody::ensureBody() {
    if (!body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, &emptyShape());
        body_ = std::make_unique<btRigidBody>(info);
        // Copied velocities are applied once, here; from then on the Bullet body holds the current
        // ones. Bullet wants radians: 180 degrees per second becomes about 3.14.
        body_->setLinearVelocity(bullet::toBt(copiedVelocity_));
        body_->setAngularVelocity(bullet::toBt(copiedAngularVelocity_ * kDegToRad));
    }
    return *body_;
}

void RigidBody::onEnable() {
    if (Physics* physics = Physics::of(world())) {
        physics->add(*this);
    } else {
        log::warning("RigidBody on " + name() + " ignored: the world has no physics system");
    }
}

void RigidBody::onDisable() {
    if (physics_)
        physics_->remove(*this);
}

void RigidBody::onDestroyed() {
    // Does nothing if onDisable already ran, since remove clears physics_.
    if (physics_)
        physics_->remove(*this);
}

void RigidBody::settingsChanged() {
    if (physics_)
        physics_->bodySettingsChanged(*this);
}

void RigidBody::setMass(float kilograms) {
    // Bullet treats zero mass as immovable, so 0 or a negative value becomes 0.001.
    mass_ = std::max(kilograms, 0.001f);
    settingsChanged();
}
void RigidBody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    settingsChanged();
}
void RigidBody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    settingsChanged();
}
void RigidBody::setCanSleep(bool canSleep) {
    canSleep_ = canSleep;
    settingsChanged();
}
void RigidBody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    settingsChanged();
}
void RigidBody::setDamping(float linear, float angular) {
    linearDamping_ = std::clamp(linear, 0.0f, 1.0f);
    angularDamping_ = std::clamp(angular, 0.0f, 1.0f);
    settingsChanged();
}

Vec3 RigidBody::velocity() const {
    return body_ ? bullet::fromBt(body_->getLinearVelocity()) : copiedVelocity_;
}

void RigidBody::setVelocity(Vec3 metresPerSecond) {
    ensureBody().setLinearVelocity(bullet::toBt(metresPerSecond));
    wakeUp();
}

Vec3 RigidBody::angularVelocity() const {
    return body_ ? bullet::fromBt(body_->getAngularVelocity()) * kRadToDeg : copiedAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 degreesPerSecond) {
    ensureBody().setAngularVelocity(bullet::toBt(degreesPerSecond * kDegToRad));
    wakeUp();
}

void RigidBody::addForce(Vec3 newtons) {
    ensureBody().applyCentralForce(bullet::toBt(newtons));
    wakeUp();
}

void RigidBody::addForceAtPosition(Vec3 newtons, Vec3 worldPoint) {
    btRigidBody& body = ensureBody();
    // Bullet takes the point relative to the centre of mass, along world axes: (2, 1, 0) with the
    // centre at (0, 1, 0) gives (2, 0, 0).
    body.applyForce(bullet::toBt(newtons),
                    bullet::toBt(worldPoint) - body.getCenterOfMassPosition());
    wakeUp();
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
    // Must come first, as bodyPose reads the transform.
    transform().setPositionAndRotation(position, rotation);
    if (entry_) {
        const btTransform pose = bodyPose(*this);
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        // Marks the new pose as already carried over to the body.
        entry_->syncedVersion = transform().version();
    }
    wakeUp();
}

void RigidBody::wakeUp() {
    if (body_ && !kinematic_)
        body_->activate(true);
}

}  // namespace lapline
