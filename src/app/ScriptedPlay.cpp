#include "app/ScriptedPlay.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/files/RegularFile.h"
#include "gamedata/LevelData.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"

namespace lapline::app {

namespace {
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
    // A shipped level that does not load is left out with a warning.
    const LevelSet levels = loadShippedLevels();
    ScriptedRun run;
    run.commands = &commands;
    run.scriptName = script;
    run.transcript = &std::cout;
    run.errors = &std::cerr;
    run.seed = seed;
    run.screen = screen;
    return runScriptedGame(levels, run);
}

}  // namespace lapline::app
