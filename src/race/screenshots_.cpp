#include "race/screenshots_.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace lapline {

namespace {

constexpr int kScale = 6;
constexpr int kTapFingers = 4;

PixelSize screenSize() {
    World* w = World::currentOrNull();
    Input* input = w ? Input::of(*w) : nullptr;
    if (input)
        return {input->screenWidth(), input->screenHeight()};
    if (RenderSystem* r = w ? w->system<RenderSystem>() : nullptr)
        return r->context().size();
    return {1920, 1080};
}

}  // namespace

screenshots_::screenshots_()
    : resWidth(screenSize().width * kScale), resHeight(screenSize().height * kScale) {}

std::string screenshots_::ScreenShotName(std::int32_t width, std::int32_t height) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return folders::writableAppData().string() + "/screen_" + std::to_string(width) + "x" +
           std::to_string(height) + "_" + stamp + ".png";
}

void screenshots_::TakeHiResShot() {
    takeHiResShot = true;
}

bool screenshots_::fourFingerTap() const {
    const Input* input = Input::of(world());
    if (!input || input->touchCount() < kTapFingers)
        return false;
    int down = 0;
    bool cameDown = false;
    for (const Touch& t : input->touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
            continue;
        ++down;
        cameDown = cameDown || t.phase == TouchPhase::Began;
    }
    return down >= kTapFingers && cameDown;
}

void screenshots_::onAfterFrame() {
    const Input* input = Input::of(world());
    takeHiResShot = takeHiResShot || (input && input->keyDown("k")) || fourFingerTap();
    if (!takeHiResShot && !takescreenshot)
        return;
    takescreenshot = false;
    const std::string file = ScreenShotName(resWidth, resHeight);
    RenderSystem* renderer = world().system<RenderSystem>();
    const Camera* camera = getComponent<Camera>();
    std::string error;
    if (!renderer)
        error = "nothing is drawn in this run";
    else if (!camera)
        error = "no camera on " + sceneObject().name();
    else
        error = renderer->capturePng(world(), *camera, {resWidth, resHeight}, file);
    if (error.empty())
        log::info("Took screenshot to: " + file);
    else
        log::error("Could not take screenshot " + file + ": " + error);
    takeHiResShot = false;
}

}  // namespace lapline
