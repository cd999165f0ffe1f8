#include "app/ShotCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Arguments.h"
#include "app/LevelWorld.h"
#include "app/SizeArgument.h"
#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/files/FileReplacement.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"

namespace lapline::app {

namespace {

struct ShotArgs {
    int level = 0;
    int scene = -1;  // a menu scene (0 start, 1 main menu) instead of a level
    float at = 8;
    std::uint64_t seed = 1;
    std::string size = "1280x720";
    std::string out;
    std::vector<std::string> clicks;  // controls pressed before the picture, in order
};

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "lapline shot: %s\n", message.c_str());
    return code;
}

int runShot(const ShotArgs& args) {
    PixelSize size;
    parseSize(args.size, size);
    if ((args.level > 0) == (args.scene >= 0))
        return fail("give --level N or --scene 0|1", 2);
    // A file that cannot be written is said at once, not after the race has run.
    if (const FileReplacement probe(args.out); !probe.ok())
        return fail(probe.error());
    LevelSet levels;
    std::string error;
    if (!loadLevels(args.level, levels, &error))
        return fail(error);
    auto context = OffscreenContext::create(size, &error);
    if (!context)
        return fail("cannot draw off-screen: " + error);

    Communicator::DestroyInstance();
    World world;
    auto& renderer = world.addSystem<RenderSystem>(std::move(context));
    if (size.width > renderer.maxRenderSize() || size.height > renderer.maxRenderSize())
        return fail("--size " + args.size + " is larger than this GL draws (" +
                        std::to_string(renderer.maxRenderSize()) + " a side)",
                    2);
    addUiLayer(renderer);
    // Nothing is drawn until the moment of the picture: the race runs at headless speed.
    renderer.setEnabled(false);
    world.seedRandom(args.seed);
    if (args.level > 0)
        startLevel(world, levels, args.level,
                   std::make_shared<Autopilot>(world, prefs::getInt("ControlSettings", 0)), size);
    else
        startScene(world, levels, args.scene, nullptr, size);
    constexpr float kFrame = 1.0f / 60;
    while (world.time().timeSinceLevelLoad + kFrame < args.at && !world.quitRequested())
        world.runFrame(kFrame);
    // A press as a tap would make it, a frame for each, so the menu answers in between.
    for (const std::string& name : args.clicks) {
        SceneObject* o = world.find(name);
        Button* button = o ? o->getComponentInChildren<Button>() : nullptr;
        if (!button || !button->isInteractive())
            return fail("--click " + name + ": no button of that name to press", 2);
        button->click();
        world.runFrame(kFrame);
    }
    renderer.setEnabled(true);
    world.runFrame(kFrame);
    const Texture picture = renderer.readFrame();
    Communicator::DestroyInstance();
    if (!png::save(picture, args.out, &error))
        return fail(error);
    const std::string what = args.level > 0 ? "level " + std::to_string(args.level)
                                            : "scene " + std::to_string(args.scene) + " (" +
                                                  world.activeSceneName() + ")";
    std::printf("Wrote %s: %s at %.1f s, %dx%d\n", args.out.c_str(), what.c_str(),
                world.time().timeSinceLevelLoad, size.width, size.height);
    return 0;
}

}  // namespace

void addShotCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<ShotArgs>();
    auto* shot = app.add_subcommand(
        "shot", "Draw a race or a menu off-screen at a moment of game time and save it as a PNG");
    auto* level = shot->add_option("--level", args->level, "Level number (1, 2, ...)")
                      ->check(existingLevel());
    shot->add_option("--scene", args->scene, "A menu scene instead: 0 start, 1 main menu")
        ->check(wholeNumber(0, 1))
        ->excludes(level);
    shot->add_option("--at", args->at, "Seconds of game time after the scene loads (8)")
        ->check(seconds(3600));
    shot->add_option("--seed", args->seed,
                     "Seed of the random source, as lapline race takes it (1)")
        ->check(unsignedWholeNumber());
    shot->add_option("--size", args->size, "Picture size WIDTHxHEIGHT (1280x720)")
        ->check(pixelSize());
    shot->add_option("--click", args->clicks,
                     "Press this button (by name) before the picture; again for more, in order");
    shot->add_option("--out", args->out, "PNG file to write")->required()->check(notEmpty());
    shot->callback([args, &exitCode] { exitCode = runShot(*args); });
}

}  // namespace lapline::app
