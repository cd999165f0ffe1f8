#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "scenes/LevelData.h"
#include "scenes/PlayScript.h"
#include "scenes/ScriptedPlayer.h"

namespace lapline::app {

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

struct PlayArgs {
    bool headless = false;
    std::string script;
    std::uint64_t seed = 1;
};

int runPlay(const PlayArgs& args) {
    if (!args.headless || args.script.empty()) {
        std::fprintf(stderr, "lapline play: only --headless --script FILE is available so far\n");
        return 2;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(args.script, error);
    std::ifstream in(args.script, std::ios::binary);
    if (error || !in) {
        std::fprintf(stderr, "lapline play: cannot read %s\n", args.script.c_str());
        return 2;
    }
    if (size > kMaxScriptBytes) {
        std::fprintf(stderr, "lapline play: %s is larger than 1 MiB\n", args.script.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<PlayCommand> commands;
    try {
        commands = parsePlayScript(text.str());
    } catch (const PlayScriptError& e) {
        std::fprintf(stderr, "lapline play: %s:%d: %s\n", args.script.c_str(), e.line(), e.what());
        return 2;
    }
    LevelSet levels;
    try {
        levels = loadShippedLevels();
    } catch (const LevelError& e) {
        std::fprintf(stderr, "lapline play: %s\n", e.what());
        return 1;
    }
    ScriptedRun run;
    run.commands = &commands;
    run.scriptName = args.script;
    run.transcript = &std::cout;
    run.errors = &std::cerr;
    run.seed = args.seed;
    return runScriptedGame(levels, run);
}

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<PlayArgs>();
    auto* play =
        app.add_subcommand("play", "Play the game; --headless --script FILE plays a script");
    play->add_flag("--headless", args->headless, "No window: the script is the player");
    play->add_option("--script", args->script, "The scripted player's commands, one a line");
    play->add_option("--seed", args->seed, "Seed of the random source");
    play->callback([args, &exitCode] { exitCode = runPlay(*args); });
}

}  // namespace lapline::app
