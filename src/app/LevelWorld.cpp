#include "app/LevelWorld.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerRouter.h"
#include "scenes/LevelScene.h"
#include "scenes/ScenePhysics.h"

namespace lapline::app {

namespace {

// Reports the screen's size with whatever the source says, so the UI and the screenshot
// tool lay out for the picture being drawn.
class SizedInput final : public InputSource {
public:
    SizedInput(std::shared_ptr<InputSource> inner, PixelSize size)
        : inner_(std::move(inner)), size_(size) {}
    void fill(InputFrame& frame) override {
        if (inner_)
            inner_->fill(frame);
        frame.screenWidth = size_.width;
        frame.screenHeight = size_.height;
    }

private:
    std::shared_ptr<InputSource> inner_;
    PixelSize size_;
};

}  // namespace

bool loadLevels(int level, LevelSet& levels, std::string* error) {
    try {
        if (level > 0)
            levels.emplace(level, loadLevelFile(levelFile(level)));
    } catch (const LevelError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    for (auto& [number, data] : loadShippedLevels())
        levels.try_emplace(number, std::move(data));
    return true;
}

void startLevel(World& world, const LevelSet& levels, int level,
                std::shared_ptr<InputSource> source, PixelSize screen) {
    startScene(world, levels, level + 1, std::move(source), screen);
}

void startScene(World& world, const LevelSet& levels, int buildIndex,
                std::shared_ptr<InputSource> source, PixelSize screen) {
    Input* input = Input::of(world);
    if (!input)
        input = &world.addSystem<Input>();
    if (screen.width > 0)
        source = std::make_shared<SizedInput>(std::move(source), screen);
    input->setSource(std::move(source));
    // Every scene's buttons and sliders take the pointers before the game does.
    PointerRouter::of(world);
    // The first reading gives the scene's components the screen's size as they are built.
    input->readInput(world);
    scene_physics::ensurePhysics(world);
    registerScenes(world, levels, {});
    world.loadSceneNow(0);
    if (buildIndex != 0)
        world.loadSceneNow(buildIndex);
}

}  // namespace lapline::app
