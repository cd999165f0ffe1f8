#include "app/ScriptedPlay.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/PageProbe.h"
#include "engine/core/MainLoop.h"
#include "scenes/LevelData.h"
#include "scenes/PlayScript.h"
#include "scenes/ScriptedPlayer.h"

namespace lapline::app {

namespace {
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
}  // namespace

int runScriptedPlay(const std::string& script, std::uint64_t seed) {
    std::error_code error;
    const auto size = std::filesystem::file_size(script, error);
    std::ifstream in(script, std::ios::binary);
    if (error || !in) {
        std::fprintf(stderr, "lapline play: cannot read %s\n", script.c_str());
        return 2;
    }
    if (size > kMaxScriptBytes) {
        std::fprintf(stderr, "lapline play: %s is larger than 1 MiB\n", script.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<PlayCommand> commands;
    try {
        commands = parsePlayScript(text.str());
    } catch (const PlayScriptError& e) {
        std::fprintf(stderr, "lapline play: %s:%d: %s\n", script.c_str(), e.line(), e.what());
        return 2;
    }
    // What the loop's frames hold: in a web page they outlive this call.
    struct Play {
        std::vector<PlayCommand> commands;
        std::unique_ptr<ScriptedGame> game;
        int exitCode = 0;
    };
    auto play = std::make_shared<Play>();
    play->commands = std::move(commands);
    ScriptedRun run;
    run.commands = &play->commands;
    run.scriptName = script;
    run.transcript = &std::cout;
    run.errors = &std::cerr;
    run.seed = seed;
    // A shipped level that does not load is left out with a warning.
    play->game = std::make_unique<ScriptedGame>(loadShippedLevels(), run);
    // As fast as frames go, in turns of a few milliseconds: between them a web page's browser
    // delivers the downloads, as curl's do on the desktop while the frames run.
    auto frame = [play] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (!play->game->advance())
                return false;
        }
        return true;
    };
    auto done = [play] {
        play->exitCode = play->game->exitCode();
        play->game.reset();
        page_probe::scriptEnded(play->exitCode);
    };
    main_loop::run(frame, done, {[] { return true; }});
    return play->exitCode;
}

}  // namespace lapline::app
