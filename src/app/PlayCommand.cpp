#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ScriptedPlay.h"

namespace lapline::app {

namespace {

struct PlayArgs {
    bool headless = false;
    std::string script;
    std::uint64_t seed = 1;
};

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<PlayArgs>();
    auto* play = app.add_subcommand("play", "Play the game");
    play->add_flag("--headless", args->headless, "No window: a script plays (--script FILE)");
    play->add_option("--script", args->script, "The scripted player's commands, one a line");
    play->add_option("--seed", args->seed, "Seed of the random source (1)");
    play->callback([args, &exitCode] {
        if (!args->headless || args->script.empty()) {
            std::fprintf(stderr, "lapline play: only --headless --script FILE is available\n");
            exitCode = 2;
            return;
        }
        exitCode = runScriptedPlay(args->script, args->seed);
    });
}

}  // namespace lapline::app
