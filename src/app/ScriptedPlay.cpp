#include "app/ScriptedPlay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "gamedata/LevelData.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"

namespace lapline::app {

namespace {
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
}  // namespace

int runScriptedPlay(const std::string& script, std::uint64_t seed, PixelSize screen) {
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
