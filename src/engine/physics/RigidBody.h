#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class btRigidBody;

namespace lapline {

class Physics;
struct BodyEntry;

// Makes its scene object move under physics. Its shape is made of the colliders on its
// object and below it (up to the next rigid body). The simulation writes the body's pose into
// the object's transform after every step; a transform moved by game code is carried over
// into the body before the next step (a teleport: velocities are kept).
//
// Angles are degrees at this interface, so angular velocity is in degrees per second.
class RigidBody final : public Component {
public:
    RigidBody();
    // Copies the settings and velocities, not the simulation state.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    // A kinematic body is moved only by game code and pushes dynamic bodies aside.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    // A body at rest for a while stops being simulated until something touches it.
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool canSleep);
    // In metres from the object's origin, along the object's axes (scale is not applied).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    // Fractions of velocity lost per second.
    float linearDamping() const { return linearDamping_; }
    float angularDamping() const { return angularDamping_; }
    void setDamping(float linear, float angular);

    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);
    // Forces act during the next physics step only.
    void addForce(Vec3 newtons);
    void addForceAtPosition(Vec3 newtons, Vec3 worldPoint);
    void wakeUp();
    // Moves the object and the body at once, so even a step already under way simulates it
    // from there; velocities are kept.
    void teleport(Vec3 position, Quat rotation);

    // True while the body takes part in the simulation.
    bool inWorld() const { return entry_ != nullptr; }
    // The Bullet body, for the vehicle layer. It lives as long as this component.
    btRigidBody* bulletBody() const { return body_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroyed() override;

private:
    friend class Physics;
    btRigidBody& ensureBody();
    void settingsChanged();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool canSleep_ = true;
    Vec3 centerOfMass_;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    Vec3 copiedVelocity_, copiedAngularVelocity_;
    std::unique_ptr<btRigidBody> body_;
    Physics* physics_ = nullptr;
    BodyEntry* entry_ = nullptr;
};

}  // namespace lapline
