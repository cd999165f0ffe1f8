#pragma once

#include "engine/math/Vec.h"

namespace lapline {

// How a car is built and how it handles. Lengths in metres in the car object's frame (origin
// at the middle of the chassis box), forces in newtons, angles in degrees.
//
// The defaults make an arcade car for tracks with bends of 60 m radius and up: a low centre of
// mass, little body roll, firm grip, and steering that narrows with speed, so full throttle
// with full lock neither spins nor rolls it.
struct CarSettings {
    float mass = 1200;
    Vec3 chassisSize{1.8f, 0.7f, 4.2f};
    Vec3 centerOfMass{0, -0.4f, 0.1f};

    // Wheels: front left, front right, rear left, rear right.
    float halfTrack = 0.8f;
    float frontAxle = 1.35f;
    float rearAxle = -1.35f;
    float suspensionTop = -0.15f;  // where each suspension is mounted
    float wheelRadius = 0.35f;
    float suspensionRestLength = 0.4f;
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 30;  // per kilogram of car
    float dampingCompression = 2.5f;
    float dampingRelaxation = 3.5f;
    float grip = 1.6f;            // tyre friction coefficient
    float rollInfluence = 0.05f;  // 0: cornering does not roll the body, 1: fully

    float engineForce = 6500;
    float brakeForce = 14000;
    float rollingResistance = 300;  // when neither accelerating nor braking
    float topSpeedKmh = 110;
    float reverseTopSpeedKmh = 25;
    float maxSteerAngle = 32;
    float steerAngleAtTopSpeed = 7;
    float steerRate = 4;  // the player's steering: full lock per second, turning in
    // The player's full lock at speed asks the tyres for no more than this share of their grip,
    // so holding it turns the car as hard as it can take without spinning it.
    float fullLockGrip = 1.0f;
    float downforce = 1.5f;  // per (m/s) squared
    float airDrag = 0.35f;   // per (m/s) squared

    // Height of the car's origin above a flat road at rest, before the springs settle.
    float rideHeight() const { return -suspensionTop + suspensionRestLength + wheelRadius; }
};

}  // namespace lapline
