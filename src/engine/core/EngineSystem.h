#pragma once

#include <chrono>

namespace lapline {

class World;

// A part of the engine that the frame loop calls at fixed points (input, physics, web
// requests, drawing). Each hook runs once per frame unless noted.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Once, when the world takes the system.
    virtual void attached(World&) {}
    virtual void readInput(World&) {}
    // Once per physics step, after the components' physics-step hooks.
    virtual void simulatePhysics(World&, float /*step*/) {}
    // Before delayed calls and tasks, so a finished request wakes its task this frame.
    virtual void pollRequests(World&) {}
    // While a frame waits for outside work it must see: waits at most `most` of wall time for
    // this system's part of it to move on. False when it has none in flight.
    virtual bool awaitOutsideWork(World&, std::chrono::milliseconds /*most*/) { return false; }
    virtual void draw(World&) {}
    // Before the objects of the current scene are destroyed for a scene load.
    virtual void sceneUnloading(World&) {}
    // After the components' quit hooks (the settings store saves here).
    virtual void appQuitting(World&) {}
};

}  // namespace lapline
