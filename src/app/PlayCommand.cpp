#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "app/Arguments.h"
#include "app/GameWindow.h"
#include "app/SizeArgument.h"

namespace lapline::app {

namespace {

struct PlayArgs {
    int level = 1;
    bool fullscreen = false;
    std::string size = "1280x720";
};

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<PlayArgs>();
    auto* play = app.add_subcommand("play", "Play in a window");
    play->add_option("--level", args->level, "Level number (1, 2, ...)")
        ->check(wholeNumber(1, 999));
    play->add_flag("--fullscreen", args->fullscreen, "Fill the screen");
    play->add_option("--size", args->size, "Window size WIDTHxHEIGHT (1280x720)")
        ->check(pixelSize());
    play->callback([args, &exitCode] {
        PlayOptions options;
        options.level = args->level;
        options.fullscreen = args->fullscreen;
        parseSize(args->size, options.size);
        exitCode = runWindow(options);
    });
}

}  // namespace lapline::app
