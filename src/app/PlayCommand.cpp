#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Arguments.h"
#include "app/GameWindow.h"
#include "app/ScriptedPlay.h"
#include "app/SizeArgument.h"

namespace lapline::app {

namespace {

struct PlayArgs {
    int level = 0;  // 0: the start scene
    bool fullscreen = false;
    bool autopilot = false;
    int fps = PlayOptions::kDefaultFramesPerSecond;
    std::string size = "1280x720";
    bool headless = false;
    std::string script;
    std::uint64_t seed = 1;
};

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<PlayArgs>();
    auto* play = app.add_subcommand("play", "Play in a window, or headless by a script");
    play->add_option("--level", args->level, "Start at this level (1, 2, ...), not the menus")
        ->check(existingLevel());
    play->add_flag("--fullscreen", args->fullscreen, "Fill the screen");
    play->add_option("--fps", args->fps,
                     "Frames a second where the display does not set the pace; 0: no limit (60)")
        ->check(wholeNumber(0, 1000));
    play->add_flag("--autopilot", args->autopilot, "The autopilot drives the player's car");
    play->add_option("--size", args->size,
                     "Window size WIDTHxHEIGHT (1280x720); headless, the screen laid out")
        ->check(pixelSize());
    auto* headless =
        play->add_flag("--headless", args->headless, "No window: the script plays (--script)");
    play->add_option("--script", args->script, "The scripted player's commands, one a line")
        ->needs(headless)
        ->check(notEmpty());
    play->add_option("--seed", args->seed, "Seed of the random source (1)")
        ->check(unsignedWholeNumber());
    play->callback([args, &exitCode] {
        if (args->headless) {
            if (args->script.empty()) {
                std::fprintf(stderr, "lapline play: --headless needs --script FILE\n");
                exitCode = 2;
                return;
            }
            PixelSize screen;
            parseSize(args->size, screen);
            exitCode = runScriptedPlay(args->script, args->seed, screen);
            return;
        }
        PlayOptions options;
        options.level = args->level;
        options.fullscreen = args->fullscreen;
        options.autopilot = args->autopilot;
        options.framesPerSecond = args->fps;
        parseSize(args->size, options.size);
        exitCode = runWindow(options);
    });
}

}  // namespace lapline::app
