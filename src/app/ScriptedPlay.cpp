#include "app/ScriptedPlay.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/PageProbe.h"
#include "engine/core/MainLoop.h"
#include "engine/files/RegularFile.h"
#include "gamedata/LevelData.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"

namespace lapline::app {

namespace {
// 1u << 20 is 1048576 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
}  // namespace

int runScriptedPlay(const std::string& script, std::uint64_t seed, PixelSize screen) {
    // A FIFO or a device given as the script would hang the game on its open.
    std::string error;
    const auto text = readRegularFile(script, kMaxScriptBytes, error);
    if (!text) {
        std::fprintf(stderr, "lapline play: %s %s\n", script.c_str(), error.c_str());
        return 2;
    }
    std::vector<PlayCommand> commands;
    try {
        commands = parsePlayScript(*text);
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
    run.screen = screen;
    // A shipped level that does not load is left out with a warning.
    play->game = std::make_unique<ScriptedGame>(loadShippedLevels(), run);
    auto frame = [play] { return play->game->advance(); };
    auto done = [play] {
        play->exitCode = play->game->exitCode();
        play->game.reset();
        page_probe::scriptEnded(play->exitCode);
    };
    main_loop::Pacing pacing;
    // A frame due to see outside work waits for it: in a web page, until a later turn.
    pacing.ready = [play] { return !play->game->waitsForOutsideWork(); };
    // As fast as frames go; a web page's turns leave its browser time to deliver the work.
    pacing.turn = std::chrono::milliseconds(10);
    main_loop::run(frame, done, std::move(pacing));
    return play->exitCode;
}

}  // namespace lapline::app
