#include "app/DemoCommand.h"

#include <cstdio>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"

namespace lapline::app {

namespace {

// Circles the origin; prints where it is every simulated second.
class Orbiter : public Component {
protected:
    void onFrame() override {
        transform().rotateAround(Vec3::zero(), Vec3::up(), 90.0f * world().time().frameTime);
        const int second = static_cast<int>(world().time().gameTime);
        if (second != lastSecond_) {
            lastSecond_ = second;
            const Vec3 p = transform().position();
            std::printf("t=%ds position (%.2f, %.2f, %.2f)\n", second, p.x, p.y, p.z);
        }
    }

private:
    int lastSecond_ = -1;
};

}  // namespace

int runDemo() {
    World world;
    world.scenes().add(0, "Demo", [](World& w) {
        SceneObject& car = w.createObject("Car");
        car.transform().setPosition({10, 0, 0});
        car.addComponent<Orbiter>();
    });
    world.loadSceneNow(0);
    HeadlessRunner(world).runFrames(60 * 4);
    return 0;
}

}  // namespace lapline::app
